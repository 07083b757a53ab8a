// The whole device link on this machine: the real libhiddriver.so, bound
// through CHidLibrary, talking to a running gmouse-sim.
#include "CCommandSender.h"
#include "CHidLibrary.h"
#include "CHidWindowBridge.h"
#include "CMessageTarget.h"
#include "CNotificationDispatcher.h"
#include "CThreadSleeper.h"
#include "DeviceCommands.h"
#include "Messages.h"
#include "SimHarness.h"

#include <QJsonArray>
#include <QObject>
#include <QThread>
#include <QVector>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// One delivered message, with the thread it ran on, so a test can check delivery on the window's
// thread.
struct Received {
    quint32 message;
    quintptr wParam;
    qintptr lParam;
    QThread* thread;
};

// Stands in for the main window: records every message and the thread it
// was delivered on.
class MessageRecorder : public QObject, public CMessageTarget {
public:
    // DispatchEvent takes the events the bridge posts. Anything it does not take goes on to
    // QObject::event, so the object's own events still work.
    bool event(QEvent* e) override { return DispatchEvent(e) || QObject::event(e); }
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override {
        received.append({message, wParam, lParam, QThread::currentThread()});
        return 0;
    }
    // Matches on message and wParam only, so arrivals (1) and removals (0) are counted apart and
    // lParam is ignored.
    int Count(quint32 message, quintptr wParam) const {
        int n = 0;
        for (const Received& r : received) {
            n += r.message == message && r.wParam == wParam ? 1 : 0;
        }
        return n;
    }
    QVector<Received> received;
};

// Records each handler call as a short text, so a case can compare the exact list of calls that
// one Dispatch made.
class RecordingHandler : public INotificationHandler {
public:
    void OnConnected() override { calls << QStringLiteral("connected"); }
    void OnRemoved() override { calls << QStringLiteral("removed"); }
    void OnDpiLevel(int level) override { calls << QStringLiteral("dpi %1").arg(level); }
    void OnProfileSwitch(ProfileSwitchKind kind) override {
        calls << QStringLiteral("profile %1").arg(static_cast<int>(kind));
    }
    void OnLaunchKey(int key) override { calls << QStringLiteral("launch %1").arg(key); }
    void OnHorizontalWheel(int direction) override {
        calls << QStringLiteral("wheel %1").arg(direction);
    }
    QStringList calls;
};

// Byte i is seed + 7i modulo 256. Because 7 and 256 share no factor, the 128 bytes all differ, so
// a swapped half or a shifted block cannot match by chance.
Payload128 Pattern(uint8_t seed) {
    Payload128 payload{};
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return payload;
}

// Lower-case hex of all 128 bytes (256 characters), which is compared directly with the hex
// strings in the sim's dump.
QString Hex(const Payload128& payload) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(payload.data()), payload.size()).toHex());
}

// The members are built in order, so the bridge gets an existing window and the sender gets the
// library as its link and the thread sleeper for its pauses. They are destroyed in reverse order.
class DeviceLinkEndToEnd : public ::testing::Test {
protected:
    // The socket must be in the environment before Bind, because the library reaches the sim
    // through it.
    void SetUp() override { qputenv("GMOUSE_SIM_SOCKET", sim.SocketPath().toLocal8Bit()); }
    void TearDown() override {
        // The library's monitor goes before the window it posts to.
        library.Unbind();
        qunsetenv("GMOUSE_SIM_SOCKET");
    }
    // Binds the driver from the build folder and opens the device with the bridge's window as the
    // target for connection and notification messages.
    void Open() {
        ASSERT_TRUE(library.Bind(QStringLiteral(GMOUSE_BIN_DIR "libhiddriver.so")));
        library.OpenDevice(bridge.Window());
    }
    // wParam 1 waits for arrivals and 0 for removals. count lets a test wait for a second arrival,
    // with up to 10 s to wait.
    bool WaitForConnection(quintptr wParam, int count = 1) {
        return QTest::qWaitFor(
            [&] { return window.Count(gm::MSG_DEVICE_CONNECTION, wParam) >= count; }, 10000);
    }
    // number is 1-based; the profiles array in the dump starts at profile 1.
    QJsonObject Profile(const QJsonObject& dump, int number) {
        return dump.value(u"profiles"_s).toArray().at(number - 1).toObject();
    }

