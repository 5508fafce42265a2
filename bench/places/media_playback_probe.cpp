// What media playback costs the program, with null audio and video output so that it runs
// on any machine (the decoding is the same as with a sound card):
//
//  1. CPU time of the whole process (all of mpv's threads included) over a fixed window,
//     as a percentage of one core: player idle; a long track through the bare player; the
//     same track through the playlist logic, whose position sampler reads the position every 500 ms;
//     one-second tracks in a loop, so that every second a track ends, the list is rewritten
//     twice and the next track opens.
//  2. Time from playFrom("0") to the file loaded and to the first position that moves,
//     with a new player each time (as at program start) and with one player reused (as at
//     each advance).
//
// Usage: media_playback_probe [--seconds N] [--rounds N] [--runs N]

#include "files/line_list.h"
#include "media/media_player.h"
#include "media/playlist_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using namespace rovan;

namespace {

// 44.1 kHz stereo 16-bit silence, the shape of a CD track.
void writeWav(const QString& path, int seconds) {
    constexpr quint32 kRate = 44100;
    constexpr quint16 kFrameBytes = 4;
    const quint32 dataBytes = kRate * kFrameBytes * quint32(seconds);
    QByteArray wav("RIFF");
    auto put = [&wav](auto v) {
        char b[sizeof v];
        qToLittleEndian(v, b);
        wav.append(b, sizeof v);
    };
    put(quint32(36 + dataBytes));
    wav.append("WAVEfmt ");
    put(quint32(16));
    put(quint16(1));
    put(quint16(2));
    put(kRate);
    put(kRate * kFrameBytes);
    put(kFrameBytes);
    put(quint16(16));
    wav.append("data");
    put(dataBytes);
    wav.append(QByteArray(qsizetype(dataBytes), '\0'));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

MediaPlayerOptions nullOutput() {
    MediaPlayerOptions options;
    options.audioOutput = QStringLiteral("null");
    options.videoOutput = QStringLiteral("null");
    return options;
}

void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU percentage of one core while the event loop runs for `seconds`, after a settling
// second.
double cpuPercent(int seconds) {
    runEventLoopFor(1000);
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventLoopFor(seconds * 1000);
    const double cpu = processCpuSeconds() - before;
    return 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9);
}

struct Session {
    explicit Session(const QString& listFile) : list(listFile) {}
    LineList list;
    MediaPlayer player{nullOutput()};
    PlaylistController controller{list, player};
};

// Milliseconds from playFrom("0") to opened() and to the first position that is not the
// start position; -1 if it did not come within ten seconds.
std::pair<double, double> startLatency(Session& s, const QString& track) {
    s.player.close();
    s.list.setLines({track});
    QElapsedTimer clock;
    double opened = -1;
    double moved = -1;
    QEventLoop loop;
    auto connection = QObject::connect(&s.player, &MediaPlayer::opened,
                                       [&] { opened = double(clock.nsecsElapsed()) / 1e6; });
    QTimer poll; // a probe may poll; the program does not
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (s.player.position() > 0) {
            moved = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    clock.start();
    s.controller.playFrom(QStringLiteral("0"));
    poll.start();
    loop.exec();
    QObject::disconnect(connection);
    s.player.close();
    return {opened, moved};
}

void printSpread(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("  %-28s min %6.1f  median %6.1f  max %6.1f ms  (%zu runs)\n", what, values.front(),
                values[values.size() / 2], values.back(), values.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = 5;
    int rounds = 3;
    int runs = 15;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray flag = argv[i];
        if (flag == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }

    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("liste.txt"));
    const QString longTrack = dir.filePath(QStringLiteral("long.wav"));
    writeWav(longTrack, seconds + 30);
    QStringList shortTracks;
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
        shortTracks.append(dir.filePath(QString::fromLatin1(name)));
        writeWav(shortTracks.back(), 1);
    }

    // Each round runs every case once, so that the load of a shared machine falls on all
    // of them alike; the median of the rounds is shown.
    struct Case {
        const char* name;
        std::function<void(Session&)> start;
    };
    const Case cases[] = {
        {"player idle", [](Session&) {}},
        {"playing, bare player",
         [&](Session& s) {
             s.player.open(longTrack);
             s.player.play();
         }},
        {"playing, sampled each 500 ms",
         [&](Session& s) {
             s.list.setLines({longTrack});
             s.controller.playFrom(QStringLiteral("0"));
         }},
        {"1 s tracks, bare player",
         [&](Session& s) {
             // The next file opens on each end: no list, no file rewrite, no sampler.
             QObject::connect(&s.player, &MediaPlayer::trackEnded, &s.player,
                              [&s, &shortTracks](const QString& ended) {
                                  const auto next =
                                      (shortTracks.indexOf(ended) + 1) % shortTracks.size();
                                  s.player.open(shortTracks[next]);
                                  s.player.play();
                              });
             s.player.open(shortTracks[0]);
             s.player.play();
         }},
        {"1 s tracks, playlist loop",
         [&](Session& s) {
             s.list.setLines(shortTracks);
             s.controller.setLoopPlaylist(true);
             s.controller.playFrom(QStringLiteral("0"));
         }},
    };
    std::vector<std::vector<double>> cpu(std::size(cases));
    std::vector<int> ends(std::size(cases));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            Session s(listFile);
            QObject::connect(&s.player, &MediaPlayer::trackEnded, &s.player,
                             [&ends, i] { ++ends[i]; });
            cases[i].start(s);
            cpu[i].push_back(cpuPercent(seconds));
        }
    }
    std::printf("CPU of the process, %% of one core, %d rounds of %d s (null output, 44.1 kHz "
                "stereo):\n",
                rounds, seconds);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::sort(cpu[i].begin(), cpu[i].end());
        std::printf("  %-30s median %5.2f %%  (%.2f .. %.2f)  %d track ends\n", cases[i].name,
                    cpu[i][cpu[i].size() / 2], cpu[i].front(), cpu[i].back(), ends[i]);
    }
    {
        // What one sample costs: the position sampler reads the position twice a second.
        Session s(listFile);
        s.list.setLines({longTrack});
        s.controller.playFrom(QStringLiteral("0"));
        runEventLoopFor(1000);
        constexpr int kReads = 20000;
        const double before = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < kReads; ++i)
            s.controller.samplePosition();
        const double perRead = double(wall.nsecsElapsed()) / 1e3 / kReads;
        const double cpuPerRead = (processCpuSeconds() - before) * 1e6 / kReads;
        std::printf("  %-30s %6.1f us wall, %.1f us CPU (all threads) per sample, read %s ms;"
                    " %.4f %% of a core at 2 per second\n",
                    "one position sample", perRead, cpuPerRead,
                    qPrintable(s.controller.resumePosition()), 2 * cpuPerRead / 1e4);
    }

    std::printf("Time from playFrom(\"0\") to the file loaded / to the first moving position:\n");
    std::vector<double> coldOpened, coldMoved, warmOpened, warmMoved;
    for (int i = 0; i < runs; ++i) {
        Session fresh(listFile);
        const auto [opened, moved] = startLatency(fresh, longTrack);
        coldOpened.push_back(opened);
        coldMoved.push_back(moved);
    }
    {
        Session reused(listFile);
        startLatency(reused, longTrack); // the first open starts the sound output
        for (int i = 0; i < runs; ++i) {
            const auto [opened, moved] = startLatency(reused, longTrack);
            warmOpened.push_back(opened);
            warmMoved.push_back(moved);
        }
    }
    printSpread("new player: loaded", coldOpened);
    printSpread("new player: position moves", coldMoved);
    printSpread("same player: loaded", warmOpened);
    printSpread("same player: position moves", warmMoved);
    return 0;
}
