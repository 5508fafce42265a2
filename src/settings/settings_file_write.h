#pragma once

#include <QString>
#include <QVariantMap>

namespace rovan {

// Replaces the INI file `target` (a regular file or none, its folder there) with one holding
// `values` ("group/key" -> value, as QSettings names them), so that a crash or a power cut
// at any moment leaves either the old file or the new one, whole.
//
// The new file is made beside the old one ("<target>.new") and counts as written only when
// every byte reached the disk (written, flushed and synced) and it reads back as `values`;
// then it is renamed over the old one and the folder is synced. Otherwise the old file stays
// as it was and the new one is removed. A full disk is such a case: QSettings reports the
// write of a small file as done even when the system refused its bytes.
//
// The caller holds the settings lock. Returns an empty string when the file was replaced,
// else the reason in German, for the user.
QString replaceSettingsFile(const QString& target, const QVariantMap& values);

} // namespace rovan
