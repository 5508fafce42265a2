#pragma once

#include "files/io_result.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace rovan {

// An ordered list of text lines mirrored in a file ("orte.rvn", "liste.txt"). Loading
// never writes; every change rewrites the whole file at once through a temporary file
// that replaces the old one, so a crash or power cut leaves either the old or the new
// list on disk, never a part of one. A rewrite counts as done only when every byte has
// reached the disk and reads back (replaceFileDurably); a rewrite that fails (a full disk)
// leaves the old file as it was, says why on standard error (once for each reason until a
// rewrite succeeds) and is tried again at the next change. After each change (written or
// not) the change handler runs.
//
// An existing file that could not be read is never overwritten: the list then works in
// memory only and every change reports that the file was kept.
class LineList {
public:
    explicit LineList(QString filePath);

    // Replaces the lines with those of the file; a missing file gives an empty list.
    // Does not write and does not run the change handler.
    IoResult load();

    const QStringList& lines() const { return lines_; }
    qsizetype count() const { return lines_.size(); }
    bool isEmpty() const { return lines_.isEmpty(); }
    const QString& filePath() const { return filePath_; }

    IoResult append(const QString& line);
    // An index outside the list changes nothing and writes nothing.
    IoResult removeAt(qsizetype index);
    IoResult setLines(const QStringList& lines);

    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    IoResult changed();
    IoResult write();

    QString filePath_;
    QStringList lines_;
    bool unreadable_ = false;
    QSet<QString> reported_; // failures said on standard error since the last success
    std::function<void()> changed_;
};

} // namespace rovan
