/*
 * Checks CProgramPatterns, a newline-separated list of wildcard patterns, against a program's
 * identity. The identity is an executable name plus class text that may hold several names, one
 * per line. The case table runs as a parameterized test, and a separate test checks how the list
 * text is cleaned up.
 */
#include "CProgramPatterns.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char* what;
    QString patterns;
    ProgramIdentity program;
    bool matches;
};

// Matching covers the whole name, ignores case (Unicode included), and lets * cover any run, even
// an empty one, while ? covers exactly one character and a dot only itself. "*a*b" against "aaxab"
// needs the first star to reach past the first a. "*" fails on an empty identity.
const Case kCases[] = {
    {"exact executable", u"firefox"_s, {u"firefox"_s, {}}, true},
    {"exact class", u"Navigator"_s, {{}, u"Navigator"_s}, true},
    {"second WM_CLASS name", u"firefox-esr"_s, {{}, u"Navigator\nfirefox-esr"_s}, true},
    {"case of the pattern", u"FireFox"_s, {u"firefox"_s, {}}, true},
    {"case of the class", u"navigator"_s, {{}, u"Navigator"_s}, true},
    {"prefix is not the name", u"fire"_s, {u"firefox"_s, u"Firefox"_s}, false},
    {"name is not the prefix", u"firefox"_s, {u"firefox-bin"_s, {}}, false},
    {"star at the end", u"steam_app_*"_s, {{}, u"steam_app_570"_s}, true},
    {"star matches nothing", u"steam_app_*"_s, {{}, u"steam_app_"_s}, true},
    {"star in the middle", u"*office*"_s, {u"soffice.bin"_s, {}}, true},
    {"star needs its tail", u"steam_*_x"_s, {{}, u"steam_app_570"_s}, false},
    {"back-tracking star", u"*a*b"_s, {u"aaxab"_s, {}}, true},
    {"question mark is one character", u"gimp-2.?"_s, {u"gimp-2.10"_s, {}}, false},
    {"question mark matches one", u"gimp-2.??"_s, {u"gimp-2.10"_s, {}}, true},
    {"dot is literal", u"a.b"_s, {u"axb"_s, {}}, false},
    {"second line matches", u"code\n  kate  \n"_s, {u"kate"_s, {}}, true},
    {"blank lines ignored", u"\n\n"_s, {u"kate"_s, u"kate"_s}, false},
    {"star alone matches any program", u"*"_s, {u"bash"_s, {}}, true},
    {"star needs a program", u"*"_s, {{}, {}}, false},
    {"no pattern of the list", u"firefox\nsteam"_s, {u"konsole"_s, u"konsole\nkonsole"_s}, false},
    {"unicode case", u"ÉDITEUR"_s, {u"éditeur"_s, {}}, true},
};

class ProgramPatternsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramPatternsTest, MatchesAsListed) {
    const Case& c = GetParam();
    EXPECT_EQ(CProgramPatterns(c.patterns).Matches(c.program), c.matches) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramPatternsTest, ::testing::ValuesIn(kCases));

TEST(ProgramPatternsTextTest, KeepsTrimmedPatternsOneALine) {
    // Surrounding spaces, CR and blank lines drop out, and Text() joins what remains with LF.
    const CProgramPatterns p(u"  firefox \r\n\n steam_app_*\n"_s);
    EXPECT_EQ(p.Patterns(), (QStringList{u"firefox"_s, u"steam_app_*"_s}));
    EXPECT_EQ(p.Text(), u"firefox\nsteam_app_*"_s);
    EXPECT_TRUE(CProgramPatterns(u" \n "_s).IsEmpty());
}

} // namespace
