#include "ui/about_font.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSaveFile>
#include <QStringList>

namespace rovan {

namespace {

// Writes the whole file or nothing: a stale or half-written file from an earlier run is
// replaced only by a complete one.
bool writeFontFile(const QString& path) {
    QFile resource(QString::fromLatin1(AboutFont::kResource));
    if (!resource.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(resource.readAll());
    return file.commit();
}

} // namespace

AboutFont::AboutFont(const QString& directory)
    : filePath_(QDir(directory).filePath(QString::fromLatin1(kFileName))) {
    written_ = writeFontFile(filePath_);
    if (!written_) {
        return;
    }
    id_ = QFontDatabase::addApplicationFont(filePath_);
    if (id_ < 0) {
        return;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id_);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id_);
        id_ = -1;
        return;
    }
    family_ = families.first();
}

AboutFont::~AboutFont() {
    // The font database may read the file until the font is unregistered.
    if (id_ >= 0) {
        QFontDatabase::removeApplicationFont(id_);
    }
    if (written_) {
        QFile::remove(filePath_);
    }
}

} // namespace rovan
