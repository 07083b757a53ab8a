// The library's entry-point state: argument checks, choice of transport,
// and the window it posts to.
#include "CDriver.h"
#include "EntryGuard.h"
#include "PostRecorder.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {
// A transport that records the calls it gets and can post through the sink.
class RecordingTransport : public ITransport {
public:
    // Holds references, not copies: the sink and the log must outlive the transport. In Fixture
    // the log is declared before the driver, so it is destroyed after the driver and its
    // transports.
    RecordingTransport(CNotifySink& sink, std::string& log) : m_sink(sink), m_log(log) {}
    void StartMonitor() override { m_log += "monitor;"; }
    void StopMonitor() override { m_log += "stop;"; }
    // Returns 1 as success, which the entry-point test expects from the open calls.
    int OpenFeature() override {
        m_log += "feature;";
        return 1;
    }
    void CloseFeature() override { m_log += "close feature;"; }
    int OpenReport() override {
        m_log += "report;";
        return 1;
    }
    void CloseReport() override { m_log += "close report;"; }
    int SendFeature(const uint8_t*) override {
        m_log += "send;";
        return 1;
    }
    int WriteOutput(const uint8_t*) override {
        m_log += "write;";
        // Returns 64, the full output report length, so a successful WriteUSB gives 64.
        return 64;
    }
    // Lets a test make a connection post through the sink without a device: with connection
    // message 0x52E the recorder sees "52e 1 0".
    void Arrive() { m_sink.PostConnection(true); }

private:
    CNotifySink& m_sink;
    std::string& m_log;
};

struct Fixture {
    std::string log;
    // Points at the transport made most recently; the driver owns it, so it is only valid until
    // the driver replaces or drops it.
    RecordingTransport* last = nullptr;
    CDriver driver{[this](CNotifySink& sink, const std::string& socket, int vid, int pid) {
        char text[128];
        // Logs the socket and the ids as 4-digit hex, e.g. "new /run/a.sock 1017 9011;". With the
        // environment variable unset the socket is empty, which gives two spaces: "new  1017
        // 9012;".
        std::snprintf(text, sizeof(text), "new %s %04x %04x;", socket.c_str(), vid, pid);
        log += text;
        auto transport = std::make_unique<RecordingTransport>(sink, log);
        last = transport.get();
        return transport;
    }};
};
} // namespace

TEST(DriverTest, TransfersOfTheWrongLengthAreRefused) {
    // Unset so the driver picks no sim socket up from the environment or from an earlier test.
    qunsetenv("GMOUSE_SIM_SOCKET");
    Fixture f;
    f.driver.SetVidPid(0x1017, 0x9011);
    const unsigned char data[64] = {};
    struct Case {
        bool feature;
        const unsigned char* data;
        int length;
        int result;
    };
    // Feature reports must be exactly 8 bytes and output reports exactly 64, and null data is
    // refused; every refusal returns 0. For example a 7-byte feature gives 0, an 8-byte one gives
    // 1.
    const Case cases[] = {{true, data, 8, 1},    {true, data, 7, 0},     {true, data, 64, 0},
                          {true, nullptr, 8, 0}, {false, data, 64, 64},  {false, data, 63, 0},
                          {false, data, 8, 0},   {false, nullptr, 64, 0}};
    for (const Case& c : cases) {
        f.log.clear();
        const int result =
            c.feature ? f.driver.SetFeature(c.data, c.length) : f.driver.WriteUSB(c.data, c.length);
        EXPECT_EQ(result, c.result) << (c.feature ? "feature " : "output ") << c.length;
        // The log is cleared on each pass, so it is empty exactly when the call never reached the
        // transport.
        EXPECT_EQ(f.log.empty(), c.result == 0) << c.length;
    }
}

