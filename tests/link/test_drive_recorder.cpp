// The recording of a drive on a disk that fills up.
#include "link/drive_recorder.h"
#include "small_file_system.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>

namespace {

using rovan::DriveRecorder;
using rovan::test::SmallFileSystem;

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A block that does not fit says that the disk is full, whether no byte of it fits or a
// part does (that short write used to be reported as "Unknown error"); once there is room
// again, recording goes on in the same file.
TEST(DriveRecorder, FullDiskIsSaidAndRecordingGoesOnWhenThereIsRoom) {
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const std::string first(100, 'a');
    const std::string big(3 * SmallFileSystem::kPage, 'b');
    const std::string after(100, 'c');

    for (const long freeBytes : {0L, SmallFileSystem::kPage}) {
        SCOPED_TRACE(freeBytes);
        disk.freeUp();
        DriveRecorder recorder(disk.path());
        ASSERT_TRUE(recorder.append(first)) << recorder.error().toStdString();
        const QString file = recorder.fileName();
        ASSERT_TRUE(disk.fillLeaving(freeBytes));

        EXPECT_FALSE(recorder.append(big));
        EXPECT_TRUE(recorder.error().contains(QStringLiteral("der Datenträger ist voll")))
            << recorder.error().toStdString();
        EXPECT_TRUE(recorder.error().contains(file)) << recorder.error().toStdString();
        EXPECT_TRUE(contentOf(file).startsWith(QByteArray::fromStdString(first)));

        disk.freeUp();
        ASSERT_TRUE(recorder.append(after)) << recorder.error().toStdString();
        EXPECT_TRUE(recorder.error().isEmpty());
        EXPECT_EQ(recorder.fileName(), file);
        EXPECT_TRUE(contentOf(file).endsWith(QByteArray::fromStdString(after)));
        QFile::remove(file);
    }
}
