// Binding the HID library: a missing library or missing entry points leave
// the calls skipped instead of crashing.
#include "CHidLibrary.h"
#include "CHidWindowBridge.h"

#include <QObject>
#include <QString>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The partial library logs each SetFeature call as its length and its first and last bytes, which
// is why the expected log ends with "SetFeature 8 02..fc" for these eight bytes.
const CommandReport kCommand{0x02, 0x01, 0, 0, 0, 0, 0, 0xFC};
// Only WriteUSB's return value is checked, so the contents of this value-initialized report do not
// matter.
const DataReport kData{};

// What the stand-in library was called with (it keeps its own log).
std::string PartialCalls() {
    // RTLD_NOLOAD returns a handle only if Bind already loaded the library, so this never loads a
    // second copy; "<not loaded>" means Bind did not keep it loaded.
    void* handle = dlopen(GMOUSE_PARTIAL_DRIVER, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return "<not loaded>";
    }
    // The text is copied into a std::string before dlclose, so the result does not depend on the
    // library's own buffer after the handle is released.
    auto* calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "PartialDriver_Calls"));
    std::string text = calls != nullptr ? calls() : "<no log>";
    // This balances the reference added by the RTLD_NOLOAD open and leaves the library loaded by
    // CHidLibrary.
    dlclose(handle);
    return text;
}
} // namespace

// Each wrapper is still called after Bind fails; returning 0 is the failure value for a skipped
// call.
TEST(HidLibraryTest, MissingLibrarySkipsEveryCall) {
    CHidLibrary library;
    EXPECT_FALSE(library.Bind(QStringLiteral("/nonexistent/folder/libhiddriver.so")));
    EXPECT_FALSE(library.IsBound());

    QObject window;
    CHidWindowBridge bridge(&window);
    library.OpenDevice(bridge.Window());
    library.CloseFeatureDevice();
    EXPECT_EQ(library.SetFeature(kCommand), 0);
    EXPECT_EQ(library.WriteUSB(kData), 0);
}

// The partial library exports only Set_VIDPID, Open_FeatureDevice and SetFeature, so the other
// eight names must be reported. Sorting makes the check independent of the order Bind records them
// in.
TEST(HidLibraryTest, LibraryLackingEntryPointsBindsTheRest) {
    CHidLibrary library;
    ASSERT_TRUE(library.Bind(QStringLiteral(GMOUSE_PARTIAL_DRIVER)));
    EXPECT_TRUE(library.IsBound());
    QStringList missing = library.MissingEntryPoints();
    missing.sort();
    EXPECT_EQ(missing, QStringList({u"Close_DevMonitor"_s, u"Close_FeatureDevice"_s,
                                    u"Close_ReportDevice"_s, u"GetFeature"_s, u"Open_DevMonitor"_s,
                                    u"Open_ReportDevice"_s, u"ReadUSB"_s, u"WriteUSB"_s}));

    QObject window;
    CHidWindowBridge bridge(&window);
    // The log shows Set_VIDPID (0x1017 and 0x9011, printed with %04x) and then Open_FeatureDevice.
    // CloseFeatureDevice leaves no entry because Close_FeatureDevice is unbound.
    library.OpenDevice(bridge.Window());
    library.CloseFeatureDevice();
    // The bound SetFeature returns 1 and the wrapper passes that through; WriteUSB is unbound and
    // gives 0.
    EXPECT_EQ(library.SetFeature(kCommand), 1);
    EXPECT_EQ(library.WriteUSB(kData), 0);
    // The opening order ran as far as the library allows; the skipped calls
    // left no trace and the bound ones got their arguments.
    EXPECT_EQ(PartialCalls(), "Set_VIDPID 1017 9011;Open_FeatureDevice;SetFeature 8 02..fc;");
}

// The mangled C++ name looked up below must not resolve, which shows that only the C entry points
// are visible.
TEST(HidLibraryTest, RealLibraryExportsAllEntryPoints) {
    CHidLibrary library;
    ASSERT_TRUE(library.Bind(QStringLiteral(GMOUSE_BIN_DIR "libhiddriver.so")));
    EXPECT_TRUE(library.MissingEntryPoints().isEmpty())
        << qPrintable(library.MissingEntryPoints().join(u", "_s));
    // Only the entry points are exported: the internals stay hidden.
    void* handle = dlopen(GMOUSE_BIN_DIR "libhiddriver.so", RTLD_NOW | RTLD_NOLOAD);
    // Bind above has already loaded the library, so the RTLD_NOLOAD open must find it.
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(dlsym(handle, "_ZN7CDriver9SetVidPidEii"), nullptr);
    dlclose(handle);
}

// One case runs with GMOUSE_SIM_SOCKET unset and one with it pointing at a socket that cannot
// exist. In both, every call must return 0, both before and after CloseFeatureDevice.
TEST(HidLibraryTest, CallsWithoutAMouseFailHarmlessly) {
    struct Case {
        const char* name;
        const char* simSocket; // nullptr: hidraw
    };
    const Case cases[] = {
        {"hidraw, no device", nullptr},
        {"virtual mouse not running", "/nonexistent/folder/gmouse-sim.sock"},
    };
    for (const Case& c : cases) {
        if (c.simSocket != nullptr) {
            // The variable is set or unset before binding and opening, so each case starts from
            // its own environment.
            qputenv("GMOUSE_SIM_SOCKET", QByteArray(c.simSocket));
        } else {
            qunsetenv("GMOUSE_SIM_SOCKET");
        }
        QObject window;
        CHidWindowBridge bridge(&window);
        CHidLibrary library;
        ASSERT_TRUE(library.Bind(QStringLiteral(GMOUSE_BIN_DIR "libhiddriver.so"))) << c.name;
        library.OpenDevice(bridge.Window());
        EXPECT_EQ(library.SetFeature(kCommand), 0) << c.name;
        EXPECT_EQ(library.WriteUSB(kData), 0) << c.name;
        library.CloseFeatureDevice();
        EXPECT_EQ(library.SetFeature(kCommand), 0) << c.name;
    }
    // This unsets the variable so later tests in the same process do not inherit the last case's
    // socket path.
    qunsetenv("GMOUSE_SIM_SOCKET");
}
