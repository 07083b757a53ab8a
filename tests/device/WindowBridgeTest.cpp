// The window handle given to the HID library: posts from the library's
// threads arrive on the window's thread, in order, and never reach a
// destroyed window.
#include "CHidWindowBridge.h"
#include "CMessageTarget.h"

#include <QObject>
#include <QThread>
#include <QVector>
#include <QtCore/qtestsupport_core.h>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
class Recorder : public QObject, public CMessageTarget {
public:
    bool event(QEvent* e) override { return DispatchEvent(e) || QObject::event(e); }
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override {
        values.append(wParam);
        wrongThread += QThread::currentThread() != thread() ? 1 : 0;
        lastMessage = message;
        lastLParam = lParam;
        return 0;
    }
    QVector<quintptr> values;
    int wrongThread = 0;
    quint32 lastMessage = 0;
    qintptr lastLParam = 0;
};
} // namespace

TEST(WindowBridgeTest, PostsFromAnotherThreadArriveInOrderOnTheWindowThread) {
    Recorder window;
    CHidWindowBridge bridge(&window);
    HidWindow* handle = bridge.Window();
    ASSERT_EQ(handle->size, sizeof(HidWindow));
    constexpr int kCount = 2000;
    std::thread library([handle] {
        for (int i = 0; i < kCount; ++i) {
            handle->post(handle->context, 0x52D, static_cast<uintptr_t>(i), 0x0003);
        }
    });
    library.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.values.size() == kCount; }, 10000));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(window.values[i], static_cast<quintptr>(i));
    }
    EXPECT_EQ(window.wrongThread, 0);
    EXPECT_EQ(window.lastMessage, 0x52Du);
    EXPECT_EQ(window.lastLParam, 3);
}

TEST(WindowBridgeTest, PostsRacingTheWindowsDestructionAreDropped) {
    // The library keeps posting while the window goes away; AddressSanitizer
    // reports any post that reaches the freed object.
    for (int round = 0; round < 20; ++round) {
        auto* window = new Recorder;
        CHidWindowBridge bridge(window);
        HidWindow* handle = bridge.Window();
        std::atomic<bool> stop{false};
        std::atomic<int> posted{0};
        std::thread library([&] {
            while (!stop) {
                handle->post(handle->context, 0x52E, 1, 0);
                ++posted;
            }
        });
        const bool postedBefore = QTest::qWaitFor([&] { return posted > 50; }, 5000);
        delete window;
        const int afterDelete = posted;
        // The library goes on posting to the dead window for a while.
        const bool postedAfter = QTest::qWaitFor([&] { return posted > afterDelete + 50; }, 5000);
        stop = true;
        library.join();
        QCoreApplication::processEvents();
        ASSERT_TRUE(postedBefore && postedAfter);
    }
}

TEST(WindowBridgeTest, DetachStopsForwarding) {
    Recorder window;
    CHidWindowBridge bridge(&window);
    HidWindow* handle = bridge.Window();
    handle->post(handle->context, 0x52E, 1, 0);
    bridge.Detach();
    handle->post(handle->context, 0x52E, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.values, QVector<quintptr>{1});
}
