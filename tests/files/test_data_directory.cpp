/*
 * Tests resolveDataDirectory, which takes a --data-dir override over the user's folder, creates
 * the chosen folder, and for a folder it cannot create or write returns an error naming it while
 * still returning the path; and fallbackDataDirectory, which follows XDG_DATA_HOME or else a
 * folder below the home directory.
 */
#include "files/data_directory.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rovan::DataDirectory;
using rovan::resolveDataDirectory;

namespace {
// Nothing can be created below /proc, not even by root.
const QString kUnwritable = QStringLiteral("/proc");
} // namespace

TEST(DataDirectory, ChoiceOfFolder) {
    QTemporaryDir tmp;
    const QString user = tmp.filePath(QStringLiteral("share/Quendel/rovan"));
    // Two levels below a folder that does not exist yet, so this row passes only if missing
    // parents are created as well.
    const QString chosen = tmp.filePath(QStringLiteral("chosen/deeper"));

    struct Row {
        const char* legend;
        QString overrideDir, expected;
    };
    const Row rows[] = {
        {"the user's data folder, created", {}, user},
        {"--data-dir wins and is created", chosen, chosen},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // An empty override counts as none, so the first row gets the user's folder.
        const DataDirectory d = resolveDataDirectory(r.overrideDir, user);
        EXPECT_EQ(d.path, r.expected);
        EXPECT_EQ(d.error, QString());
        EXPECT_TRUE(QFileInfo(d.path).isDir());
        // The probe file leaves nothing behind.
        EXPECT_EQ(QDir(d.path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// Not the program's folder (a build folder that "make clean" wipes), but the XDG one.
TEST(DataDirectory, UsersFolderFollowsXdgDataHome) {
    QTemporaryDir tmp;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path()));
    EXPECT_EQ(rovan::fallbackDataDirectory(), tmp.filePath(QStringLiteral("Quendel/rovan")));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(rovan::fallbackDataDirectory(),
              QDir::home().filePath(QStringLiteral(".local/share/Quendel/rovan")));
    // An unset variable reads back empty, so the old value is put back only when there was one.
    if (!old.isEmpty())
        qputenv("XDG_DATA_HOME", old);
}

TEST(DataDirectory, UnusableFolderIsOneErrorAndStillAPath) {
    const QString sub = kUnwritable + QStringLiteral("/rovan-test");
    struct Row {
        const char* legend;
        QString overrideDir, userDir, expected;
    };
    const Row rows[] = {
        {"--data-dir that cannot be written", kUnwritable, QString(), kUnwritable},
        {"--data-dir that cannot be created", sub, QString(), sub},
        {"user's folder that cannot be created", QString(), sub, sub},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const DataDirectory d = resolveDataDirectory(r.overrideDir, r.userDir);
        EXPECT_EQ(d.path, r.expected);
        // The message has to name the folder that failed.
        EXPECT_TRUE(d.error.contains(r.expected)) << d.error.toStdString();
    }
}
