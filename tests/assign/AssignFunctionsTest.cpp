// The device function code of every kind and item, the item texts, the
// primary-click rule, text fitting, and the factory rows the database ships.
#include "CButtonFunctions.h"
#include "CLanguage.h"
#include "CProfileStore.h"
#include "CTestDatabase.h"
#include "CValueRanges.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ByFunCase {
    FunctionKind kind;
    int iClick;
    int byFun;
};

void PrintTo(const ByFunCase& c, std::ostream* os) {
    *os << "kind " << static_cast<int>(c.kind) << " item " << c.iClick;
}

class ByFunTest : public testing::TestWithParam<ByFunCase> {};

TEST_P(ByFunTest, DerivedFromKindAndItem) {
    const ByFunCase& c = GetParam();
    ButtonAssignment r;
    r.iButton = static_cast<int>(c.kind);
    r.iClick = c.iClick;
    r.byFun = -1; // whatever was there before
    EXPECT_EQ(CButtonFunctions::DeriveByFun(r), c.byFun);
    CButtonFunctions::ApplyByFun(r);
    EXPECT_EQ(r.byFun, c.byFun);

    // What the chooser completes is what the shared value ranges accept (an
    // imported record is held to them); a record without an item is not.
    r.keyID = 4;
    if (c.kind == FunctionKind::Macro) {
        r.iCount = 2; // the macro dialog's count on OK
    }
    EXPECT_EQ(CValueRanges::ButtonFault(r).isEmpty(), c.byFun != -1)
        << CValueRanges::ButtonFault(r).toStdString();
}

std::vector<ByFunCase> AllItems() {
    std::vector<ByFunCase> cases = {
        {FunctionKind::Key, 0, 5},      {FunctionKind::Macro, 0, 16},
        {FunctionKind::Launch, 0, 17},  {FunctionKind::Launch, 1, 17},
        {FunctionKind::Disabled, 0, 6},
    };
    const struct {
        FunctionKind kind;
        std::vector<int> codes;
    } lists[] = {
        {FunctionKind::Mouse, {1, 2, 3, 8, 7, 4, 9, 10, 11, 12, 21}},
        {FunctionKind::Dpi, {13, 14, 15}},
        {FunctionKind::Profile, {18, 19, 20}},
        {FunctionKind::Media, {31, 32, 30, 29, 28, 26, 27}},
        {FunctionKind::Shortcut, {115, 124, 51, 125, 48, 49, 53, 54, 55}},
    };
    for (const auto& list : lists) {
        for (size_t i = 0; i < list.codes.size(); ++i) {
            cases.push_back({list.kind, static_cast<int>(i), list.codes[i]});
        }
        // Past the end of the list: no item, the record keeps its code.
        cases.push_back({list.kind, static_cast<int>(list.codes.size()), -1});
        cases.push_back({list.kind, -1, -1});
    }
    cases.push_back({FunctionKind::Default, 0, -1});
    cases.push_back({static_cast<FunctionKind>(10), 0, -1});
    cases.push_back({static_cast<FunctionKind>(-3), 0, -1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndItem, ByFunTest, testing::ValuesIn(AllItems()));

TEST(ButtonItemsTest, StringIdsMatchTheItemLists) {
    const struct {
        FunctionKind kind;
        std::vector<int> ids;
    } lists[] = {
        {FunctionKind::Mouse, {1005, 1006, 1007, 1012, 1011, 1008, 1013, 1014, 1015, 1016, 1027}},
        {FunctionKind::Dpi, {1101, 1019, 1020}},
        {FunctionKind::Profile, {1024, 1025, 1026}},
        {FunctionKind::Media, {1038, 1039, 1037, 1036, 1035, 1033, 1034}},
        {FunctionKind::Shortcut, {1093, 1103, 1099, 1102, 1100, 1071, 1074, 1075, 1076}},
        {FunctionKind::Key, {}},
        {FunctionKind::Default, {}},
    };
    for (const auto& list : lists) {
        const std::span<const int> ids = CButtonFunctions::ItemStringIds(list.kind);
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), list.ids)
            << "kind " << static_cast<int>(list.kind);
        EXPECT_EQ(CButtonFunctions::ItemCodes(list.kind).size(), list.ids.size());
    }
    for (int k = 0; k <= 9; ++k) {
        EXPECT_EQ(CButtonFunctions::CategoryStringId(static_cast<FunctionKind>(k)), 56 + k);
    }
}

