// Key-code translation: the table lookup and the layout correction, with
// keymaps compiled by libxkbcommon from layout names.
#include "CKeyTranslator.h"
#include "CXkbKeyLayout.h"
#include "CXvfbServer.h"
#include "IKeyLayout.h"
#include "KeyCodeTable.h"

#include <QByteArray>
#include <QScopeGuard>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// A layout that answers from a fixed map and counts how often it is asked.
class FakeLayout : public IKeyLayout {
public:
    explicit FakeLayout(std::map<int, int> scans) : m_scans(std::move(scans)) {}
    int ScanCodeForVirtualKey(int vk) const override {
        ++calls;
        auto it = m_scans.find(vk);
        return it == m_scans.end() ? 0 : it->second;
    }
    mutable int calls = 0;

private:
    std::map<int, int> m_scans;
};

struct LayoutCase {
    const char* layout;
    int virtualKey;
    int deviceCode;
};

class XkbLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(XkbLayoutTest, KeyIsSentByItsPhysicalPosition) {
    const LayoutCase& c = GetParam();
    auto layout = CXkbKeyLayout::FromNames(c.layout);
    ASSERT_NE(layout, nullptr) << c.layout;
    CKeyTranslator translator(layout.get());
    int code = -1;
    EXPECT_TRUE(translator.Translate(c.virtualKey, code));
    EXPECT_EQ(code, c.deviceCode) << c.layout << " vk 0x" << std::hex << c.virtualKey;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, XkbLayoutTest,
    ::testing::Values(LayoutCase{"us", 0x41, 0x04}, // A
                      LayoutCase{"fr", 0x41, 0x14}, // A sits where Q is on a US board
                      LayoutCase{"fr", 0x51, 0x04}, // Q sits where A is
                      LayoutCase{"fr", 0x5A, 0x1A}, // Z sits where W is
                      LayoutCase{"fr", 0x4D, 0x33}, // M sits where ; is
                      LayoutCase{"fr", 0x31, 0x1E}, // 1 is the shifted number-row key
                      LayoutCase{"de", 0x59, 0x1D}, // Y and Z swap places
                      LayoutCase{"de", 0x5A, 0x1C}, LayoutCase{"us", 0x0D, 0x28}, // Enter
                      LayoutCase{"fr", 0x20, 0x2C},                               // Space
                      LayoutCase{"fr", 0x7B, 0x45},                               // F12
                      LayoutCase{"us", 0xBA, 0x33},                               // OEM ;
                      LayoutCase{"us", 0xC0, 0x35}),                              // OEM `
    [](const auto& info) {
        return std::string(info.param.layout) + "_vk" + std::to_string(info.param.virtualKey);
    });

// On a US layout every corrected row must come back as itself: the key
// symbol chosen for each virtual key sits at the row's own scan code.
TEST(KeyTranslatorTest, UsLayoutMapsEveryCorrectedRowOntoItself) {
    auto layout = CXkbKeyLayout::FromNames("us");
    ASSERT_NE(layout, nullptr);
    CKeyTranslator translator(layout.get());
    int checked = 0;
    for (const KeyCodeRow& row : KeyCodeTable::kRows) {
        if (row.deviceCode < KeyCodeTable::kLayoutFirst ||
            row.deviceCode > KeyCodeTable::kLayoutLast) {
            continue;
        }
        ++checked;
        EXPECT_EQ(layout->ScanCodeForVirtualKey(row.virtualKey), row.scanCode)
            << "vk 0x" << std::hex << int(row.virtualKey);
        EXPECT_EQ(translator.DeviceCode(row.virtualKey), row.deviceCode);
    }
    EXPECT_EQ(checked, 65);
}

struct TableCase {
    int virtualKey;
    int deviceCode;
    bool found;
};

class TableLookupTest : public ::testing::TestWithParam<TableCase> {};

