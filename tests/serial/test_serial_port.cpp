// The component on the fake back end: properties and their setters, the activation and
// deactivation sequences, and every report the component makes itself.

#include "fake_port_fixture.h"

#include <cerrno>

namespace rovan::test {
namespace {

using Op = FakeSerialBackend::Op;

// Read before any setter runs; the 1100 character delay is the value the baud table gives for
// 9600, the default rate, and ErrorNoise 255 lets every report level through (see
// ErrorNoiseFiltersByLevel).
TEST_F(FakePortTest, StartsClosedWithTheDefaults) {
    EXPECT_FALSE(port->Active());
    EXPECT_EQ(port->ComHandle(), comm::INVALID_HANDLE);
    EXPECT_EQ(port->CommPort(), QStringLiteral("COM2"));
    EXPECT_EQ(port->BaudRate(), 9600u);
    EXPECT_EQ(port->DataBits(), 8);
    EXPECT_EQ(port->XONChar(), 17);
    EXPECT_EQ(port->XOFFChar(), 19);
    EXPECT_EQ(port->XONLimDiv(), 33);
    EXPECT_EQ(port->RTOCharDelayTime(), 1100u);
    EXPECT_EQ(port->RTOExtraDelayTime(), 250);
    EXPECT_EQ(port->ClusterSize(), 3072);
    EXPECT_EQ(port->RxQueueSize(), 4096);
    EXPECT_TRUE(port->XTOAuto());
    EXPECT_TRUE(port->RTSState());
    EXPECT_TRUE(port->DTRState());
    EXPECT_FALSE(port->BREAKState());
    EXPECT_EQ(port->ErrorNoise(), 255);
    EXPECT_EQ(port->PeekClusterSize(), -1);
    EXPECT_EQ(fake->snapshot().openCalls, 0) << "the constructor does not open the port";
}

// The expected values are derived: 4800 baud picks the 2300 row of the delay table for both
// directions, and both flow limits come from the 4096-byte receive queue and the 33 percent
// divisor, 4096 x 33 = 135168, divided by 100 gives 1351 after truncation.
TEST_F(FakePortTest, MainWindowValuesGiveA4800Baud8N1LineThatNeverWaitsOnReads) {
    applyMainWindowValues();
    EXPECT_EQ(fake->snapshot().openCalls, 0) << "naming the port leaves it closed";
    port->setActive(true);

    ASSERT_TRUE(port->Active());
    EXPECT_NE(port->ComHandle(), comm::INVALID_HANDLE);
    EXPECT_EQ(port->RTOCharDelayTime(), 2300u);
    EXPECT_EQ(port->WTOCharDelayTime(), 2300u);
    const FakeSerialBackend::Snapshot device = fake->snapshot();
    EXPECT_EQ(device.portName, "COM5");
    EXPECT_EQ(device.rxQueueSize, 4096u);
    EXPECT_EQ(device.txQueueSize, 4096u);
    LineSettings expected;
    expected.baudRate = 4800;
    expected.flags = comm::F_BINARY; // no parity check, no flow control
    expected.byteSize = 8;
    expected.parity = 0;
    expected.stopBits = 0;
    expected.xonChar = 17;
    expected.xoffChar = 19;
    expected.xonLim = 1351; // 4096 x 33 div 100
    expected.xoffLim = 1351;
    EXPECT_EQ(device.lineSettings, expected);
    // A maximum first value with every other field zero is the setting the test name calls never
    // waiting on reads.
    EXPECT_EQ(device.timeouts, (CommTimeouts{comm::MAXDWORD, 0, 0, 0, 0}));
    EXPECT_TRUE(device.dtr);
    EXPECT_TRUE(device.rts);
    EXPECT_EQ(device.eventMask, comm::ALL_EVENTS);
    EXPECT_TRUE(port->DTRState());
    EXPECT_TRUE(port->RTSState());
}

// Each property maps to one flag: parity type 2 sets F_PARITY, the replacement switch
// F_ERROR_CHAR, null stripping F_NULL, and the flow-control value is ORed in as raw flag bits;
// F_BINARY is in both expected flag sets of this file.
TEST_F(FakePortTest, LineSettingFlagsFollowTheProperties) {
    port->setParityType(2);
    port->setParityErrorReplacement(true);
    port->setStripNullChars(true);
    port->setFlowControl(static_cast<int32_t>(comm::F_OUTX_CTS_FLOW));
    port->setStopBits(2);
    port->setDataBits(7);
    port->setActive(true);

    const LineSettings dcb = fake->snapshot().lineSettings;
    EXPECT_EQ(dcb.flags, comm::F_BINARY | comm::F_PARITY | comm::F_ERROR_CHAR |
                             comm::F_OUTX_CTS_FLOW | comm::F_NULL);
    EXPECT_EQ(dcb.parity, 2);
    EXPECT_EQ(dcb.stopBits, 2);
    EXPECT_EQ(dcb.byteSize, 7);
}

// A setter on a closed port only stores its value, and activation writes the stored rate; once
// open, a changed value is written at once while an unchanged one adds no write.
TEST_F(FakePortTest, SettingsReachTheDeviceOnlyWhileOpen) {
    port->setBaudRate(19200);
    EXPECT_EQ(fake->snapshot().lineSettingsWrites, 0);

    port->setActive(true);
    const int writesAfterOpen = fake->snapshot().lineSettingsWrites;
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 19200u);

