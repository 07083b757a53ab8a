// The shipped language files: every number the program asks for has a text in
// every language, the files are well formed, and texts fit where they go.
#include "CLanguage.h"
#include "LanguageIdScanner.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Folder of the built program. The tests read the language files shipped beside it, not the source
// copies.
const QString kProgramFolder = QStringLiteral(GMOUSE_BIN_DIR);
// Source root. ScanTree appends folder names directly to it, so it must end with a path separator.
const QString kSourceFolder = QStringLiteral(GMOUSE_SOURCE_DIR);
// The first name is the reference language in HoldTheSameNumbers.
const QStringList kLanguageFiles = {QStringLiteral("lan_en.txt"), QStringLiteral("lan_zh_CN.txt")};
// Folders whose .cpp, .h and .ini files are scanned for text ids in use.
const QStringList kSourceFolders = {
    QStringLiteral("app"),    QStringLiteral("assign"), QStringLiteral("perf"),
    QStringLiteral("macro"),  QStringLiteral("ui"),     QStringLiteral("store"),
    QStringLiteral("device"), QStringLiteral("core"),   QStringLiteral("ctl")};

// Inclusive on both ends: Range(121, 124) gives 121, 122, 123, 124. It gives nothing when first is
// greater than last.
std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Concatenates the parts in order and keeps duplicates, which the later tests tolerate.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> ids;
    for (const auto& part : parts) {
        ids.insert(ids.end(), part.begin(), part.end());
    }
    return ids;
}

// Item lists of the function dialogs, in item order.
const std::vector<int> kMouseItems = {1005, 1006, 1007, 1012, 1011, 1008,
                                      1013, 1014, 1015, 1016, 1027};
// The item lists are shared by kRequired, kLimits and kMenus, so a change here changes all three
// checks.
const std::vector<int> kDpiItems = {1101, 1019, 1020};
const std::vector<int> kProfileItems = {1024, 1025, 1026};
const std::vector<int> kMediaItems = {1038, 1039, 1037, 1036, 1035, 1033, 1034};
const std::vector<int> kShortcutItems = {1093, 1103, 1099, 1102, 1100, 1071, 1074, 1075, 1076};

// One window's label for failure messages, and the ids whose texts it shows.
struct RequiredTexts {
    const char* window;
    std::vector<int> ids;
};

// Numbers each window shows, whether or not its code has landed yet.
const std::vector<RequiredTexts> kRequired = {
    {"main window: tabs, tray tooltip and menu", {1, 2, 1003, 1004}},
    {"profile page: messages and menu", {109, 110, 118, 119, 120}},
    {"function page", Join({{12, 13, 15, 16, 17, 20, 21, 22, 1113}, Range(121, 124)})},
    {"lighting page", Join({{23, 24, 25}, Range(126, 130), Range(132, 141)})},
    {"DPI dialog", {42, 43, 50, 51, 52}},
    {"function chooser: categories, OK, Cancel", Join({Range(56, 65), {51, 52}})},
    {"function dialogs: hint lines", {70, 71, 72, 73, 74, 75, 77, 78}},
    {"launch dialog", {70, 93}},
    {"mouse dialog and key names", kMouseItems},
    {"DPI function dialog", kDpiItems},
    {"profile function dialog", kProfileItems},
    {"media dialog", kMediaItems},
    {"shortcut dialog", kShortcutItems},
    {"macro editor", Join({Range(28, 37), {118, 119, 120}})},
    {"insert dialogs", Join({Range(30, 41), {51, 53}, Range(101, 104)})},
    {"macro assignment dialog", Join({{74, 95}, Range(96, 100)})},
    {"programs dialog and its menu item", Range(1490, 1495)},
};

// Parses each file once for the whole suite. The accessors return function-local statics, so every
// test reads the same maps.
class ShippedLanguageFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const QString& name : kLanguageFiles) {
            QHash<int, QString> texts;
            // The load result and the texts are stored separately. AreInTheProgramFolder can then
            // report a failed load while the other tests still see whatever texts came back.
            loaded()[name] = CLanguage::ParseFile(kProgramFolder + name, &texts);
            files()[name] = texts;
        }
    }
    // File name to (id to text).
    static QHash<QString, QHash<int, QString>>& files() {
        static QHash<QString, QHash<int, QString>> f;
        return f;
    }
    static QHash<QString, bool>& loaded() {
        static QHash<QString, bool> l;
        return l;
    }
};

// Each file must load and must hold at least one text.
TEST_F(ShippedLanguageFiles, AreInTheProgramFolder) {
    for (const QString& name : kLanguageFiles) {
        EXPECT_TRUE(loaded()[name]) << qPrintable(kProgramFolder + name);
        EXPECT_FALSE(files()[name].isEmpty()) << qPrintable(name);
    }
}

