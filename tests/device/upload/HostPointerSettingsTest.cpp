// Host pointer settings: the registry values and the calls to the host.
#include "CFakeHostPointer.h"
#include "CHostPointerSettings.h"
#include "CRegistry.h"
#include "CX11HostPointer.h"
#include "CXvfbServer.h"

#include <QByteArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An absent value is never written before Apply. When cleared is true, all three names must read
// back "0" afterwards, even the ones that were never written. When it is false, every name must
// keep what the case wrote.
struct RegistryCase {
    const char* name;
    std::optional<QString> speed, threshold2, threshold1;
    bool cleared;
};

class HostPointerSettingsTest : public ::testing::TestWithParam<RegistryCase> {
protected:
    QTemporaryDir m_dir;
};

TEST_P(HostPointerSettingsTest, ThresholdValuesAreClearedWhenAnyIsSet) {
    const RegistryCase& c = GetParam();
    ASSERT_TRUE(m_dir.isValid());
    CRegistry registry(m_dir.filePath(u"registry.ini"_s));
    registry.SetPath(CHostPointerSettings::kRegistryKey);
    // Pointers into the case let the write loop and the check loop walk the same three names in
    // the same order.
    const std::pair<const char*, const std::optional<QString>*> values[] = {
        {"MouseSpeed", &c.speed},
        {"MouseThreshold2", &c.threshold2},
        {"MouseThreshold1", &c.threshold1}};
    for (const auto& [name, value] : values) {
        if (value->has_value()) {
            ASSERT_TRUE(registry.WriteString(QString::fromLatin1(name), **value));
        }
    }
    registry.SetPath(QStringLiteral("Software\\Other"));

    CFakeHostPointer pointer;
    CHostPointerSettings settings(registry, pointer);
    settings.Apply(14);

    EXPECT_EQ(registry.CurrentPath(), QStringLiteral("Software\\Other"));
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"acceleration off", "speed 14"}));
    registry.SetPath(CHostPointerSettings::kRegistryKey);
    for (const auto& [name, value] : values) {
        // The "?" default tells a value that was never written apart from one written as "0". An
        // absent value therefore still reads "?" in the cases that are not cleared.
        const QString stored = registry.ReadString(QString::fromLatin1(name), QStringLiteral("?"));
        if (c.cleared) {
            EXPECT_EQ(stored, QStringLiteral("0")) << c.name << " " << name;
        } else {
            EXPECT_EQ(stored, value->value_or(QStringLiteral("?"))) << c.name << " " << name;
        }
    }
}

// The cases expect a reset of all three values whenever any one of them holds a non-zero number.
// Zeros, absent values and text with no digits, such as "fast", are left alone. " 2x" and a lone
// MouseThreshold1 of "6" are enough to clear.
INSTANTIATE_TEST_SUITE_P(
    Values, HostPointerSettingsTest,
    ::testing::Values(
        RegistryCase{"all_absent", std::nullopt, std::nullopt, std::nullopt, false},
        RegistryCase{"all_zero", QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                     false},
        RegistryCase{"windows_defaults", QStringLiteral("1"), QStringLiteral("10"),
                     QStringLiteral("6"), true},
        RegistryCase{"only_threshold1", std::nullopt, std::nullopt, QStringLiteral("6"), true},
        RegistryCase{"not_a_number", QStringLiteral("fast"), std::nullopt, std::nullopt, false},
        RegistryCase{"leading_digits", QStringLiteral(" 2x"), std::nullopt, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that refuses both calls does not stop the settings step.
TEST(HostPointerSettingsFailureTest, RefusedCallsAreIgnored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CRegistry registry(dir.filePath(u"registry.ini"_s));
    CFakeHostPointer pointer;
    // Both calls return false. Each Apply must still make both calls, and a later Apply must still
    // run.
    pointer.accept = false;
    CHostPointerSettings settings(registry, pointer);
    settings.Apply(3);
    settings.Apply(20);
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"acceleration off", "speed 3",
                                                       "acceleration off", "speed 20"}));
}

struct SpeedCase {
    // The expected libinput value is the linear map of 1..20 onto -1..1: -1 + 2 × (speed - 1) /
    // 19. For example, 10 gives -1 + 18/19 and 11 gives -1 + 20/19. Speeds below 1 give -1 and
    // speeds above 20 give 1.
    int speed;
    float libinput;
};

class LibinputSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(LibinputSpeedTest, SpeedMapsOntoLibinputRange) {
    // The tolerance absorbs float rounding in the expected values.
    EXPECT_NEAR(CX11HostPointer::LibinputSpeed(GetParam().speed), GetParam().libinput, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LibinputSpeedTest,
                         ::testing::Values(SpeedCase{1, -1.0f}, SpeedCase{20, 1.0f},
                                           SpeedCase{10, -1.0f + 18.0f / 19.0f},
                                           SpeedCase{11, -1.0f + 20.0f / 19.0f},
                                           SpeedCase{0, -1.0f}, SpeedCase{-7, -1.0f},
                                           SpeedCase{21, 1.0f}));

// Without an X display nothing is changed and both calls say so.
TEST(X11HostPointerTest, WithoutDisplayNothingChanges) {
    const QByteArray display = qgetenv("DISPLAY");
    // The guard puts the saved DISPLAY back when the test ends, so later tests see the value they
    // started with.
    auto restore = qScopeGuard([&] { qputenv("DISPLAY", display); });
    qunsetenv("DISPLAY");
    CX11HostPointer pointer;
    EXPECT_FALSE(pointer.SetAccelerationOff());
    EXPECT_FALSE(pointer.SetPointerSpeed(10));
}

// An X server whose pointers are not driven by libinput (Xvfb's are not)
// is left as it is, and the calls say so instead of failing the upload.
TEST(X11HostPointerTest, ServerWithoutLibinputPointersIsLeftAlone) {
    CXvfbServer server;
    ASSERT_TRUE(server.Start()) << qPrintable(server.ErrorString());
    const QByteArray display = qgetenv("DISPLAY");
    auto restore = qScopeGuard([&] { qputenv("DISPLAY", display); });
    // DISPLAY points at the started server only inside this scope, while the pointer object is
    // created and used.
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    CX11HostPointer pointer;
    EXPECT_FALSE(pointer.SetAccelerationOff());
    EXPECT_FALSE(pointer.SetPointerSpeed(10));
}

} // namespace