    port->setParityType(0); // unchanged: nothing to apply
    EXPECT_EQ(fake->snapshot().lineSettingsWrites, writesAfterOpen);
    port->setEventChar('\n');
    EXPECT_EQ(fake->snapshot().lineSettings.evtChar, '\n');
    port->setBaudRate(4800);
    EXPECT_EQ(fake->snapshot().lineSettings.baudRate, 4800u);
}

// Names are compared as exact strings, so a case-only difference counts as a new port, and an open
// port is closed and opened again under it, ending active.
TEST_F(FakePortTest, CommPortComparesExactlyAndReopensAnOpenPort) {
    port->setCommPort(QStringLiteral("COM7"));
    EXPECT_EQ(port->CommPort(), QStringLiteral("COM7"));
    EXPECT_EQ(fake->snapshot().openCalls, 0) << "a closed port only stores the name";

    port->setActive(true);
    port->setCommPort(QStringLiteral("COM7"));
    EXPECT_EQ(fake->snapshot().openCalls, 1) << "the same name changes nothing";
    EXPECT_EQ(fake->snapshot().closeCalls, 0);

    port->setCommPort(QStringLiteral("Com7")); // differs in case: another name
    const FakeSerialBackend::Snapshot device = fake->snapshot();
    EXPECT_EQ(device.closeCalls, 1);
    EXPECT_EQ(device.openCalls, 2);
    EXPECT_EQ(device.portName, "Com7");
    EXPECT_TRUE(port->Active());
}

struct AutoTimeoutCase {
    uint32_t baud;
    uint32_t delayUs;
};

// Rows sit on both sides of each boundary (299 and 300, 4799 and 4800), the last two show rates
// above 256000 keep 43, and a rate under 110 expects 1100, the same as 9600.
TEST_F(FakePortTest, CharacterDelaysFollowTheBaudRate) {
    const AutoTimeoutCase cases[] = {
        {100, 1100},  {110, 100000}, {299, 100000}, {300, 37000},  {2400, 4500},
        {4799, 4500}, {4800, 2300},  {9600, 1100},  {14400, 760},  {56000, 200},
        {115200, 95}, {128000, 85},  {256000, 43},  {1000000, 43},
    };
    for (const AutoTimeoutCase& c : cases) {
        // Going through rate 1 first makes each row's rate a new value, so no row depends on what
        // the previous row left stored.
        port->setBaudRate(1);
        port->setBaudRate(c.baud);
        EXPECT_EQ(port->RTOCharDelayTime(), c.delayUs) << c.baud << " baud";
        EXPECT_EQ(port->WTOCharDelayTime(), c.delayUs) << c.baud << " baud";
    }

    // With the automatic delays off, a new rate keeps the 43 left by the 1000000 row; switching
    // them back on recomputes from the current 4800, giving 2300.
    port->setXTOAuto(false);
    port->setBaudRate(4800);
    EXPECT_EQ(port->RTOCharDelayTime(), 43u) << "without XTOAuto the delays stay";
    port->setXTOAuto(true);
    EXPECT_EQ(port->RTOCharDelayTime(), 2300u) << "switching it on applies the table";
}

// While closed, the control-line setters are dropped, not stored, so the defaults stay; once open,
// each value is taken and reaches the fake device.
TEST_F(FakePortTest, ControlLinesAreLeftAloneWhileClosed) {
    port->setRTSState(false);
    port->setDTRState(false);
    port->setBREAKState(true);
    EXPECT_TRUE(port->RTSState());
    EXPECT_TRUE(port->DTRState());
    EXPECT_FALSE(port->BREAKState());

    port->setActive(true);
    port->setRTSState(false);
    port->setBREAKState(true);
    EXPECT_FALSE(port->RTSState());
    EXPECT_FALSE(fake->snapshot().rts);
    EXPECT_TRUE(port->BREAKState());
    EXPECT_TRUE(fake->snapshot().breakOn);

    // Deactivation clears both lines, so the properties no longer show the true they held while
    // open.
    port->setActive(false);
    EXPECT_FALSE(port->DTRState()) << "closing drops DTR and RTS first";
    EXPECT_FALSE(port->RTSState());
}

// One row per backend call made to fail, with the place number and exact message the component
// must report for it.
struct FailureCase {
    Op op;
    uint32_t place;
    const char* msg;
};

// Each failing step is reported once, at its own place, with the errno as code and the owner as
// sender, and activation carries on to an active port; timeouts and line settings share place 802
// and differ only in the message.
TEST_F(FakePortTest, ActivationReportsEachFailureAndGoesOn) {
    const FailureCase cases[] = {
        {Op::SetupQueues, 111, "Error setup Queuesize"},
        {Op::GetLineSettings, 801, "Error getting DCB from CommState"},
        {Op::SetTimeouts, 802, "Error setting CommTimeout"},
        {Op::SetLineSettings, 802, "Error setting CommState, 87 indicate that Parms are incorrect"},
        {Op::SetDtr, 601, "Error setting DTR"},
        {Op::SetRts, 501, "Error setting RTS"},
        {Op::SetEventMask, 201, "Error activating CommEventMask"},
    };
    for (const FailureCase& c : cases) {
        reports.clear();
        fake->failOperation(c.op, EACCES);
        port->setActive(true);
        EXPECT_TRUE(port->Active()) << c.msg;
        const auto found = reportsAt(c.place);
        ASSERT_EQ(found.size(), 1u) << c.msg;
        EXPECT_EQ(found[0].code, static_cast<quint32>(EACCES)) << c.msg;
        EXPECT_EQ(found[0].msg, QString::fromLatin1(c.msg));
        EXPECT_EQ(found[0].sender, &owner) << "reports name the owner as sender";
        port->setActive(false);
    }
}

// When the line settings cannot be read, neither they nor the timeouts are written; the timeouts
// stay value-initialised.
TEST_F(FakePortTest, FailedGetCommStateChangesNothing) {
    fake->failOperation(Op::GetLineSettings, EIO);
    port->setActive(true);
    EXPECT_EQ(fake->snapshot().lineSettingsWrites, 0);
    EXPECT_EQ(fake->snapshot().timeouts, CommTimeouts{});
}

// Every failure on the way down is reported at its place, yet in each row the port ends inactive
// with an invalid handle.
TEST_F(FakePortTest, DeactivationReportsEachFailureAndStillCloses) {
    const FailureCase cases[] = {
        {Op::SetEventMask, 101, "Error disabling CommEvents"},
        {Op::Purge, 102, "Error clearing Queues"},
        {Op::ClrDtr, 602, "Error clearing DTR"},
        {Op::ClrRts, 502, "Error clearing RTS"},
        {Op::Close, 103, "Error closing Port"},
    };
    for (const FailureCase& c : cases) {
        port->setActive(true);
        reports.clear();
        fake->failOperation(c.op, EIO, -1);
        port->setActive(false);
        // Cleared before the next row's activation, which also sets the event mask and would
        // otherwise hit the SetEventMask failure.
        fake->clearFailures();
        EXPECT_FALSE(port->Active()) << c.msg;
        EXPECT_EQ(port->ComHandle(), comm::INVALID_HANDLE) << c.msg;
        const auto found = reportsAt(c.place);
        ASSERT_EQ(found.size(), 1u) << c.msg;
        EXPECT_EQ(found[0].code, static_cast<quint32>(EIO)) << c.msg;
        EXPECT_EQ(found[0].msg, QString::fromLatin1(c.msg));
    }
    // Even the last row, whose Close was made to fail, leaves the fake device closed.
    EXPECT_FALSE(fake->snapshot().open);
}

// Rows come in clear-then-set pairs starting from the state activation leaves, RTS and DTR on and
// BREAK off, so every call flips its line; the property takes the asked value although the device
// call failed.
TEST_F(FakePortTest, ControlLineFailuresAreReportedAndTheValueIsTakenAnyway) {
    const FailureCase cases[] = {
        {Op::ClrRts, 502, "Error clearing RTS"},
        {Op::SetRts, 501, "Error setting RTS"},
        {Op::ClrDtr, 602, "Error clearing DTR"},
        {Op::SetDtr, 601, "Error setting DTR"},
        {Op::SetBreak, 701, "Error setting BREAK State"},
        {Op::ClrBreak, 702, "Error clearing BREAK State"},
    };
    port->setActive(true);
    for (const FailureCase& c : cases) {
        reports.clear();
        fake->failOperation(c.op, EPERM);
        switch (c.op) {
        case Op::ClrRts:
        case Op::SetRts:
            // The argument is true only for the set op of the pair, so the ClrRts row asks for
            // false.
            port->setRTSState(c.op == Op::SetRts);
            EXPECT_EQ(port->RTSState(), c.op == Op::SetRts) << c.msg;
            break;
        case Op::ClrDtr:
        case Op::SetDtr:
            port->setDTRState(c.op == Op::SetDtr);
            EXPECT_EQ(port->DTRState(), c.op == Op::SetDtr) << c.msg;
            break;
        default:
            // The default branch covers the two BREAK rows.
            port->setBREAKState(c.op == Op::SetBreak);
            EXPECT_EQ(port->BREAKState(), c.op == Op::SetBreak) << c.msg;
            break;
        }
        const auto found = reportsAt(c.place);
        ASSERT_EQ(found.size(), 1u) << c.msg;
        EXPECT_EQ(found[0].code, static_cast<quint32>(EPERM));
        EXPECT_EQ(found[0].msg, QString::fromLatin1(c.msg));
    }
}

// A failed open ends activation at once: no queue setup, no handle, and LastErrorText holds the
// system text for ENOENT; the second activation opens without clearing the failure, and the fake
// counts one open.
TEST_F(FakePortTest, OpenFailureLeavesThePortClosedAndALaterActivationTriesAgain) {
    fake->failOperation(Op::Open, ENOENT);
    port->setActive(true);
    EXPECT_FALSE(port->Active());
    EXPECT_EQ(port->ComHandle(), comm::INVALID_HANDLE);
    const auto found = reportsAt(112);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, static_cast<quint32>(ENOENT));
    EXPECT_EQ(found[0].msg, QStringLiteral("Error reopening Port"));
    EXPECT_EQ(port->LastErrorText(), QStringLiteral("No such file or directory"));
    EXPECT_EQ(fake->snapshot().setupQueueCalls, 0) << "nothing else happens after a failed open";