// A language with a text for every item, "T<id>".
class AssignLanguageTest : public testing::Test {
protected:
    void SetUp() override {
        QFile f(m_dir.filePath(QStringLiteral("lan_en.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int id = 1; id <= 1200; ++id) {
            f.write(QStringLiteral("%1=T%1\n").arg(id).toUtf8());
        }
        f.write("1038=" + QByteArray(70, 'v') + "\n"); // longer than any caption
        f.close();
        ASSERT_TRUE(m_language.Load(m_dir.path() + QLatin1Char('/'), QStringLiteral("en")));
    }

    QTemporaryDir m_dir;
    CLanguage m_language;
};

TEST_F(AssignLanguageTest, SelectingAnItemSetsKindTextsAndCode) {
    ButtonAssignment r;
    r.byVKey = 0x41;
    CButtonFunctions::SelectItem(r, m_language, FunctionKind::Mouse, 0);
    EXPECT_EQ(r.iButton, 2);
    EXPECT_EQ(r.iClick, 0);
    EXPECT_EQ(r.byFun, 1);
    EXPECT_EQ(r.keyName, QStringLiteral("T1005"));
    EXPECT_EQ(r.byString, QStringLiteral("T1005"));
    EXPECT_EQ(r.byVKey, 0x41);

    // Media item 0: code 31 and its (long) text, cut to the caption column.
    CButtonFunctions::SelectItem(r, m_language, FunctionKind::Media, 0);
    EXPECT_EQ(r.byFun, 31);
    EXPECT_EQ(r.keyName, QString(49, QLatin1Char('v')));
    EXPECT_EQ(r.byString, QString(70, QLatin1Char('v')));

    // An item outside the list changes nothing and indexes nothing.
    const ButtonAssignment before = r;
    CButtonFunctions::SelectItem(r, m_language, FunctionKind::Dpi, 3);
    EXPECT_EQ(r, before);
    EXPECT_TRUE(CButtonFunctions::ItemText(m_language, FunctionKind::Dpi, 3).isEmpty());
}

TEST_F(AssignLanguageTest, DisabledKeepsEverythingButKindItemCodeAndTexts) {
    ButtonAssignment r;
    r.IDs = 11;
    r.pID = 2;
    r.keyID = 4;
    r.iButton = 4;
    r.iClick = 3;
    r.byFun = 16;
    r.byVKey = 7;
    r.byID = 7;
    r.iMode = 2;
    r.iCount = 9;
    r.bDelay = 1;
    r.iDelay = 300;
    ButtonAssignment expected = r;
    expected.iButton = 9;
    expected.iClick = 0;
    expected.byFun = 6;
    expected.keyName = expected.byString = QStringLiteral("T65");
    CButtonFunctions::MakeDisabled(r, m_language);
    EXPECT_EQ(r, expected);
}

ButtonAssignment Key(int keyID, FunctionKind kind, int iClick) {
    ButtonAssignment r;
    r.keyID = keyID;
    r.iButton = static_cast<int>(kind);
    r.iClick = iClick;
    return r;
}

struct PrimaryCase {
    const char* name;
    std::vector<ButtonAssignment> records;
    int soleKey;
    std::vector<int> locked; // keys that may not be reassigned
};

void PrintTo(const PrimaryCase& c, std::ostream* os) {
    *os << c.name;
}

class PrimaryClickTest : public testing::TestWithParam<PrimaryCase> {};

TEST_P(PrimaryClickTest, OnlyTheSolePrimaryClickIsLocked) {
    const PrimaryCase& c = GetParam();
    EXPECT_EQ(CButtonFunctions::SolePrimaryClickKey(c.records), c.soleKey);
    for (const ButtonAssignment& r : c.records) {
        const bool locked = std::find(c.locked.begin(), c.locked.end(), r.keyID) != c.locked.end();
        EXPECT_EQ(CButtonFunctions::MayReassign(c.records, r.keyID), !locked) << r.keyID;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PrimaryClickTest,
    testing::Values(
        PrimaryCase{"oneLeftClick",
                    {Key(1, FunctionKind::Mouse, 0), Key(2, FunctionKind::Mouse, 1)},
                    1,
                    {1}},
        PrimaryCase{"twoLeftClicks",
                    {Key(1, FunctionKind::Mouse, 0), Key(5, FunctionKind::Mouse, 0)},
                    0,
                    {}},
        PrimaryCase{"none", {Key(1, FunctionKind::Mouse, 1), Key(2, FunctionKind::Key, 0)}, 0, {}},
        // Item 0 of another kind is not the primary click.
        PrimaryCase{
            "dpiItem0", {Key(1, FunctionKind::Dpi, 0), Key(8, FunctionKind::Mouse, 0)}, 8, {8}}),
    [](const testing::TestParamInfo<PrimaryCase>& info) { return std::string(info.param.name); });

TEST(AssignFitTest, LongTextsAreCutToTheirColumns) {
    ButtonAssignment r;
    r.keyName = QString(20, QChar(0x952E)); // 60 bytes of UTF-8
    r.byString = QString(300, QLatin1Char('s'));
    CButtonFunctions::FitTexts(r);
    EXPECT_EQ(r.keyName, QString(16, QChar(0x952E))); // 48 bytes: a 17th would need 51
    EXPECT_EQ(r.byString, QString(254, QLatin1Char('s')));
}

// The factory rows the database is built with agree with the factory table
// and with the derivation: every stored code is the one its kind and item give.
TEST(AssignFactoryRowsTest, ShippedFactoryRowsMatchTheFactoryFunctions) {
    CTestDatabase t;
    ASSERT_TRUE(t.Open());
    CProfileStore store(t.db);
    std::vector<ButtonAssignment> rows = store.LoadFactoryRows(false);
    for (const ButtonAssignment& r : store.LoadFactoryRows(true)) {
        rows.push_back(r);
    }
    ASSERT_EQ(rows.size(), 9u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& f = CButtonFunctions::FactoryFunctions()[i];
        EXPECT_EQ(rows[i].keyID, f.keyID);
        EXPECT_EQ(rows[i].iButton, static_cast<int>(f.kind)) << "key " << f.keyID;
        EXPECT_EQ(rows[i].iClick, f.iClick) << "key " << f.keyID;
        EXPECT_EQ(rows[i].byFun, f.byFun) << "key " << f.keyID;
        EXPECT_EQ(CButtonFunctions::DeriveByFun(rows[i]), rows[i].byFun) << "key " << f.keyID;
        EXPECT_EQ(CValueRanges::ButtonFault(rows[i]), QString()) << "key " << f.keyID;
        EXPECT_EQ(rows[i].keyName, rows[i].byString);
        EXPECT_FALSE(rows[i].keyName.isEmpty());
    }
    // Captions are the English texts of the items, as the pages would set them.
    CLanguage english;
    ASSERT_TRUE(english.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en")));
    for (const ButtonAssignment& r : rows) {
        EXPECT_EQ(r.keyName, CButtonFunctions::ItemText(
                                 english, static_cast<FunctionKind>(r.iButton), r.iClick))
            << "key " << r.keyID;
    }
    const std::vector<int> codes = {1, 2, 3, 13, 21, 9, 10, 7, 8};
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(rows[i].byFun, codes[i]);
    }
    // The first profile starts with exactly one primary click, on key 1.
    const int pid = store.ListProfiles().at(0).pid;
    std::vector<ButtonAssignment> profile = store.LoadMainButtons(pid);
    for (const ButtonAssignment& r : store.LoadSideButtons(pid)) {
        profile.push_back(r);
    }
    EXPECT_EQ(CButtonFunctions::SolePrimaryClickKey(profile), 1);
    EXPECT_EQ(store.PrimaryClickCount(pid), 1);
}

} // namespace
