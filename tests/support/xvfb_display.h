#pragma once

// A real X server for tests that show the program's window: Xvfb on a display of its own.

#include "child_process.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <cstdio>
#include <xcb/xcb.h>

namespace rovan::test {

inline constexpr int kXvfbLimitMs = 60000; // only keeps a broken run from hanging

// An Xvfb server on a free display number, stopped at destruction.
class XvfbDisplay {
public:
    ~XvfbDisplay() { stopChild(server_); }

    // Xvfb picks a free display number itself and writes it once it accepts clients, so
    // tests running side by side never share or take over each other's display. A server
    // that then takes no client (seen rarely on a machine busy with other X servers coming
    // and going) is replaced by another.
    bool start() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!startServer())
                return false;
            if (acceptsClient())
                return true;
            std::fprintf(stderr, "xvfb_display: Xvfb on %s takes no client; starting another\n",
                         name_.toLocal8Bit().constData());
            kill();
        }
        return false;
    }

    int number() const { return number_; }
    const QString& name() const { return name_; }

    // The display server goes away under its clients, as when a session ends badly.
    void kill() {
        server_.kill();
        server_.waitForFinished(5000);
    }

    // The whole screen.
    QImage screenshot() const {
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-display"), name_, QStringLiteral("-window"),
                      QStringLiteral("root"), QStringLiteral("png:-")});
        if (!import.waitForFinished(kXvfbLimitMs) || import.exitCode() != 0)
            return {};
        return QImage::fromData(import.readAllStandardOutput(), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    bool startServer() {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("640x480x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(kXvfbLimitMs))
            return false;
        const QDeadlineTimer deadline(kXvfbLimitMs);
        while (!server_.canReadLine()) {
            if (deadline.hasExpired() || !server_.waitForReadyRead(deadline.remainingTime()))
                return false;
        }
        bool ok = false;
        number_ = server_.readLine().trimmed().toInt(&ok);
        name_ = QStringLiteral(":%1").arg(number_);
        return ok;
    }

    bool acceptsClient() const {
        xcb_connection_t* connection = xcb_connect(name_.toLocal8Bit().constData(), nullptr);
        const bool accepted = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return accepted;
    }

    QProcess server_;
    int number_ = -1;
    QString name_;
};

} // namespace rovan::test