    processEventsFor(300); // the worker keeps idling: it never touches the closed port
    EXPECT_EQ(fake->polls(), 0u);

    port->setActive(true);
    EXPECT_TRUE(port->Active());
    EXPECT_EQ(fake->snapshot().openCalls, 1);
}

// Queue sizes go to the open device as soon as they are set; a failed setup is reported at 101 for
// the receive queue and 102 for the transmit queue, both with the same message.
TEST_F(FakePortTest, QueueSizesAreSetAtOnceAndFailuresReported) {
    port->setActive(true);
    port->setRxQueueSize(2048);
    EXPECT_EQ(fake->snapshot().rxQueueSize, 2048u);

    const FailureCase cases[] = {
        {Op::SetupQueues, 101, "Error can not set Quesize"},
        {Op::SetupQueues, 102, "Error can not set Quesize"},
    };
    for (const FailureCase& c : cases) {
        reports.clear();
        fake->failOperation(c.op, ENOMEM);
        if (c.place == 101) {
            port->setRxQueueSize(1024);
        } else {
            port->setTxQueueSize(1024);
        }
        const auto found = reportsAt(c.place);
        ASSERT_EQ(found.size(), 1u) << c.place;
        EXPECT_EQ(found[0].code, static_cast<quint32>(ENOMEM));
        EXPECT_EQ(found[0].msg, QString::fromLatin1(c.msg));
    }
}

