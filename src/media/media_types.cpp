/*
 * Decides whether a path names an audio or video file by checking its suffix against a fixed table
 * of extensions, compared without regard to case.
 */
#include "media/media_types.h"

#include <QFileInfo>
#include <QLatin1StringView>
#include <algorithm>
#include <array>

namespace rovan {

namespace {

// The extensions of the audio and video files a car PC's music folder holds.
constexpr std::array<QLatin1StringView, 29> kMediaExtensions = {
    // audio
    QLatin1StringView("aac"),
    QLatin1StringView("aif"),
    QLatin1StringView("aiff"),
    QLatin1StringView("ape"),
    QLatin1StringView("flac"),
    QLatin1StringView("m4a"),
    QLatin1StringView("mid"),
    QLatin1StringView("midi"),
    QLatin1StringView("mka"),
    QLatin1StringView("mp2"),
    QLatin1StringView("mp3"),
    QLatin1StringView("mpc"),
    QLatin1StringView("oga"),
    QLatin1StringView("ogg"),
    QLatin1StringView("opus"),
    QLatin1StringView("wav"),
    QLatin1StringView("wma"),
    QLatin1StringView("wv"),
    // video
    QLatin1StringView("avi"),
    QLatin1StringView("flv"),
    QLatin1StringView("m4v"),
    QLatin1StringView("mkv"),
    QLatin1StringView("mov"),
    QLatin1StringView("mp4"),
    QLatin1StringView("mpeg"),
    QLatin1StringView("mpg"),
    QLatin1StringView("ogv"),
    QLatin1StringView("webm"),
    QLatin1StringView("wmv"),
};

} // namespace

bool isMediaFileName(const QString& path) {
    // QFileInfo::suffix takes only the text after the last dot, so "song.live.mp3" yields "mp3"; a
    // name without a dot yields an empty suffix, which matches no entry.
    const QString extension = QFileInfo(path).suffix();
    return std::any_of(kMediaExtensions.begin(), kMediaExtensions.end(),
                       [&](QLatin1StringView known) {
                           // Case-insensitive, so "TRACK.FLAC" matches "flac".
                           return extension.compare(known, Qt::CaseInsensitive) == 0;
                       });
}

} // namespace rovan
