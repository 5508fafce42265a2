#include "media/playlist_resume.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using rovan::parseResumePosition;

namespace {

TEST(PlaylistResume, ReadsTheStoredPositionOrNothing) {
    struct Row {
        const char* text;
        std::optional<std::int64_t> milliseconds;
    };
    const Row rows[] = {
        {"0", 0},
        {"83125", 83125},
        {" 83125 ", 83125},
        {"1234.4", 1234},
        {"1234.5", 1234}, // ties go to the even neighbour
        {"1235.5", 1236},
        {"1e3", 1000},
        {"", std::nullopt},
        {"abc", std::nullopt}, // hand-edited: the track starts from its beginning
        {"12abc", std::nullopt},
        {"1,5", std::nullopt}, // a decimal comma is no number here, nor 15
        {"-5", std::nullopt},  // mpv would count it from the end of the file
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseResumePosition(QString::fromLatin1(row.text)), row.milliseconds);
    }
}

} // namespace
