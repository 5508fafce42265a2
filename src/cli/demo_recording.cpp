/*
 * Lists the places where the bundled demo drive may lie and picks the first readable regular file
 * among them.
 */
#include "cli/demo_recording.h"

#include <QDir>
#include <QFileInfo>

namespace rovan {

namespace {

const QString kDemoFile = QStringLiteral("demo-drive.nmea");

} // namespace

QStringList demoRecordingCandidates(const QString& programDir, const QString& sourceDataDir) {
    const QDir program(programDir);
    QStringList candidates{
        program.filePath(kDemoFile),
        QDir::cleanPath(program.filePath(QStringLiteral("../share/rovan/") + kDemoFile)),
    };
    if (!sourceDataDir.isEmpty())
        candidates.append(QDir(sourceDataDir).filePath(kDemoFile));
    return candidates;
}

QString findDemoRecording(const QString& programDir, const QString& sourceDataDir) {
    for (const QString& candidate : demoRecordingCandidates(programDir, sourceDataDir)) {
        const QFileInfo info(candidate);
        // isFile rejects a folder that has the same name.
        if (info.isFile() && info.isReadable())
            return candidate;
    }
    return {};
}

} // namespace rovan
