/*
 * Holds the journal's lines in memory, read by load(), and rewrites the whole file from them at
 * every change. writeOpen() replaces or appends the open drive's line, while close() writes it a
 * last time and forgets its index. write() reports failures so that each reason counts as new only
 * once.
 */
#include "journal/journal_file.h"

#include "files/durable_write.h"

#include <QFile>
#include <QFileInfo>

namespace rovan {

JournalFile::JournalFile(QString path) : path_(std::move(path)) {}

JournalWrite JournalFile::load() {
    ++changes_;
    lines_.clear();
    open_.reset();
    unreadable_ = false;
    QFile file(path_);
    if (!file.exists())
        return {};
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A read shorter than the file's size counts as failed, and the journal is marked unreadable
    // so that write() never replaces it.
    if (file.error() != QFileDevice::NoError || bytes.size() != QFileInfo(path_).size()) {
        unreadable_ = true;
        lastFailure_ = QStringLiteral("Fahrtenbuch %1 nicht lesbar (%2); es wird nicht "
                                      "überschrieben")
                           .arg(path_, file.errorString());
        return {false, lastFailure_, true};
    }
    if (bytes.startsWith(kJournalBom))
        bytes.remove(0, sizeof kJournalBom - 1);
    if (bytes.isEmpty())
        return {};
    // Only one final newline is dropped, so the split yields no empty last line, while blank lines
    // inside the file stay as lines.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    for (QByteArray& line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines_ << line;
    }
    return {};
}

QList<JournalEntry> JournalFile::entries() const {
    QList<JournalEntry> out;
    for (const QByteArray& line : lines_)
        if (auto entry = readJournalLine(line))
            out << *entry;
    return out;
}

qsizetype JournalFile::unreadableLines() const {
    qsizetype n = 0;
    for (const QByteArray& line : lines_)
        n += line != kJournalHeader && !readJournalLine(line);
    return n;
}

JournalWrite JournalFile::writeOpen(const QByteArray& line) {
    ++changes_;
    // The header is added only to an empty journal, ahead of its first drive.
    if (lines_.isEmpty())
        lines_ << kJournalHeader;
    if (open_) {
        lines_[*open_] = line;
    } else {
        open_ = lines_.size();
        lines_ << line;
    }
    return write();
}

JournalWrite JournalFile::close(const QByteArray& line) {
    const JournalWrite written = writeOpen(line);
    open_.reset();
    return written;
}

JournalWrite JournalFile::write() {
    QString message;
    if (unreadable_) {
        message = lastFailure_;
    } else {
        QByteArray bytes(kJournalBom);
        for (const QByteArray& line : lines_)
            bytes += line + "\r\n";
        const IoResult result = replaceFileDurably(path_, bytes);
        if (result.ok) {
            lastFailure_.clear();
            return {};
        }
        message = QStringLiteral("Fahrtenbuch %1 nicht geschrieben: %2").arg(path_, result.message);
    }
    // A failure with the same message as the last one is returned with newFailure false, so a full
    // disk is reported once until a write succeeds.
    const bool isNew = message != lastFailure_;
    lastFailure_ = message;
    return {false, message, isNew};
}

} // namespace rovan
