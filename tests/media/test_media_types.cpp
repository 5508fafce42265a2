/*
 * Checks rovan::isMediaFileName: audio and video extensions pass in any letter case, while other
 * or trailing extensions, a media-like folder name and the empty string fail.
 */
#include "media/media_types.h"

#include <gtest/gtest.h>

TEST(MediaTypes, OnlyAudioAndVideoFilesCount) {
    for (const char* name :
         {"/m/a.mp3", "/m/B.MP3", "/m/c.flac", "/m/d.Ogg", "/m/e.wav", "/m/f.m4a", "/m/g.opus",
          "/m/film.mkv", "/m/film.mp4", "/m/Dvořák - Sinfonie.wma"})
        EXPECT_TRUE(rovan::isMediaFileName(QString::fromUtf8(name))) << name;
    for (const char* name : {"/m/notes.txt", "/m/info.nfo", "/m/cover.jpg", "/m/list.m3u",
                             "/m/README", "/m/track.mp3.part", "/m.mp3/folder", ""})
        EXPECT_FALSE(rovan::isMediaFileName(QString::fromUtf8(name))) << name;
}