// Every id the scanner finds in the sources must exist in every file. Each failure names the file
// and line of the use.
TEST_F(ShippedLanguageFiles, HaveATextForEveryNumberTheCodeUses) {
    int filesScanned = 0;
    const auto uses = LanguageIdScanner::ScanTree(kSourceFolder, kSourceFolders, &filesScanned);
    // The scan must have found the sources (core alone has a dozen files).
    ASSERT_GT(filesScanned, 10);
    for (const auto& use : uses) {
        for (const QString& name : kLanguageFiles) {
            EXPECT_TRUE(files()[name].contains(use.id))
                << "string " << use.id << " used at " << qPrintable(use.where) << " is missing in "
                << qPrintable(name);
        }
    }
}

// Presence is not enough here: the text must be non-empty after trimming. value() gives an empty
// string for a missing id, so a missing id fails as well.
TEST_F(ShippedLanguageFiles, HaveANonEmptyTextForEveryNumberTheWindowsShow) {
    for (const auto& group : kRequired) {
        for (int id : group.ids) {
            for (const QString& name : kLanguageFiles) {
                EXPECT_FALSE(files()[name].value(id).trimmed().isEmpty())
                    << group.window << ": string " << id << " missing or empty in "
                    << qPrintable(name);
            }
        }
    }
}

// Both directions are checked against English. Every id of a file must exist in English, and every
// English id must exist in the file. Comparing English with itself always passes.
TEST_F(ShippedLanguageFiles, HoldTheSameNumbers) {
    const QHash<int, QString>& english = files()[kLanguageFiles.first()];
    for (const QString& name : kLanguageFiles) {
        for (auto it = files()[name].cbegin(); it != files()[name].cend(); ++it) {
            EXPECT_TRUE(english.contains(it.key()))
                << "string " << it.key() << " of " << qPrintable(name) << " has no English text";
        }
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            EXPECT_TRUE(files()[name].contains(it.key()))
                << "string " << it.key() << " is not translated in " << qPrintable(name);
        }
    }
}

// The parser silently drops a malformed line, so a typo would lose a text
// without a trace; check the raw lines.
TEST_F(ShippedLanguageFiles, HoldOnlyNumberedTextsAndComments) {
    // Only a leading number and '=' are required, so "12=" with no text passes here. Empty texts
    // are caught by the non-empty test for the ids the windows show.
    static const QRegularExpression entry(QStringLiteral(R"(^(\d+)=)"));
    for (const QString& name : kLanguageFiles) {
        QFile file(kProgramFolder + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray raw = file.readAll();
        EXPECT_FALSE(raw.startsWith("\xEF\xBB\xBF")) << qPrintable(name) << " starts with a BOM";
        EXPECT_FALSE(raw.contains('\r')) << qPrintable(name) << " has CR line ends";
        QSet<int> seen;
        const QStringList lines = QString::fromUtf8(raw).split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString& line = lines[n];
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
                continue;
            }
            const auto match = entry.match(line);
            // An ASSERT, so the first malformed line stops the test for all files.
            ASSERT_TRUE(match.hasMatch()) << qPrintable(name) << ":" << n + 1
                                          << " is not \"number=text\": " << qPrintable(line);
            const int id = match.captured(1).toInt();
            // A repeat is caught wherever it appears in the file, not only on adjacent lines.
            EXPECT_FALSE(seen.contains(id))
                << qPrintable(name) << ":" << n + 1 << " repeats " << id;
            seen.insert(id);
            // Catches trailing blanks. Leading blanks already fail the number pattern above.
            EXPECT_EQ(line, line.trimmed())
                << qPrintable(name) << ":" << n + 1 << " has blanks around its text";
        }
    }
}

// Zero in maxChars or maxUtf8Bytes turns that check off. Empty ids means every id of the file.
struct Limit {
    const char* what;
    std::vector<int> ids; // empty: every text of the file
    int maxChars;
    int maxUtf8Bytes;
};

// Buffers the windows load texts into, and the 50-byte key-name column that
// stores item texts as a button's caption.
const std::vector<Limit> kLimits = {
    {"any label or caption (buffer of 50)", {}, 49, 0},
    {"launch options (buffer of 30)", {76, 93}, 29, 0},
    {"effect and direction captions (buffer of 30)", Range(126, 135), 29, 0},
    {"report-rate captions (buffer of 30)", Join({Range(121, 124), {1113}}), 29, 0},
    {"effect options (buffer of 20)", Range(136, 141), 19, 0},
    {"stored as a button caption (50-byte column)",
     Join({kMouseItems, kDpiItems, kProfileItems, kMediaItems, kShortcutItems, {65}}), 0, 49},
};

// Characters are counted as QString length, in UTF-16 units, and bytes as UTF-8. Seventeen CJK
// characters are 17 units but 51 bytes, so they pass a 49-character limit but fail the 49-byte
// column. A missing id gives an empty text and passes.
TEST_F(ShippedLanguageFiles, TextsFitWhereTheyAreShownAndStored) {
    for (const auto& limit : kLimits) {
        for (const QString& name : kLanguageFiles) {
            const QHash<int, QString>& texts = files()[name];
            const std::vector<int> ids =
                limit.ids.empty() ? std::vector<int>(texts.keyBegin(), texts.keyEnd()) : limit.ids;
            for (int id : ids) {
                const QString text = texts.value(id);
                if (limit.maxChars > 0) {
                    EXPECT_LE(text.size(), limit.maxChars)
                        << limit.what << ": string " << id << " of " << qPrintable(name);
                }
                if (limit.maxUtf8Bytes > 0) {
                    EXPECT_LE(text.toUtf8().size(), limit.maxUtf8Bytes)
                        << limit.what << ": string " << id << " of " << qPrintable(name);
                }
            }
        }
    }
}

