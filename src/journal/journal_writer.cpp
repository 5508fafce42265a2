/*
 * Passes fixes to DriveRule and turns its results into journal writes: a closed drive goes through
 * JournalFile::close, and an open one through writeOpen at most once every kWriteEveryMs of fix
 * time.
 */
#include "journal/journal_writer.h"

namespace rovan {

namespace {

// The first failure of two writes: the one to say.
JournalWrite firstFailure(const JournalWrite& a, const JournalWrite& b) {
    // a is kept when its failure is new or b succeeded; otherwise b is returned, so a repeated
    // failure of a gives way to a fresh failure of b.
    if (!a.ok && (a.newFailure || b.ok))
        return a;
    return b;
}

} // namespace

JournalWrite JournalWriter::closed(const std::optional<Drive>& drive) {
    if (!drive)
        return {};
    writtenAtMs_.reset();
    return file_.close(journalLine(*drive, offset_));
}

JournalWrite JournalWriter::fix(const DriveFix& fix) {
    const JournalWrite close = closed(rule_.fix(fix));
    JournalWrite open;
    if (const std::optional<Drive> drive = rule_.open();
        drive && (!writtenAtMs_ || fix.instantMs - *writtenAtMs_ >= kWriteEveryMs)) {
        writtenAtMs_ = fix.instantMs;
        open = file_.writeOpen(journalLine(*drive, offset_));
    }
    return firstFailure(close, open);
}

JournalWrite JournalWriter::silence(std::int64_t silentMs) {
    return closed(rule_.silence(silentMs));
}

JournalWrite JournalWriter::finish() {
    return closed(rule_.finish());
}

} // namespace rovan
