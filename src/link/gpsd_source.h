#pragma once

#include "link/gpsd_address.h"
#include "link/link_source.h"
#include "serial/cutting_rule.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <string>

namespace rovan {

// A receiver owned by gpsd: a TCP connection that asks gpsd for the receiver's raw NMEA
// (?WATCH={"enable":true,"nmea":true};) and passes on its sentence lines, gpsd's own JSON
// reports left out. The lines are cut into blocks as the serial component cuts a 4800 baud
// receiver's bytes: at 140 bytes at once, else when no line has come for 250 ms plus 2.3 ms
// per waiting byte.
class GpsdSource : public LinkSource {
    Q_OBJECT

public:
    // The longest a connection attempt may take before it counts as failed.
    static constexpr int kConnectTimeoutMs = 5000;

    explicit GpsdSource(QObject* parent = nullptr);

    void setAddress(const GpsdAddress& address) { address_ = address; }

    void open() override;
    void close() override;
    bool isOpen() const override { return connected_; }
    std::string takeBlock() override;

private:
    void onConnected();
    void onError(QAbstractSocket::SocketError error);
    void onReadyRead();
    void cutWhenDue();
    void deliver();
    void fail(const QString& reason);

    GpsdAddress address_;
    QTcpSocket socket_;
    QTimer connectTimer_;
    QTimer cutTimer_;
    QElapsedTimer clock_;
    bool connected_ = false;
    std::string partialLine_;
    std::string waiting_;
    qint64 waitingSince_ = 0;
    std::deque<std::string> blocks_;
    CutTiming timing_;
};

} // namespace rovan