    SimHarness sim;
    MessageRecorder window;
    CHidWindowBridge bridge{&window};
    CHidLibrary library;
    CThreadSleeper sleeper;
    CCommandSender sender{library, sleeper};
};
} // namespace

// The connection message must run on the window's own thread, even though the library's monitor
// posts it from elsewhere.
TEST_F(DeviceLinkEndToEnd, ConnectArrivesOnTheWindowThreadAndCommandsAreDecoded) {
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    Open();
    ASSERT_TRUE(WaitForConnection(1));
    EXPECT_EQ(window.received.first().thread, window.thread());
    EXPECT_EQ(window.received.first().message, gm::MSG_DEVICE_CONNECTION);

    // SendCommand returns 1 for each delivered feature report.
    EXPECT_EQ(sender.SendCommand(DeviceCommands::UploadStart()), 1);
    EXPECT_EQ(
        sender.SendCommand(DeviceCommands::ReportRate(DeviceCommands::ProfileWireNumber(0), 1)), 1);
    EXPECT_EQ(sender.SendCommand(DeviceCommands::DpiLevel(DeviceCommands::ProfileWireNumber(1), 3)),
              1);
    EXPECT_EQ(sender.SendCommand(DeviceCommands::ActivateProfile(2)), 1);

    const QJsonObject dump = sim.Dump();
    EXPECT_EQ(dump.value(u"errors"_s).toInt(), 0);
    EXPECT_EQ(dump.value(u"uploads"_s).toInt(), 1);
    EXPECT_EQ(dump.value(u"drivers"_s).toInt(), 1);
    // Rate setting 1 is an interval of 4 ms, sent for wire number 1, which is profile 1.
    EXPECT_EQ(Profile(dump, 1).value(u"interval"_s).toInt(), 4);
    EXPECT_EQ(Profile(dump, 2).value(u"dpiLevel"_s).toInt(), 3);
    EXPECT_EQ(dump.value(u"activeProfile"_s).toInt(), 2);
    // Log entry 1 is the second transfer, the rate command: 0x03 + 0x01 + 0x04 = 0x08, so the
    // checksum is 0xF7.
    EXPECT_EQ(dump.value(u"log"_s).toArray().at(1).toObject().value(u"hex"_s).toString(),
              QStringLiteral("03010400000000f7"));
}

// Each block command names where the next payload goes. Wire 2 is profile 2's button map, macro
// slot (1, 3) is wire 20, and wire 5 is profile 5's config. SendPayload returns 64 only when both
// halves were written.
TEST_F(DeviceLinkEndToEnd, PayloadsLandAsTheirBlocks) {
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    Open();
    ASSERT_TRUE(WaitForConnection(1));

    const Payload128 buttons = Pattern(3);
    const Payload128 macro = Pattern(9);
    Payload128 config = Pattern(5);
    // A config whose second half is zero still arrives as all 128 bytes, zeros included.
    std::fill(config.begin() + 64, config.end(), 0);

    sender.SendCommand(DeviceCommands::ButtonMap(DeviceCommands::ProfileWireNumber(1)));
    EXPECT_EQ(sender.SendPayload(buttons), 64);
    sender.SendCommand(DeviceCommands::MacroBlock(DeviceCommands::MacroSlotWireNumber(1, 3)));
    EXPECT_EQ(sender.SendPayload(macro), 64);
    sender.SendCommand(DeviceCommands::ConfigBlock(DeviceCommands::ProfileWireNumber(4)));
    EXPECT_EQ(sender.SendPayload(config), 64);

    const QJsonObject dump = sim.Dump();
    EXPECT_EQ(dump.value(u"errors"_s).toInt(), 0);
    EXPECT_EQ(Profile(dump, 2).value(u"buttonMap"_s).toString(), Hex(buttons));
    EXPECT_EQ(dump.value(u"macros"_s).toObject().value(u"20"_s).toString(), Hex(macro));
    EXPECT_EQ(Profile(dump, 5).value(u"config"_s).toString(), Hex(config));
}

