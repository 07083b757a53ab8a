/*
 * Tests message delivery to a CMessageTarget through Qt events. SendMessage calls the handler at
 * once and returns its result. PostMessage queues messages in order for the target's event loop,
 * even from another thread. An exception thrown by a handler stays inside event dispatch.
 */
#include "CMessageEvent.h"
#include "CMessageTarget.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Received {
    quint32 message;
    quintptr wParam;
    qintptr lParam;
    Qt::HANDLE thread;
};

// Records each message with the thread that handled it and returns wParam plus lParam, so a test
// can check both delivery and the value passed back; throwOnNext makes exactly one call throw.
class Recorder : public QObject, public CMessageTarget {
public:
    std::vector<Received> received;
    bool throwOnNext = false;

    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override {
        if (throwOnNext) {
            throwOnNext = false;
            throw std::runtime_error("handler failed");
        }
        received.push_back({message, wParam, lParam, QThread::currentThreadId()});
        return static_cast<qintptr>(wParam) + lParam;
    }
    bool event(QEvent* e) override { return DispatchEvent(e) || QObject::event(e); }
};

// Runs the event loop until done() holds or five seconds pass, so a lost message fails the next
// assertion instead of hanging the test.
void PumpUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(MessageEventTest, SendIsImmediateAndReturnsTheResult) {
    Recorder r;
    EXPECT_EQ(gm::SendMessage(&r, gm::WM_COMMAND, gm::CMD_SHOW_WINDOW, 5), 6006);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].message, gm::WM_COMMAND);
    EXPECT_EQ(gm::SendMessage(nullptr, 1), 0);
}

TEST(MessageEventTest, PostsFromAnotherThreadArriveInOrderOnTheTargetsThread) {
    Recorder r;
    QThread* poster = QThread::create([&r] {
        for (quintptr i = 0; i < 50; ++i) {
            gm::PostMessage(&r, gm::MSG_DEVICE_NOTIFY, i, -static_cast<qintptr>(i));
        }
    });
    poster->start();
    // Waiting for the thread first means all 50 posts are queued before the check that none has
    // been handled yet.
    poster->wait();
    delete poster;
    EXPECT_TRUE(r.received.empty()) << "posted messages must wait for the event loop";
    PumpUntil([&] { return r.received.size() == 50; });
    ASSERT_EQ(r.received.size(), 50u);
    for (quintptr i = 0; i < 50; ++i) {
        EXPECT_EQ(r.received[i].wParam, i);
        EXPECT_EQ(r.received[i].lParam, -static_cast<qintptr>(i));
        EXPECT_EQ(r.received[i].thread, QThread::currentThreadId());
    }
}

TEST(MessageEventTest, AThrowingHandlerDoesNotEscapeTheEventLoop) {
    Recorder r;
    r.throwOnNext = true;
    // The first post throws and is not recorded; the second must still arrive, with wParam 2.
    gm::PostMessage(&r, 0x462, 1, 0);
    gm::PostMessage(&r, 0x462, 2, 0);
    PumpUntil([&] { return r.received.size() == 1; });
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].wParam, 2u);
}

} // namespace
