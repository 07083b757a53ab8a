// Arrival and removal: the watcher turns udev events into the connection
// message, driven here by a scripted event source on the watcher's thread.
#include "CDeviceWatcher.h"
#include "CUdevEventSource.h"
#include "PostRecorder.h"

#include <atomic>
#include <deque>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <thread>

namespace {
// These are the only ids the watcher is told to treat as the mouse.
constexpr int VID = 0x1017;
constexpr int PID = 0x9011;

// Only Add carries ids; Remove uses 0,0 because the cases match removals by node path alone.
DeviceEvent Add(const std::string& node, int vid = VID, int pid = PID) {
    return DeviceEvent{DeviceEvent::Action::Add, node, vid, pid};
}
DeviceEvent Remove(const std::string& node) {
    return DeviceEvent{DeviceEvent::Action::Remove, node, 0, 0};
}

// Hands out the scripted events; Drained() tells when the watcher has
// handled all of them (it asked for the next one after the last).
class ScriptedSource : public IDeviceEventSource {
public:
    ScriptedSource(std::vector<DeviceEvent> present, std::deque<DeviceEvent> events)
        : m_present(std::move(present)), m_events(std::move(events)) {}

    // Enumerate reports the devices already present when watching starts, before the first Wait.
    std::vector<DeviceEvent> Enumerate() override { return m_present; }
    // Each call records whether the queue is already empty, which means the watcher has finished
    // every earlier event, and wakes WaitDrained.
    bool Wait(DeviceEvent& event, int wakeFd) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++waits;
        m_idle = m_events.empty();
        m_changed.notify_all();
        if (m_events.empty()) {
            // Nothing more will come: block until the watcher is stopped.
            lock.unlock();
            // This blocks with no timeout, so Stop must make wakeFd readable or the watcher's
            // thread never ends. Returning false tells the watcher there is no event.
            pollfd fd{wakeFd, POLLIN, 0};
            poll(&fd, 1, -1);
            return false;
        }
        event = m_events.front();
        m_events.pop_front();
        return true;
    }
    // This gives up after 5 s, so a watcher that never drains fails the test instead of hanging
    // it.
    bool WaitDrained() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_idle; });
    }

    // The counter is atomic because the watcher's thread increments it while the test thread reads
    // it.
    std::atomic<int> waits{0};

private:
    std::vector<DeviceEvent> m_present;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<DeviceEvent> m_events;
    // It starts false so WaitDrained cannot succeed before the watcher's first Wait.
    bool m_idle = false;
};
} // namespace

TEST(DeviceWatcherTest, UdevEventsBecomeConnectionMessages) {
    const std::string connected = "52e 1 0";
    const std::string removed = "52e 0 0";
    struct Case {
        const char* name;
        std::vector<DeviceEvent> present;
        std::deque<DeviceEvent> events;
        std::vector<std::string> posts;
    };
    // The cases show that several nodes of one mouse post "connected" once and "removed" only when
    // the last node goes, that removal of a node never added posts nothing, and that nodes with
    // other ids are ignored.
    const std::vector<Case> cases = {
        {"present when watching starts", {Add("/hidraw0")}, {}, {connected}},
        {"add then remove", {}, {Add("/hidraw0"), Remove("/hidraw0")}, {connected, removed}},
        {"other ids are not the mouse",
         {Add("/hidraw1", 0x046D, 0xC077)},
         {Add("/hidraw2", VID, 0x9012), Remove("/hidraw1")},
         {}},
        {"removal of an unknown node", {}, {Remove("/hidraw5")}, {}},
        {"several nodes of one mouse count once",
         {},
         {Add("/hidraw0"), Add("/hidraw1"), Remove("/hidraw0")},
         {connected}},
        {"last node gone",
         {Add("/hidraw0"), Add("/hidraw1")},
         {Remove("/hidraw0"), Remove("/hidraw1")},
         {connected, removed}},
        {"present node reported again by the monitor",
         {Add("/hidraw0")},
         {Add("/hidraw0")},
         {connected}},
        {"unplug and plug again",
         {Add("/hidraw0")},
         {Remove("/hidraw0"), Add("/hidraw3")},
         {connected, removed, connected}},
    };
    for (const Case& c : cases) {
        PostRecorder recorder;
        CNotifySink sink;
        // The posts recorded below, such as "52e 1 0", are the second message number here followed
        // by wParam and lParam.
        sink.Set(&recorder.window, 0x52D, 0x52E);
        CDeviceWatcher watcher(sink, VID, PID);
        auto source = std::make_unique<ScriptedSource>(c.present, c.events);
        // A raw pointer is kept because ownership moves to the watcher on the next line.
        ScriptedSource* script = source.get();
        watcher.Start(std::move(source));
        ASSERT_TRUE(script->WaitDrained()) << c.name;
        // The watcher is expected to report present exactly when the last post was "connected".
        EXPECT_EQ(watcher.IsPresent(), !c.posts.empty() && c.posts.back() == connected) << c.name;
        // Stopping before reading the posts ensures none can arrive after the comparison.
        watcher.Stop();
        EXPECT_EQ(recorder.Posts(), c.posts) << c.name;
    }
}