// Keys outside the corrected range never consult the layout; the fake would
// turn every one of them into Q if it were asked.
TEST_P(TableLookupTest, KeysOutsideTheLayoutRangeSkipTheLayout) {
    const TableCase& c = GetParam();
    FakeLayout everythingIsQ(std::map<int, int>{{c.virtualKey, 0x10}});
    CKeyTranslator translator(&everythingIsQ);
    int code = -1;
    EXPECT_EQ(translator.Translate(c.virtualKey, code), c.found);
    EXPECT_EQ(code, c.deviceCode);
    EXPECT_EQ(everythingIsQ.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TableLookupTest,
                         ::testing::Values(TableCase{0xA2, 0xE0, true}, // left Ctrl
                                           TableCase{0x67, 0x5F, true}, // Numpad 7
                                           TableCase{0x66, 0x5E, true}, // Numpad 6
                                           TableCase{0xF3, 0xF3, true}, // program code
                                           TableCase{0xF8, 0xF8, true},
                                           TableCase{0x2C, 0x46, true}, // Print Screen
                                           TableCase{0x07, 0, false},   // not in the table
                                           TableCase{0xFF, 0, false}, TableCase{0x00, 0, false},
                                           TableCase{-1, 0, false}, TableCase{0x141, 0, false}),
                         [](const auto& info) {
                             const int vk = info.param.virtualKey;
                             return vk < 0 ? std::string("negative") : "vk" + std::to_string(vk);
                         });

// A layout that has no key for the virtual key reports 0; that must not be
// looked up as a scan code (it would give Print Screen).
TEST(KeyTranslatorTest, LayoutWithoutTheKeyKeepsTheTableCode) {
    FakeLayout noKeys(std::map<int, int>{});
    CKeyTranslator translator(&noKeys);
    int code = -1;
    EXPECT_TRUE(translator.Translate(0x41, code));
    EXPECT_EQ(code, 0x04);
    EXPECT_EQ(noKeys.calls, 1);
}

// A scan code that no row carries (the extra key left of Z) leaves the
// table's code in place.
TEST(KeyTranslatorTest, UnknownScanCodeKeepsTheTableCode) {
    FakeLayout extraKey(std::map<int, int>{{0xDC, 0x56}});
    CKeyTranslator translator(&extraKey);
    EXPECT_EQ(translator.DeviceCode(0xDC), 0x31);
}

TEST(KeyTranslatorTest, WithoutLayoutTheTableCodeIsUsed) {
    CKeyTranslator translator(nullptr);
    EXPECT_EQ(translator.DeviceCode(0x41), 0x04);
    EXPECT_EQ(translator.DeviceCode(0x51), 0x14);
}

TEST(KeyTranslatorTest, UnknownLayoutNameGivesNoLayout) {
    EXPECT_EQ(CXkbKeyLayout::FromNames("no-such-layout-xx"), nullptr);
}

// Without an X server the defaults apply, and they follow the XKB
// environment.
TEST(KeyTranslatorTest, ActiveLayoutWithoutDisplayFollowsXkbEnvironment) {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray xkbLayout = qgetenv("XKB_DEFAULT_LAYOUT");
    auto restore = qScopeGuard([&] {
        qputenv("DISPLAY", display);
        if (xkbLayout.isNull()) {
            qunsetenv("XKB_DEFAULT_LAYOUT");
        } else {
            qputenv("XKB_DEFAULT_LAYOUT", xkbLayout);
        }
    });
    qunsetenv("DISPLAY");
    EXPECT_EQ(CXkbKeyLayout::FromX11(), nullptr);

    qputenv("XKB_DEFAULT_LAYOUT", "fr");
    auto fr = CXkbKeyLayout::CreateActive();
    ASSERT_NE(fr, nullptr);
    EXPECT_EQ(fr->ScanCodeForVirtualKey(0x41), 0x10);

    qunsetenv("XKB_DEFAULT_LAYOUT");
    auto fallback = CXkbKeyLayout::CreateActive();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->ScanCodeForVirtualKey(0x41), 0x1E);
}

// Under X11 the layout is the X server's, not the XKB defaults of the
// environment: with the environment asking for "fr" and the server running
// its default "us", A is sent as A.
TEST(KeyTranslatorTest, X11LayoutComesFromTheServer) {
    CXvfbServer server;
    ASSERT_TRUE(server.Start()) << qPrintable(server.ErrorString());
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray xkbLayout = qgetenv("XKB_DEFAULT_LAYOUT");
    auto restore = qScopeGuard([&] {
        qputenv("DISPLAY", display);
        if (xkbLayout.isNull()) {
            qunsetenv("XKB_DEFAULT_LAYOUT");
        } else {
            qputenv("XKB_DEFAULT_LAYOUT", xkbLayout);
        }
    });
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    qputenv("XKB_DEFAULT_LAYOUT", "fr");

    auto x11 = CXkbKeyLayout::FromX11();
    ASSERT_NE(x11, nullptr);
    EXPECT_EQ(CKeyTranslator(x11.get()).DeviceCode(0x41), 0x04);
    auto active = CXkbKeyLayout::CreateActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(CKeyTranslator(active.get()).DeviceCode(0x41), 0x04);
    EXPECT_EQ(CKeyTranslator(active.get()).DeviceCode(0x5A), 0x1D);
}

} // namespace