// A list of choices shown together, and the ids of its entries.
struct Menu {
    const char* what;
    std::vector<int> ids;
};

const std::vector<Menu> kMenus = {
    {"mouse functions", kMouseItems},     {"DPI functions", kDpiItems},
    {"profile functions", kProfileItems}, {"media functions", kMediaItems},
    {"shortcuts", kShortcutItems},        {"categories", Range(56, 65)},
    {"report rates", Range(121, 124)},    {"effects", Range(126, 130)},
    {"directions", Range(132, 135)},      {"brightness", Range(136, 138)},
    {"speeds", Range(139, 141)},          {"play modes", Range(96, 99)},
    {"insert kinds", Range(101, 104)},    {"delay modes", {30, 31, 33}},
    {"main window tabs", {1, 2}},         {"profile menu", {118, 119, 120}},
    {"record button", {34, 35}},
};

// Two entries of one menu or one set of choices must never read the same.
TEST_F(ShippedLanguageFiles, ChoicesOfOneListReadDifferently) {
    // A fresh map per menu and per file, so equal texts in different menus are allowed. Texts are
    // compared exactly. Two missing ids both read empty and are reported as equal.
    for (const auto& menu : kMenus) {
        for (const QString& name : kLanguageFiles) {
            QHash<QString, int> seen;
            for (int id : menu.ids) {
                const QString text = files()[name].value(id);
                EXPECT_FALSE(seen.contains(text))
                    << menu.what << " in " << qPrintable(name) << ": strings " << seen.value(text)
                    << " and " << id << " both read \"" << qPrintable(text) << "\"";
                seen.insert(text, id);
            }
        }
    }
}

// Source text fed to ScanText, and the ids expected back, in the order found.
struct ScanCase {
    const char* name;
    const char* source;
    std::vector<int> expected;
};

// For example, 0x7A in the nested table counts as 122. Numbers inside quotes, in comments or after
// the table closes are not ids.
const std::vector<ScanCase> kScanCases = {
    {"CallsOnAnyObject", "a = lang.String(1004);\nb = m_lang->String( 56 );", {1004, 56}},
    {"PageTextCalls", "box.Show(Text(109));\nShow(Text(112).arg(n));", {109, 112}},
    {"OtherFunctionsAreNotCalls",
     "QString(5); ReadString(7); QLatin1String(\"9\"); SetText(3); CSql::Text(name, 30);"
     " q.Text(0); query->Text(1);",
     {}},
    {"ComputedNumbersAreNotLiteralCalls", "lang.String(70 + kind);", {}},
    {"TableAfterTheMarker",
     "// language string ids\nconstexpr std::array<int, 3> kIds = {1005, 1006,\n 1007};\nint x = "
     "4;",
     {1005, 1006, 1007}},
    {"NestedTableHexAndSuffixes",
     "// language string ids\nconst int k[][2] = {\n {121, 0x7A}, // 900 in a comment\n {123u, "
     "124}};",
     {121, 122, 123, 124}},
    {"LiteralsInsideTheTableAreSkipped",
     "// language string ids\nconst Item k[] = {{\"3306\", 'x', 58}};",
     {58}},
    {"NumbersAfterTheTableAreNotIds",
     "// language string ids\nconst int k[] = {42};\nconst int other[] = {7, 8};",
     {42}},
    {"MarkerWithoutATable", "// language string ids\n", {}},
    {"TooltipReferences", "2=10,10,60,30,0,@1201\nkey(\"@1202\"); mail(\"a@3\");", {1201, 1202}},
};

// Parameterised test names and messages show the case's name instead of its source text.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageIdScannerTest : public ::testing::TestWithParam<ScanCase> {};

// The comparison is ordered, so the scanner must report ids in the order they appear.
TEST_P(LanguageIdScannerTest, FindsTheNumbersOfCallsAndMarkedTables) {
    const ScanCase& c = GetParam();
    std::vector<int> found;
    for (const auto& use :
         LanguageIdScanner::ScanText(QString::fromUtf8(c.source), QStringLiteral("x.cpp"))) {
        found.push_back(use.id);
    }
    EXPECT_EQ(found, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageIdScannerTest, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageIdScannerTest, NamesTheFileAndLineOfEachUse) {
    const auto uses = LanguageIdScanner::ScanText(QStringLiteral("\n\nx = l.String(12);"),
                                                  QStringLiteral("ui/Page.cpp"));
    ASSERT_EQ(uses.size(), 1);
    EXPECT_EQ(uses.first().where.toStdString(), "ui/Page.cpp:3");
}

} // namespace