TEST_F(DeviceLinkEndToEnd, BadChecksumIsCountedByTheMouse) {
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    Open();
    ASSERT_TRUE(WaitForConnection(1));

    // Adding 1 to byte 7 leaves the command bytes intact but breaks the checksum.
    CommandReport corrupted = DeviceCommands::ReportRate(1, 0);
    corrupted[7] = static_cast<uint8_t>(corrupted[7] + 1);
    EXPECT_EQ(library.SetFeature(corrupted), 1) << "the report itself was delivered";

    const QJsonObject dump = sim.Dump();
    EXPECT_EQ(dump.value(u"errors"_s).toInt(), 1);
    // The mouse counts the error and leaves the interval unset.
    EXPECT_TRUE(Profile(dump, 1).value(u"interval"_s).isNull());
    const QJsonObject last = dump.value(u"log"_s).toArray().last().toObject();
    EXPECT_FALSE(last.value(u"ok"_s).toBool());
    EXPECT_EQ(last.value(u"error"_s).toString(), QStringLiteral("bad checksum"));
}

TEST_F(DeviceLinkEndToEnd, NotificationsReachTheHandlers) {
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    Open();
    ASSERT_TRUE(WaitForConnection(1));

    struct Case {
        QStringList command;
        quintptr wParam;
        qintptr lParam;
        QString call;
    };
    // Each sim command yields one notify message with these words. For example, dpi 2 arrives as
    // lParam 3 and is handed on as level 2, while dpi 8 arrives as lParam 9 and is handed on as
    // level 0.
    const QVector<Case> cases = {
        {{u"dpi"_s, u"2"_s}, 0x0701, 3, u"dpi 2"_s},
        {{u"dpi"_s, u"8"_s}, 0x0701, 9, u"dpi 0"_s},
        {{u"next"_s}, 0x0801, 2, u"profile 0"_s},
        {{u"prev"_s}, 0x0802, 1, u"profile 1"_s},
        {{u"cycle"_s}, 0x0803, 2, u"profile 2"_s},
        {{u"launch"_s, u"5"_s}, 0x000A, 5, u"launch 5"_s},
        {{u"tilt"_s, u"left"_s}, 0x1000, 0x00FF, u"wheel -1"_s},
        {{u"tilt"_s, u"right"_s}, 0x1000, 0x0001, u"wheel 1"_s},
        {{u"notify"_s, u"0x7F000002"_s}, 0x7F00, 0x0002, u"removed"_s},
    };
    RecordingHandler handler;
    CNotificationDispatcher dispatcher(handler);
    for (const Case& c : cases) {
        // The wait is for a message beyond those already received, so the case reads its own
        // message and not an earlier one.
        const qsizetype before = window.received.size();
        ASSERT_TRUE(sim.Command(c.command)) << qPrintable(sim.ErrorString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.received.size() > before; }, 10000))
            << qPrintable(c.command.join(u' '));
        const Received r = window.received.last();
        EXPECT_EQ(r.message, gm::MSG_DEVICE_NOTIFY);
        EXPECT_EQ(r.wParam, c.wParam) << qPrintable(c.command.join(u' '));
        EXPECT_EQ(r.lParam, c.lParam) << qPrintable(c.command.join(u' '));
        EXPECT_EQ(r.thread, window.thread());
        // The calls are cleared before Dispatch, so the comparison sees only this message's calls.
        handler.calls.clear();
        dispatcher.Dispatch(r.message, r.wParam, r.lParam);
        EXPECT_EQ(handler.calls, QStringList{c.call}) << qPrintable(c.command.join(u' '));
    }
}