// Values above 100 are stored as 100 and warned about at place 100 with the asked value as code,
// hence two reports; opened, the capped limit gives xonLim 4096 x 100 / 100 = 4096.
TEST_F(FakePortTest, FlowLimitsAboveOneHundredPercentAreCappedWithAWarning) {
    port->setXONLimDiv(150);
    port->setXOFFLimDiv(101);
    port->setXONLimDiv(100); // the stored value: nothing to report
    EXPECT_EQ(port->XONLimDiv(), 100);
    EXPECT_EQ(port->XOFFLimDiv(), 100);
    const auto found = reportsAt(100);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].code, 150u);
    EXPECT_EQ(found[0].msg, QStringLiteral("Warning XOnLimDef set to 100"));
    EXPECT_EQ(found[1].code, 101u);
    EXPECT_EQ(found[1].msg, QStringLiteral("Warning XOffLimDef set to 100"));

    port->setActive(true);
    EXPECT_EQ(fake->snapshot().lineSettings.xonLim, 4096);
}

// At the default noise only the two progress messages appear: place 110 when opening and place
// 100, code 0, when closing, the same place the flow-limit warnings use.
TEST_F(FakePortTest, ProgressMessagesMarkOpeningAndClosing) {
    port->setActive(true);
    port->setActive(false);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].place, 110u);
    EXPECT_EQ(reports[0].msg, QStringLiteral("Msg start reactivating Port"));
    EXPECT_EQ(reports[1].place, 100u);
    EXPECT_EQ(reports[1].msg, QStringLiteral("Msg start deactivating Port"));
    EXPECT_EQ(reports[1].code, 0u);
}

