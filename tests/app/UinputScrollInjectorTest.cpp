// Wheel steps through the kernel's uinput: a device path that cannot be
// opened is a missing permission; where /dev/uinput can be opened a step is
// delivered.
#include "CUinputScrollInjector.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(UinputScrollInjectorTest, ADeviceThatCannotBeOpenedIsAMissingPermission) {
    CUinputScrollInjector injector(QByteArrayLiteral("/nonexistent/uinput"));
    for (int direction : {+1, -1}) {
        EXPECT_EQ(injector.Step(direction), IScrollInjector::Result::NoPermission);
    }
    EXPECT_STRNE(injector.Reason(), "");
}

TEST(UinputScrollInjectorTest, StepsAreDeliveredThroughDevUinput) {
    const int probe = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
    if (probe < 0) {
        GTEST_SKIP() << "/dev/uinput cannot be opened here (absent or no write access)";
    }
    close(probe);
    CUinputScrollInjector injector;
    for (int direction : {+1, -1}) {
        EXPECT_EQ(injector.Step(direction), IScrollInjector::Result::Delivered)
            << injector.Reason();
    }
}

} // namespace
