#pragma once

#include "files/io_result.h"

#include <QByteArrayView>
#include <QString>

namespace rovan {

// Why a write failed, for the driver: a full disk and an exhausted quota in German, any
// other reason as the system words it.
QString writeFailureReason(int errnoValue);

// Writes every byte of `bytes` to `fd`, going on after short writes and interrupted calls.
// 0 when all were written, else the errno of the write that failed. A short write alone
// says nothing (the rest may still fit); only the next write tells why it stopped, so the
// caller always learns the real reason ("No space left on device"), never an unknown one.
int writeAll(int fd, QByteArrayView bytes);

// Syncs the folder itself, so that after a power cut it names the file just renamed into it.
// A file system that cannot sync a folder (EINVAL) has nothing more to do: 0. Else the errno.
int syncFolder(const QString& folder);

// Replaces the content of the file `path` with `bytes`. The new content goes into a new
// file beside it (the old one's permissions; a symbolic link stays and its target is
// replaced), which counts as written only when every byte was written, synced to the disk
// and reads back as `bytes`; only then is it renamed over the old file, and the rename is
// synced too. On any failure the new file is removed and the old file stays as it was.
//
// On failure the message is only the reason (writeFailureReason), for the caller's own
// sentence that names the file. Settings and list files both fit this.
IoResult replaceFileDurably(const QString& path, QByteArrayView bytes);

} // namespace rovan
