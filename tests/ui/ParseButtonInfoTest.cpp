// The text format of a "BUTTONPOS" value.
#include "ParseButtonInfo.h"

#include <gtest/gtest.h>

namespace {

// Holds the input text, whether parsing succeeds, and the rectangle, check and tooltip expected
// afterwards.
struct Case {
    const char* text;
    bool ok;
    QRect rect;
    int check;
    const char* tooltip;
};

// Prints only the input text for each parameter in gtest output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseButtonInfoTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParseButtonInfoTest, Parses) {
    const Case& c = GetParam();
    ButtonPos pos;
    // Every failing case expects check 0, an empty rect and an empty tooltip, so a failed parse
    // must clear this 99 too.
    pos.check = 99; // must be reset on failure too
    EXPECT_EQ(ParseButtonInfo(QString::fromUtf8(c.text), &pos), c.ok) << c.text;
    EXPECT_EQ(pos.rect, c.rect) << c.text;
    EXPECT_EQ(pos.check, c.check) << c.text;
    EXPECT_EQ(pos.tooltip, QString::fromUtf8(c.tooltip)) << c.text;
}

// The four numbers are left, top, right, bottom: "10,20,110,50" gives width 100 and height 30. An
// optional fifth number is the check (0 or 1), and everything after it, commas included, is the
// tooltip. A case fails with fewer than four numbers, text in place of a number, right below left,
// bottom above top, or a non-numeric check. Coordinates are accepted only within 0..2048:
// "2048,0,2048,2048" passes with zero width, while 2049 and -1 fail.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseButtonInfoTest,
    ::testing::Values(
        Case{"10,20,110,50", true, QRect(10, 20, 100, 30), 0, ""},
        Case{" 10 , 20 , 110 , 50 , 1 ", true, QRect(10, 20, 100, 30), 1, ""},
        Case{"0,0,5,5,0,Open, then close", true, QRect(0, 0, 5, 5), 0, "Open, then close"},
        Case{"0,0,5,5,1,@1004", true, QRect(0, 0, 5, 5), 1, "@1004"},
        Case{"0,0,0,0", true, QRect(0, 0, 0, 0), 0, ""}, Case{"", false, QRect(), 0, ""},
        Case{"1,2,3", false, QRect(), 0, ""}, Case{"1,2,x,4", false, QRect(), 0, ""},
        Case{"50,10,20,40", false, QRect(), 0, ""}, Case{"10,50,20,40", false, QRect(), 0, ""},
        Case{"1,2,3,4,yes", false, QRect(), 0, ""},
        // Coordinates stay on a page: no size overflows, no huge image cuts.
        Case{"2048,0,2048,2048", true, QRect(2048, 0, 0, 2048), 0, ""},
        Case{"-2000000000,0,2000000000,10", false, QRect(), 0, ""},
        Case{"-2147483648,0,-2147483648,10", false, QRect(), 0, ""},
        Case{"0,0,32767,32767", false, QRect(), 0, ""}, Case{"0,0,2049,10", false, QRect(), 0, ""},
        Case{"-1,0,5,5", false, QRect(), 0, ""}));

} // namespace
