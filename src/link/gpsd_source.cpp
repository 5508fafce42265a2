/*
 * Connects to gpsd over TCP, asks it for raw NMEA, and turns the incoming text into blocks for the
 * link. open() aborts any earlier connection and starts an attempt bounded by connectTimer_.
 * onConnected() sends the watch request and reports opened; a socket error or the connect timeout
 * goes through fail(), which reports openFailed before the connection came up and lost after it.
 * onReadyRead() splits the stream into lines and keeps the non-JSON ones in waiting_, and
 * cutWhenDue() moves waiting_ into the blocks_ queue when the cutting rule says so, either at once
 * or later from cutTimer_.
 */
#include "link/gpsd_source.h"

namespace rovan {

namespace {

constexpr uint32_t kClusterSize = 140;
constexpr uint32_t kCharDelayUs = 2300; // a character at 4800 baud
constexpr uint32_t kExtraDelayMs = 250;
constexpr std::size_t kLongestLine = 4096;
const QByteArray kWatch = QByteArrayLiteral("?WATCH={\"enable\":true,\"nmea\":true};\n");

// Three socket errors get a short German reason; any other uses the socket's own text.
QString socketReason(QAbstractSocket::SocketError error, const QString& systemText) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Verbindung abgelehnt");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Rechner nicht gefunden");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Verbindung beendet");
    default:
        return systemText;
    }
}

} // namespace

GpsdSource::GpsdSource(QObject* parent)
    : LinkSource(parent), timing_{kClusterSize, kCharDelayUs, kExtraDelayMs} {
    clock_.start();
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(kConnectTimeoutMs);
    cutTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("keine Antwort")); });
    connect(&cutTimer_, &QTimer::timeout, this, &GpsdSource::cutWhenDue);
    connect(&socket_, &QTcpSocket::connected, this, &GpsdSource::onConnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &GpsdSource::onError);
    connect(&socket_, &QTcpSocket::readyRead, this, &GpsdSource::onReadyRead);
}

void GpsdSource::open() {
    // Closing first resets the buffers and aborts an earlier socket, so a repeated open() starts
    // from nothing.
    close();
    connectTimer_.start();
    socket_.connectToHost(address_.host, address_.port);
}

void GpsdSource::close() {
    connected_ = false;
    connectTimer_.stop();
    cutTimer_.stop();
    socket_.abort();
    partialLine_.clear();
    waiting_.clear();
    blocks_.clear();
}

std::string GpsdSource::takeBlock() {
    if (blocks_.empty())
        return {};
    std::string block = std::move(blocks_.front());
    blocks_.pop_front();
    return block;
}

void GpsdSource::onConnected() {
    connectTimer_.stop();
    connected_ = true;
    socket_.write(kWatch);
    emit opened();
}

void GpsdSource::onError(QAbstractSocket::SocketError error) {
    fail(socketReason(error, socket_.errorString()));
}

void GpsdSource::fail(const QString& reason) {
    // Read before close(), which clears connected_; a failure before onConnected() is an open
    // failure, one after it a lost link.
    const bool wasConnected = connected_;
    close();
    if (wasConnected)
        emit lost(reason);
    else
        emit openFailed(reason);
}

void GpsdSource::onReadyRead() {
    const QByteArray bytes = socket_.readAll();
    partialLine_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    bool added = false;
    for (std::size_t end = partialLine_.find('\n'); end != std::string::npos;
         end = partialLine_.find('\n', start)) {
        // gpsd's own reports are JSON objects; everything else is the receiver's.
        if (partialLine_[start] != '{') {
            if (waiting_.empty())
                waitingSince_ = clock_.elapsed();
            waiting_.append(partialLine_, start, end + 1 - start);
            added = true;
        }
        start = end + 1;
    }
    // Keeps only the unfinished tail: for "{..}\n$GPGGA,..\n$GPR" the JSON line is dropped, the
    // GGA line waits in waiting_, and "$GPR" stays here.
    partialLine_.erase(0, start);
    // A line longer than any sentence is no sentence; it cannot hold up the stream.
    if (partialLine_.size() > kLongestLine)
        partialLine_.clear();
    if (added)
        cutWhenDue();
}

void GpsdSource::cutWhenDue() {
    if (waiting_.empty())
        return;
    const auto count = static_cast<uint32_t>(waiting_.size());
    const auto elapsed = static_cast<uint32_t>(clock_.elapsed() - waitingSince_);
    if (shouldCut(count, elapsed, false, 0, timing_)) {
        deliver();
        return;
    }
    // One millisecond past msUntilCut, so that on the re-check the moment has passed rather than
    // falling just short of it.
    cutTimer_.start(static_cast<int>(msUntilCut(count, elapsed, timing_)) + 1);
}

void GpsdSource::deliver() {
    cutTimer_.stop();
    blocks_.push_back(std::move(waiting_));
    // Clearing after the move leaves waiting_ surely empty, which cutWhenDue() and the next
    // onReadyRead() both test.
    waiting_.clear();
    emit blockReady();
}

} // namespace rovan
