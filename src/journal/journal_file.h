#pragma once

#include "journal/journal_csv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace rovan {

// The outcome of a journal write. A failure is to be said once (stderr and the face's
// status text): `newFailure` is set only for the first failure with that reason since the
// last write that succeeded. Driving goes on either way.
struct JournalWrite {
    bool ok = true;
    QString message; // German, names the file
    bool newFailure = false;
};

// "fahrtenbuch.csv" in the data folder (journal_csv.h for its form). Every change rewrites
// the whole file through replaceFileDurably, so a power cut or a full disk leaves the old
// file or the new one, never a part. The lines read are kept byte for byte, also those that
// are no drive (skipped by entries()). A file that could not be read completely is never
// written: its drives would be lost.
//
// One drive may be open: its line, written again at each writeOpen(), is the last one. A
// drive left open by a power cut or kill is just a line at the next start: closed as it
// was last written.
class JournalFile {
public:
    explicit JournalFile(QString path);

    // Reads the file; a missing one is an empty journal. Does not write.
    JournalWrite load();

    // Writes the open drive's line (replacing its last state), or closes it with its final
    // line; without an open drive, close() appends.
    JournalWrite writeOpen(const QByteArray& line);
    JournalWrite close(const QByteArray& line);

    // The drives that could be read, oldest first.
    QList<JournalEntry> entries() const;
    // Lines that are neither the header nor a drive (kept as they are).
    qsizetype unreadableLines() const;
    const QString& path() const { return path_; }
    // The failure said last, empty once a write succeeded.
    const QString& failure() const { return lastFailure_; }
    // Goes up with every change of the drives (a line written, or only meant to be).
    std::uint64_t changes() const { return changes_; }

private:
    JournalWrite write();

    QString path_;
    QList<QByteArray> lines_;
    std::optional<qsizetype> open_; // index of the open drive's line
    bool unreadable_ = false;
    QString lastFailure_; // said already, until a write succeeds
    std::uint64_t changes_ = 0;
};

} // namespace rovan
