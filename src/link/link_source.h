#pragma once

#include <QObject>
#include <QString>
#include <string>

namespace rovan {

// Where received NMEA bytes come from: a serial port or gpsd. A source delivers the bytes
// in blocks cut as the serial component cuts them (by size and by the line going quiet).
// open() reports its outcome with opened() or openFailed(), at once or later; an open
// source that stops working reports lost() and is closed by its owner.
class LinkSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The oldest received block, or an empty string when none waits.
    virtual std::string takeBlock() = 0;

signals:
    void opened();
    // `reason`: for the driver, see openFailureReason().
    void openFailed(const QString& reason);
    void lost(const QString& reason);
    // A block waits for takeBlock().
    void blockReady();
};

} // namespace rovan
