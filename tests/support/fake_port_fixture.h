#pragma once

#include "fake_serial_backend.h"
#include "serial/serial_port.h"
#include "serial_test_support.h"

#include <QObject>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rovan::test {

struct Report {
    QObject* sender;
    quint32 place;
    quint32 code;
    QString msg;
};

struct Block {
    int32_t size;
    int64_t error;
    std::string data;
};

// A component on the fake back end, owned by a stand-in window, recording every report
// and taking every block the way the main window's handler does.
class FakePortTest : public ::testing::Test {
protected:
    FakePortTest() {
        auto backend = std::make_unique<FakeSerialBackend>();
        fake = backend.get();
        port = std::make_unique<SerialPort>(&owner, std::move(backend));
        QObject::connect(port.get(), &SerialPort::OnProcessError,
                         [this](QObject* sender, quint32 place, quint32 code, const QString& msg) {
                             reports.push_back({sender, place, code, msg});
                         });
    }

    // The values the main window gives the component right after creating it.
    void applyMainWindowValues() {
        port->setCommPort(QStringLiteral("COM5"));
        port->setBaudRate(4800);
        port->setRTOCharDelayTime(2300);
        port->setClusterSize(140);
        port->setWTOCharDelayTime(2300);
        port->setErrorNoise(255);
    }

    // Takes every block as the main window's cluster handler does.
    void takeBlocks() {
        QObject::connect(port.get(), &SerialPort::OnRxClusterEvent, [this](QObject* sender) {
            EXPECT_EQ(sender, port.get());
            const int32_t size = port->PeekClusterSize();
            if (size >= 0) {
                const int64_t error = port->PeekClusterError();
                blocks.push_back({size, error, port->TakeClusterString()});
            }
        });
    }

    // Opens the port and waits until the worker polls it.
    void openPort() {
        const uint64_t before = fake->polls();
        port->setActive(true);
        ASSERT_TRUE(port->Active());
        ASSERT_TRUE(waitUntil([&] { return fake->polls() > before; }));
    }

    // Lets the worker run at least `count` more passes. With nothing waiting it waits
    // without time-out, so its waits are ended here.
    void runPasses(uint64_t count = 3) {
        const uint64_t target = fake->polls() + 2 * count;
        ASSERT_TRUE(waitUntil([&] {
            fake->endWait();
            return fake->polls() >= target;
        }));
    }

    std::vector<Report> reportsAt(quint32 place) const {
        std::vector<Report> found;
        std::copy_if(reports.begin(), reports.end(), std::back_inserter(found),
                     [place](const Report& r) { return r.place == place; });
        return found;
    }

    std::vector<Report> workerReports() const {
        std::vector<Report> found;
        std::copy_if(reports.begin(), reports.end(), std::back_inserter(found),
                     [](const Report& r) { return r.place >= 9000; });
        return found;
    }

    bool waitForReport(quint32 place) {
        return waitUntil([&] { return !reportsAt(place).empty(); });
    }

    QObject owner;
    FakeSerialBackend* fake = nullptr;
    std::unique_ptr<SerialPort> port;
    std::vector<Report> reports;
    std::vector<Block> blocks;
};

} // namespace rovan::test
