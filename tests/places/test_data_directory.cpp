/*
 * Tests resolveDataDirectory, which takes an override folder, the program's folder and a fallback,
 * and returns a path plus an error text. Without an override, a writable program folder is used;
 * an unwritable or missing one gives way to the fallback, which gets created. A non-empty override
 * is always chosen and created, even several levels deep. When the chosen folder cannot be used,
 * the result still carries its path, and the error text names it.
 */
#include "places/data_directory.h"
#include "qt_printers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rovan::DataDirectory;
using rovan::resolveDataDirectory;

namespace {
// Nothing can be created below /proc, not even by root.
const QString kUnwritable = QStringLiteral("/proc");
} // namespace

TEST(DataDirectory, ChoiceOfFolder) {
    // Removed with everything inside it when the test ends; the fallback and chosen folders do not
    // exist yet and must be created by the call.
    QTemporaryDir tmp;
    const QString program = tmp.filePath(QStringLiteral("bin"));
    const QString fallback = tmp.filePath(QStringLiteral("share/Quendel/rovan"));
    const QString chosen = tmp.filePath(QStringLiteral("chosen/deeper"));
    ASSERT_TRUE(QDir().mkpath(program));

    struct Row {
        const char* legend;
        QString overrideDir, programDir, expected;
    };
    // An empty overrideDir means no --data-dir was given.
    const Row rows[] = {
        {"writable program folder", {}, program, program},
        {"read-only program folder", {}, kUnwritable, fallback},
        {"missing program folder", {}, tmp.filePath(QStringLiteral("gone")), fallback},
        {"--data-dir wins and is created", chosen, program, chosen},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const DataDirectory d = resolveDataDirectory(r.overrideDir, r.programDir, fallback);
        EXPECT_EQ(d.path, r.expected);
        EXPECT_EQ(d.error, QString());
        // The path exists as a folder after the call, which proves that the fallback and the
        // nested chosen folder were created.
        EXPECT_TRUE(QFileInfo(d.path).isDir());
    }
    // The probe file leaves nothing behind.
    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST(DataDirectory, UnusableFolderIsOneErrorAndStillAPath) {
    // Cannot be created, because its parent is kUnwritable.
    const QString sub = kUnwritable + QStringLiteral("/rovan-test");
    struct Row {
        const char* legend;
        QString overrideDir, programDir, fallbackDir, expected;
    };
    const Row rows[] = {
        {"--data-dir that cannot be written", kUnwritable, QString(), QString(), kUnwritable},
        {"--data-dir that cannot be created", sub, QString(), QString(), sub},
        {"fallback that cannot be created", QString(), kUnwritable, sub, sub},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // The fallback is used only in the last row, where the program folder cannot be written.
        const DataDirectory d = resolveDataDirectory(r.overrideDir, r.programDir, r.fallbackDir);
        EXPECT_EQ(d.path, r.expected);
        // The error is expected to name the unusable folder, so a user can see which path failed.
        EXPECT_TRUE(d.error.contains(r.expected)) << d.error.toStdString();
    }
}