TEST_F(DeviceLinkEndToEnd, UnplugPostsRemovalAndCallsFailHarmlessly) {
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    Open();
    ASSERT_TRUE(WaitForConnection(1));

    ASSERT_TRUE(sim.Command({u"unplug"_s}));
    // After the unplug, a removal message (wParam 0) must arrive before the transfers below are
    // tried.
    ASSERT_TRUE(WaitForConnection(0));
    library.CloseFeatureDevice();
    EXPECT_EQ(sender.SendCommand(DeviceCommands::UploadStart()), 0);
    EXPECT_EQ(sender.SendPayload(Pattern(1)), 0);
    EXPECT_FALSE(sim.Command({u"dpi"_s, u"1"_s})) << "an unplugged mouse sends nothing";

    QJsonObject dump = sim.Dump();
    EXPECT_FALSE(dump.value(u"plugged"_s).toBool());
    EXPECT_EQ(dump.value(u"reports"_s).toInt(), 0);
    // Both the command and the payload reports reached the sim while it was unplugged, and it
    // dropped them without counting them as reports.
    EXPECT_EQ(dump.value(u"dropped"_s).toInt(), 2)
        << "the output reports reached the sim unplugged";

    // Plugged in again: the program opens the device again (as on every
    // arrival), which posts no second arrival, and transfers work again.
    ASSERT_TRUE(sim.Command({u"plug"_s}));
    // The second arrival is counted, and the check further down shows that reopening posted no
    // third one.
    ASSERT_TRUE(WaitForConnection(1, 2));
    library.OpenDevice(bridge.Window());
    EXPECT_EQ(sender.SendCommand(DeviceCommands::UploadStart()), 1);
    ASSERT_TRUE(sim.Command({u"launch"_s, u"3"_s}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.Count(gm::MSG_DEVICE_NOTIFY, 0x000A) == 1; }, 10000));
    EXPECT_EQ(window.Count(gm::MSG_DEVICE_CONNECTION, 1), 2);
    dump = sim.Dump();
    // Only the upload start after the replug counts, because the one sent while unplugged failed.
    EXPECT_EQ(dump.value(u"uploads"_s).toInt(), 1);
}

TEST_F(DeviceLinkEndToEnd, SimStartedLaterIsFoundAndItsEndIsARemoval) {
    Open();
    CommandReport command = DeviceCommands::UploadStart();
    // With no sim yet, the transfer fails with 0 instead of blocking.
    EXPECT_EQ(library.SetFeature(command), 0) << "no sim yet";

    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    ASSERT_TRUE(WaitForConnection(1));
    // After the arrival the device is opened again, as the program does on each arrival, before
    // transfers succeed.
    library.OpenDevice(bridge.Window());
    EXPECT_EQ(library.SetFeature(command), 1);
    EXPECT_EQ(sim.Dump().value(u"uploads"_s).toInt(), 1);

    sim.Stop();
    ASSERT_TRUE(WaitForConnection(0));
    EXPECT_EQ(library.SetFeature(command), 0);
    // Stopping the sim counts as a removal, and it posts no new arrival.
    EXPECT_EQ(window.Count(gm::MSG_DEVICE_CONNECTION, 1), 1);
}

TEST_F(DeviceLinkEndToEnd, StartedUnpluggedPostsNothingUntilPlugged) {
    ASSERT_TRUE(sim.Start(false)) << qPrintable(sim.ErrorString());
    Open();
    EXPECT_EQ(library.SetFeature(DeviceCommands::UploadStart()), 0);
    ASSERT_TRUE(sim.Command({u"plug"_s}));
    ASSERT_TRUE(WaitForConnection(1));
    // The single message is the arrival, so nothing was posted while the sim was unplugged.
    EXPECT_EQ(window.received.size(), 1) << "no removal before the arrival";
}

TEST_F(DeviceLinkEndToEnd, DestroyedWindowGetsNoMoreMessages) {
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    // Created with new so it can be deleted while the library still posts to otherBridge, which
    // outlives it.
    auto* target = new MessageRecorder;
    CHidWindowBridge otherBridge(target);
    ASSERT_TRUE(library.Bind(QStringLiteral(GMOUSE_BIN_DIR "libhiddriver.so")));
    library.OpenDevice(otherBridge.Window());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return target->Count(gm::MSG_DEVICE_CONNECTION, 1) == 1; }, 10000));
    // The library keeps posting to otherBridge's window after this.
    delete target;
    // Messages for the dead window are dropped by the bridge, not delivered
    // to freed memory (AddressSanitizer would report that).
    ASSERT_TRUE(sim.Command({u"tilt"_s, u"left"_s}));
    ASSERT_TRUE(sim.Command({u"unplug"_s}));
    // The sim answers a transfer after its earlier events on the same
    // connection: once this returns, the library has seen the unplug.
    EXPECT_EQ(library.SetFeature(DeviceCommands::UploadStart()), 0);
    // Reopen on the live window: it sees the state from now on.
    library.CloseMonitor();
    // Messages posted to the deleted window must not reach this one. Only the arrival after the
    // plug below may arrive, which the final count of 1 checks.
    library.OpenDevice(bridge.Window());
    ASSERT_TRUE(sim.Command({u"plug"_s}));
    ASSERT_TRUE(WaitForConnection(1));
    EXPECT_EQ(window.received.size(), 1);
}