// The sink is cleared before Start, so even a mouse present at enumeration must produce no post.
TEST(DeviceWatcherTest, NothingIsPostedAfterTheSinkIsCleared) {
    PostRecorder recorder;
    CNotifySink sink;
    sink.Set(&recorder.window, 0x52D, 0x52E);
    sink.Clear();
    CDeviceWatcher watcher(sink, VID, PID);
    auto source = std::make_unique<ScriptedSource>(std::vector<DeviceEvent>{Add("/hidraw0")},
                                                   std::deque<DeviceEvent>{});
    ScriptedSource* script = source.get();
    watcher.Start(std::move(source));
    ASSERT_TRUE(script->WaitDrained());
    watcher.Stop();
    EXPECT_TRUE(recorder.Posts().empty());
}

// The text is three colon-separated hex fields; a two-field string, a vendor field above 16 bits,
// non-hex text and null must all be rejected. The ids are checked only when parsing succeeds.
TEST(DeviceWatcherTest, ParsesTheHidIdProperty) {
    struct Case {
        const char* text;
        bool ok;
        int vid;
        int pid;
    };
    const Case cases[] = {
        {"0003:00001017:00009011", true, 0x1017, 0x9011},
        {"0005:0000046D:0000B023", true, 0x046D, 0xB023},
        {"0003:00001017", false, 0, 0},
        {"garbage", false, 0, 0},
        {"0003:00011017:00009011", false, 0, 0},
        {nullptr, false, 0, 0},
    };
    for (const Case& c : cases) {
        int vid = 0;
        int pid = 0;
        EXPECT_EQ(CUdevEventSource::ParseHidId(c.text, vid, pid), c.ok)
            << (c.text ? c.text : "null");
        if (c.ok) {
            EXPECT_EQ(vid, c.vid);
            EXPECT_EQ(pid, c.pid);
        }
    }
}

// Idle, the watcher blocks on its source until it is stopped: it asks for the
// next event once, not in time slices.
TEST(DeviceWatcherTest, WaitsWithoutWakingUntilStopped) {
    // No sink target is set here, and with nothing present and nothing queued the first Wait is
    // the one that drains.
    CNotifySink sink;
    CDeviceWatcher watcher(sink, VID, PID);
    auto source =
        std::make_unique<ScriptedSource>(std::vector<DeviceEvent>{}, std::deque<DeviceEvent>{});
    ScriptedSource* script = source.get();
    watcher.Start(std::move(source));
    ASSERT_TRUE(script->WaitDrained());
    // Long enough for several of the old 100 ms slices.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    // After the pause, a single Wait shows the watcher stayed blocked instead of calling again.
    EXPECT_EQ(script->waits.load(), 1);
    watcher.Stop();
    // Stop must end the blocked Wait, and afterwards IsRunning must be false.
    EXPECT_FALSE(watcher.IsRunning());
}

// A source that throws ends the watcher's thread quietly instead of the
// process; the watcher can be stopped and started again.
TEST(DeviceWatcherTest, ThrowingSourceEndsOnlyTheThread) {
    // This source throws from Enumerate or from Wait, chosen by the constructor flag.
    class ThrowingSource : public IDeviceEventSource {
    public:
        explicit ThrowingSource(bool inEnumerate) : m_inEnumerate(inEnumerate) {}
        std::vector<DeviceEvent> Enumerate() override {
            if (m_inEnumerate) {
                throw std::bad_alloc();
            }
            return {};
        }
        bool Wait(DeviceEvent&, int) override { throw std::runtime_error("udev went away"); }

    private:
        bool m_inEnumerate;
    };
    // Both throw points are tried. Each time, the same watcher is then restarted with a scripted
    // source and must post exactly one "connected".
    for (bool inEnumerate : {true, false}) {
        PostRecorder recorder;
        CNotifySink sink;
        sink.Set(&recorder.window, 0x52D, 0x52E);
        CDeviceWatcher watcher(sink, VID, PID);
        watcher.Start(std::make_unique<ThrowingSource>(inEnumerate));
        // Stop must still return when the thread has already ended because of the throw.
        watcher.Stop();
        EXPECT_TRUE(recorder.Posts().empty()) << inEnumerate;
        auto source = std::make_unique<ScriptedSource>(std::vector<DeviceEvent>{Add("/hidraw0")},
                                                       std::deque<DeviceEvent>{});
        ScriptedSource* script = source.get();
        watcher.Start(std::move(source));
        ASSERT_TRUE(script->WaitDrained());
        watcher.Stop();
        EXPECT_EQ(recorder.Posts(), std::vector<std::string>{"52e 1 0"}) << inEnumerate;
    }
}
