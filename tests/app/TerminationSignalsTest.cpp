#include "CTerminationSignals.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each termination signal arrives as a Qt signal on the event loop, and the
// process goes on running (the default action would have ended it).
TEST(TerminationSignalsTest, EachSignalReachesTheEventLoop) {
    CTerminationSignals handler;
    ASSERT_TRUE(handler.IsActive());
    QSignalSpy spy(&handler, &CTerminationSignals::received);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        spy.clear();
        ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(spy.count() == 1 || spy.wait(5000)) << "signal " << number;
        ASSERT_EQ(spy.count(), 1) << "signal " << number;
        EXPECT_EQ(spy.at(0).at(0).toInt(), number);
    }
}

// Once the object is gone the previous dispositions are back.
TEST(TerminationSignalsTest, PreviousHandlersComeBack) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
    {
        CTerminationSignals handler;
        ASSERT_TRUE(handler.IsActive());
        struct sigaction during {};
        ASSERT_EQ(::sigaction(SIGHUP, nullptr, &during), 0);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
