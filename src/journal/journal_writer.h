#pragma once

#include "journal/journal_file.h"
#include "trip/drive_rule.h"

#include <cstdint>
#include <optional>

namespace rovan {

// Keeps the journal file up to date while driving: a drive's line is written when it
// starts, again whenever kWriteEveryMs of fix time passed since (so a power cut loses at
// most that), and a last time when it closes (DriveRule).
class JournalWriter {
public:
    static constexpr std::int64_t kWriteEveryMs = 60'000;

    // The file must be loaded and outlive the writer.
    JournalWriter(JournalFile& file, LocalOffset offset)
        : file_(file), offset_(std::move(offset)) {}

    JournalWrite fix(const DriveFix& fix);
    // No fix for `silentMs` (the window's clock): DriveRule::silence.
    JournalWrite silence(std::int64_t silentMs);
    // The program ends: the open drive is closed.
    JournalWrite finish();

    const DriveRule& rule() const { return rule_; }

private:
    JournalWrite closed(const std::optional<Drive>& drive);

    DriveRule rule_;
    JournalFile& file_;
    LocalOffset offset_;
    std::optional<std::int64_t> writtenAtMs_; // fix time of the open drive's last write
};

} // namespace rovan