struct NoiseCase {
    uint8_t noise;
    bool messages; // level 2
    bool warnings; // level 1
};

// Noise 0 passes only errors, 1 adds warnings, 2 and 255 add messages; the error at place 112 is
// expected in every row.
TEST_F(FakePortTest, ErrorNoiseFiltersByLevel) {
    const NoiseCase cases[] = {
        {0, false, false}, {1, false, true}, {2, true, true}, {255, true, true}};
    for (const NoiseCase& c : cases) {
        reports.clear();
        port->setErrorNoise(c.noise);
        // Putting back 33 before asking for 200 gives each row the same starting limit, so the
        // warning does not depend on what the previous row left.
        port->setXONLimDiv(33);
        port->setXONLimDiv(200);               // warning, place 100
        fake->failOperation(Op::Open, ENOENT); // error, place 112
        // The open fails, so the port stays closed and the next row needs no deactivation.
        port->setActive(true);                 // message, place 110
        EXPECT_EQ(!reportsAt(110).empty(), c.messages) << int(c.noise);
        EXPECT_EQ(!reportsAt(100).empty(), c.warnings) << int(c.noise);
        EXPECT_EQ(reportsAt(112).size(), 1u) << "errors always pass, noise " << int(c.noise);
    }
}

// Destroying an open component whose purge, DTR clear and close all fail produces no report at
// all.
TEST_F(FakePortTest, NothingIsReportedWhileTheComponentIsDestroyed) {
    openPort();
    fake->failOperation(Op::Purge, EIO, -1);
    fake->failOperation(Op::ClrDtr, EIO, -1);
    fake->failOperation(Op::Close, EIO, -1);
    reports.clear();
    port.reset();
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace rovan::test
