/*
 * Mirrors a list of lines in a file. append, removeAt and setLines edit lines_ and go through
 * changed(), which rewrites the whole file and then runs the change handler, whether or not the
 * write worked. load() marks a file that exists but cannot be read, and write() then refuses to
 * replace it.
 */
#include "files/line_list.h"

#include "files/durable_write.h"
#include "files/list_text.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace rovan {

LineList::LineList(QString filePath) : filePath_(std::move(filePath)) {}

IoResult LineList::load() {
    // Resetting here lets a reload of a file that has become readable allow writing again.
    lines_.clear();
    unreadable_ = false;
    const QFileInfo info(filePath_);
    // A missing file leaves unreadable_ false, so the first change creates the file.
    if (!info.exists())
        return IoResult::success();
    QFile file(filePath_);
    QByteArray bytes;
    // Only a regular file is opened: a FIFO would block until a writer comes.
    if (info.isFile() && file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            lines_ = parseListText(bytes);
            return IoResult::success();
        }
    }
    unreadable_ = true;
    // The reason names a folder or a special file plainly; for a regular file it is the read error
    // itself.
    const QString reason = info.isDir()     ? QStringLiteral("ist ein Ordner")
                           : !info.isFile() ? QStringLiteral("ist keine gewöhnliche Datei")
                                            : file.errorString();
    return IoResult::failure(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                                 .arg(info.absoluteFilePath(), reason));
}

IoResult LineList::append(const QString& line) {
    lines_.append(line);
    return changed();
}

IoResult LineList::removeAt(qsizetype index) {
    // An index out of range neither writes nor runs the handler.
    if (index < 0 || index >= lines_.size())
        return IoResult::success();
    lines_.removeAt(index);
    return changed();
}

IoResult LineList::setLines(const QStringList& lines) {
    lines_ = lines;
    return changed();
}

IoResult LineList::changed() {
    const IoResult result = write();
    // The handler runs after the write attempt, so it sees the file already in its new state when
    // the write succeeded.
    if (changed_)
        changed_();
    return result;
}

IoResult LineList::write() {
    const QString shownPath = QFileInfo(filePath_).absoluteFilePath();
    IoResult result;
    if (unreadable_) {
        result = IoResult::failure(
            QStringLiteral("Die Datei %1 wurde nicht überschrieben, weil sie nicht gelesen "
                           "werden konnte.")
                .arg(shownPath));
    } else {
        const IoResult written = replaceFileDurably(filePath_, listText(lines_));
        if (written.ok) {
            // A success clears the remembered failures, so a later failure is reported again.
            reported_.clear();
            return written;
        }
        result = IoResult::failure(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                                       .arg(shownPath, written.message));
    }
    // Example: two changes on a full disk produce the same message and print it once.
    if (!reported_.contains(result.message)) {
        reported_.insert(result.message);
        std::fprintf(stderr, "rovan: %s\n", result.message.toLocal8Bit().constData());
    }
    return result;
}

} // namespace rovan
