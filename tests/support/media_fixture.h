#pragma once

// Shared by the media player and playlist tests: the event loop they need, mpv without
// sound card or window, and small WAV files written on the spot.

#include "media/media_player.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

namespace rovan::test {

inline MediaPlayerOptions silentOutput() {
    MediaPlayerOptions options;
    options.audioOutput = QStringLiteral("null");
    options.videoOutput = QStringLiteral("null");
    return options;
}

// A PCM WAV file of `milliseconds` of silence: 8000 Hz, mono, 16 bit.
inline void writeWav(const QString& path, int milliseconds) {
    constexpr quint32 kRate = 8000;
    constexpr quint16 kBytesPerSample = 2;
    const quint32 dataBytes = kRate * kBytesPerSample * quint32(milliseconds) / 1000;
    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    put32(36 + dataBytes);
    wav.append("WAVEfmt ");
    put32(16);                      // size of the format block
    put16(1);                       // PCM
    put16(1);                       // channels
    put32(kRate);                   // samples per second
    put32(kRate * kBytesPerSample); // bytes per second
    put16(kBytesPerSample);         // bytes per frame
    put16(8 * kBytesPerSample);     // bits per sample
    wav.append("data");
    put32(dataBytes);
    wav.append(QByteArray(qsizetype(dataBytes), '\0'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(wav), wav.size());
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Generous limit for anything that waits on playback: the tests run on loaded machines.
constexpr int kPatience = 30000;

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// "liste.txt" as it must be on disk: every line followed by CR LF (the paths here are ASCII).
inline QByteArray listFileText(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + "\r\n";
    return text;
}

} // namespace rovan::test