TEST(DriverTest, AnotherSimSocketReplacesTheTransportAndKeepsWhatWasOpen) {
    PostRecorder recorder;
    qputenv("GMOUSE_SIM_SOCKET", QByteArray("/run/a.sock"));
    Fixture f;
    f.driver.SetVidPid(0x1017, 0x9011);
    f.driver.OpenDevMonitor(&recorder.window, 0x52D, 0x52E);
    f.driver.OpenFeatureDevice();
    f.driver.OpenReportDevice();
    // The transport is made at SetVidPid; each later open is forwarded to it in the order called.
    EXPECT_EQ(f.log, "new /run/a.sock 1017 9011;monitor;feature;report;");

    f.log.clear();
    f.driver.SetVidPid(0x1017, 0x9011);
    EXPECT_EQ(f.log, "") << "same ids and socket keep the transport";

    qputenv("GMOUSE_SIM_SOCKET", QByteArray("/run/b.sock"));
    // A new socket makes a new transport, and the monitor, feature and report devices that were
    // open are opened again on it.
    f.driver.SetVidPid(0x1017, 0x9011);
    EXPECT_EQ(f.log, "new /run/b.sock 1017 9011;monitor;feature;report;");

    f.log.clear();
    qunsetenv("GMOUSE_SIM_SOCKET");
    f.driver.CloseFeatureDevice();
    f.driver.SetVidPid(0x1017, 0x9012);
    // Only what was still open is reopened: the feature device was closed, so the new transport
    // logs monitor and report but no feature.
    EXPECT_EQ(f.log, "close feature;new  1017 9012;monitor;report;");
}

TEST(DriverTest, NothingIsPostedAfterTheMonitorIsClosed) {
    qunsetenv("GMOUSE_SIM_SOCKET");
    PostRecorder recorder;
    Fixture f;
    f.driver.SetVidPid(0x1017, 0x9011);
    f.driver.OpenDevMonitor(&recorder.window, 0x52D, 0x52E);
    f.last->Arrive();
    f.driver.CloseDevMonitor();
    f.last->Arrive();
    // Only the first arrival is posted; after CloseDevMonitor the second Arrive reaches the sink
    // but produces nothing.
    EXPECT_EQ(recorder.Posts(), std::vector<std::string>{"52e 1 0"});
}

// No exception crosses an entry point: a transport that cannot be made (here
// it runs out of memory) fails the call with the entry point's failure value
// 0, and the library goes on working once the transport can be made.
TEST(DriverTest, AnExceptionInsideBecomesTheEntryPointsFailureValue) {
    qunsetenv("GMOUSE_SIM_SOCKET");
    bool fail = true;
    std::string log;
    CDriver driver{[&](CNotifySink& sink, const std::string&, int, int) {
        if (fail) {
            // Every entry point that makes a transport fails while this is set.
            throw std::bad_alloc();
        }
        return std::unique_ptr<ITransport>(std::make_unique<RecordingTransport>(sink, log));
    }};
    const unsigned char data[64] = {};
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"Set_VIDPID", [&] { return driver.SetVidPid(0x1017, 0x9011); }},
        {"Open_DevMonitor", [&] { return driver.OpenDevMonitor(nullptr, 0x52D, 0x52E); }},
        {"Open_FeatureDevice", [&] { return driver.OpenFeatureDevice(); }},
        {"Open_ReportDevice", [&] { return driver.OpenReportDevice(); }},
    };
    for (const Case& c : cases) {
        // The guard turns the bad_alloc into the given failure value 0 for each entry point.
        EXPECT_EQ(EntryGuard::Call(c.name, 0, c.call), 0) << c.name;
    }
    fail = false;
    for (const Case& c : cases) {
        // Once the factory works, each of the same calls succeeds with 1, including OpenDevMonitor
        // with a null window.
        EXPECT_EQ(EntryGuard::Call(c.name, 0, c.call), 1) << c.name;
    }
    EXPECT_EQ(EntryGuard::Call("WriteUSB", 0, [&] { return driver.WriteUSB(data, 64); }), 64);
}
