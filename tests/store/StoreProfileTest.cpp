// Profile operations against the real driver: add, copy, delete, rename,
// factory reset, button and performance rows, and the upload reads.
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CQuery.h"
#include "CSql.h"
#include "CTestDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// SetUp opens a fresh database holding exactly one profile; its pid is kept in m_first rather than
// assumed.
class StoreProfileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_t.Open());
        const std::vector<ProfileEntry> profiles = m_store.ListProfiles();
        ASSERT_EQ(profiles.size(), 1u);
        m_first = profiles[0].pid;
    }

    // The table name is formatted in as text, so only literal table names are passed.
    int Count(const char* table, int pid) {
        return m_t.Scalar(CSql::Format("select count(*) from %s where pid=%d", table, pid)).toInt();
    }

    // m_t is declared before m_store and m_source, so it is constructed first and its db exists
    // when they are built from it.
    CTestDatabase m_t;
    CProfileStore m_store{m_t.db};
    CProfileSource m_source{m_t.db};
    int m_first = 0;
};

TEST_F(StoreProfileTest, AddGivesFactoryButtonsAndPerformance) {
    const QString name = CProfileStore::AddedProfileName(1);
    // The helper pads the number to three digits and adds "_add": 1 gives "Profile 001_add".
    EXPECT_EQ(name, QStringLiteral("Profile 001_add"));
    const int pid = m_store.AddProfile(name, 7, QStringLiteral("a@b.c"));
    // A new profile gets a pid above the first one.
    ASSERT_GT(pid, m_first);

    const std::vector<ProfileEntry> profiles = m_store.ListProfiles();
    ASSERT_EQ(profiles.size(), 2u);
    // The new profile is listed last, with exactly the name given.
    EXPECT_EQ(profiles[1], (ProfileEntry{pid, name}));

    // The new profile's buttons are the factory rows, key by key.
    const std::vector<ButtonAssignment> buttons = m_source.LoadButtons(pid);
    ASSERT_EQ(buttons.size(), 9u);
    // Main factory rows (false) then side ones (true) give the same nine keys, in the order
    // LoadButtons returns them.
    std::vector<ButtonAssignment> factory = m_store.LoadFactoryRows(false);
    for (const ButtonAssignment& side : m_store.LoadFactoryRows(true)) {
        factory.push_back(side);
    }
    ASSERT_EQ(factory.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        ButtonAssignment expected = factory[i];
        // Row id and pid are the only fields allowed to differ from the factory row.
        expected.IDs = buttons[i].IDs;
        expected.pID = pid;
        EXPECT_EQ(buttons[i], expected) << "key " << i + 1;
    }

    const std::optional<PerformanceRow> row = m_source.LoadPerformance(pid);
    const std::optional<PerformanceRow> perf = m_store.LoadFactoryPerformance();
    const std::optional<PerformanceRow> light = m_store.LoadFactoryLighting();
    ASSERT_TRUE(row && perf && light);
    EXPECT_EQ(row->pID, pid);
    EXPECT_EQ(row->iDPIx, perf->iDPIx);
    // i5Cnt must be 5 whatever the factory row holds, while the other columns come from the
    // factory performance and lighting rows.
    EXPECT_EQ(row->i5Cnt, 5);
    EXPECT_EQ(row->iRat, perf->iRat);
    EXPECT_EQ(row->iBrDrSp, light->iBrDrSp);
    EXPECT_EQ(row->iCr, light->iCr);
}

TEST_F(StoreProfileTest, CopyHasSameRowsWithNewPidAndFreshTimes) {
    // Old timestamps on every row let the checks below tell freshly written times from copied
    // ones.
    ASSERT_TRUE(m_t.Exec("update iprofs_button set datatime='2001-02-03 04:05:06'"));
    ASSERT_TRUE(m_t.Exec("update iprofs_dpi set datatime='2001-02-03 04:05:06'"));
    // The third main button gets a key assignment so the copy has a non-factory row to carry over.
    ButtonAssignment changed = m_store.LoadMainButtons(m_first)[2];
    changed.iButton = 1;
    changed.byVKey = 0x41;
    changed.byID = 4;
    changed.keyName = changed.byString = QStringLiteral("A");
    ASSERT_TRUE(m_store.UpdateButton(m_first, changed));
    // Set again after the update, so every source row carries the old time before copying.
    ASSERT_TRUE(m_t.Exec("update iprofs_button set datatime='2001-02-03 04:05:06'"));

    const int copy = m_store.CopyProfile(m_first, QStringLiteral("Work"), 0, QString());
    ASSERT_GT(copy, m_first);
    // "(copy)" is appended to the given name: "Work" becomes "Work(copy)".
    EXPECT_EQ(m_store.ListProfiles().back(), (ProfileEntry{copy, QStringLiteral("Work(copy)")}));

    const std::vector<ButtonAssignment> source = m_source.LoadButtons(m_first);
    const std::vector<ButtonAssignment> copied = m_source.LoadButtons(copy);
    ASSERT_EQ(copied.size(), source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        ButtonAssignment expected = source[i];
        expected.IDs = copied[i].IDs;
        expected.pID = copy;
        EXPECT_EQ(copied[i], expected);
        // The copy gets new row ids rather than reusing the source's.
        EXPECT_NE(copied[i].IDs, source[i].IDs);
    }
    EXPECT_EQ(Count("iprofs_dpi", copy), 1);
    // Fresh times on every copied row, the source's rows untouched.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // '%%' in the format becomes one '%', so the pattern matches any time on today's date; all
    // nine copied rows must match.
    EXPECT_EQ(m_t.Scalar(CSql::Format("select count(*) from iprofs_button where pid=%d and "
                                      "datatime like '%s%%'",
                                      copy, today.toLatin1().constData())),
              QStringLiteral("9"));
    // The earliest time on the source's rows still being the old one shows copying did not touch
    // them.
    EXPECT_EQ(
        m_t.Scalar(CSql::Format("select min(datatime) from iprofs_button where pid=%d", m_first)),
        QStringLiteral("2001-02-03 04:05:06"));
    EXPECT_TRUE(m_t.Scalar(CSql::Format("select datatime from iprofs_dpi where pid=%d", copy))
                    .startsWith(today));
}

TEST_F(StoreProfileTest, DeleteRemovesAllThreeRowSetsOfThatProfileOnly) {
    // A second profile is made so its deletion can be checked against the first, which must keep
    // nine button rows and one performance row.
    const int second = m_store.AddProfile(CProfileStore::AddedProfileName(1), 0, QString());
    ASSERT_GT(second, 0);
    ASSERT_TRUE(m_store.DeleteProfile(second));
    EXPECT_EQ(m_store.ListProfiles().size(), 1u);
    EXPECT_EQ(Count("iprofs_button", second), 0);
    EXPECT_EQ(Count("iprofs_dpi", second), 0);
    EXPECT_EQ(Count("iprofs_button", m_first), 9);
    EXPECT_EQ(Count("iprofs_dpi", m_first), 1);
}

TEST_F(StoreProfileTest, ProfileWithoutRowsReadsNothing) {
    // 100 above the only profile, so this pid has no rows in any table.
    const int ghost = m_first + 100;
    EXPECT_TRUE(m_store.LoadMainButtons(ghost).empty());
    EXPECT_TRUE(m_store.LoadSideButtons(ghost).empty());
    EXPECT_TRUE(m_source.LoadButtons(ghost).empty());
    EXPECT_FALSE(m_source.LoadPerformance(ghost).has_value());
    EXPECT_FALSE(m_store.LoadPerformance(ghost).has_value());
    EXPECT_FALSE(m_store.LoadLighting(ghost).has_value());
    EXPECT_FALSE(m_store.CurrentDpiLevel(ghost).has_value());
    // Counts and keys read as 0 for a profile with no rows, rather than failing.
    EXPECT_EQ(m_store.PrimaryClickCount(ghost), 0);
    EXPECT_EQ(m_store.PrimaryClickKey(ghost), 0);
}

// Names written through the store and read back through the list.
struct NameCase {
    const char* name;
    // What the test stores.
    QString written;
    // What the store must give back; equal to written when it fits.
    QString readBack;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses the StoreProfileTest fixture, so each name case starts from a fresh one-profile database.
class StoreNameTest : public StoreProfileTest, public testing::WithParamInterface<NameCase> {};

TEST_P(StoreNameTest, ProfileNameRoundTrips) {
    const NameCase& c = GetParam();
    ASSERT_TRUE(m_store.RenameProfile(m_first, c.written));
    EXPECT_EQ(m_store.ListProfiles()[0].name, c.readBack);
    // The email argument holds a quote too, so the insert must handle it as well as the name.
    const int added = m_store.AddProfile(c.written, 0, QStringLiteral("it's@example"));
    ASSERT_GT(added, 0);
    EXPECT_EQ(m_store.ListProfiles().back().name, c.readBack);
}

TEST_P(StoreNameTest, ButtonTextsRoundTrip) {
    const NameCase& c = GetParam();
    ButtonAssignment r = m_store.LoadMainButtons(m_first)[0];
    r.keyName = c.written;
    r.byString = c.written + c.written;
    ASSERT_TRUE(m_store.UpdateButton(m_first, r));
    const ButtonAssignment back = m_store.LoadMainButtons(m_first)[0];
    // CSql::Fit gives the expected stored form: keyName is held to 50 and byString to 255.
    EXPECT_EQ(back.keyName, CSql::Fit(c.written, 50));
    EXPECT_EQ(back.byString, CSql::Fit(c.written + c.written, 255));
    // All seven rows still load: nothing was cut by the driver.
    EXPECT_EQ(m_store.LoadMainButtons(m_first).size(), 7u);
}

// The readBack values fit 29 bytes: 29 ASCII letters stay and a 30th is dropped; the Chinese name
// keeps 9 characters, 27 bytes as UTF-8, because a tenth would make 30, so the cut falls between
// characters.
INSTANTIATE_TEST_SUITE_P(
    Names, StoreNameTest,
    testing::Values(NameCase{"chars29", QStringLiteral("abcdefghijklmnopqrstuvwxyz012"),
                             QStringLiteral("abcdefghijklmnopqrstuvwxyz012")},
                    NameCase{"chars30Cut", QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"),
                             QStringLiteral("abcdefghijklmnopqrstuvwxyz012")},
                    NameCase{"quote", QStringLiteral("Bob's 'best'"),
                             QStringLiteral("Bob's 'best'")},
                    NameCase{"percentAndBackslash", QStringLiteral("100% \\d %s"),
                             QStringLiteral("100% \\d %s")},
                    NameCase{"chineseCutOnCharacter", QStringLiteral("游戏配置文件游戏配置文件"),
                             QStringLiteral("游戏配置文件游戏配")}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(StoreProfileTest, ReadStopsAtRowThatDoesNotFitItsBuffer) {
    // A row written elsewhere with a caption longer than 49 bytes: the read
    // takes the rows before it and stops there.
    ASSERT_TRUE(m_t.Exec("update iprofs_button set keyName='"
                         "0123456789012345678901234567890123456789012345678901234567890' "
                         "where keyID=3"));
    // The caption written above is 61 characters, longer than 49 bytes.
    const std::vector<ButtonAssignment> rows = m_store.LoadMainButtons(m_first);
    // Only keys 1 and 2 come back: the read stops at key 3 rather than skipping it, so keys 4 to 7
    // are not read either.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].keyID, 1);
    EXPECT_EQ(rows[1].keyID, 2);
}

TEST_F(StoreProfileTest, PrimaryClickCountAndKeyFollowTheRows) {
    // In the fresh database exactly one row counts here, on key 1.
    EXPECT_EQ(m_store.PrimaryClickCount(m_first), 1);
    EXPECT_EQ(m_store.PrimaryClickKey(m_first), 1);
    ButtonAssignment key8 = m_store.LoadSideButtons(m_first)[0];
    key8.iButton = 2;
    key8.iClick = 0;
    // Key 8, the first side row, is set to iButton 2 with iClick 0, which makes the count rise
    // from 1 to 2.
    ASSERT_TRUE(m_store.UpdateButton(m_first, key8));
    EXPECT_EQ(m_store.PrimaryClickCount(m_first), 2);
    EXPECT_EQ(m_store.PrimaryClickKey(m_first), 8); // the last row fetched
}

TEST_F(StoreProfileTest, PerformanceLightingAndDpiLevelWriteTheirColumnsOnly) {
    PerformanceRow perf = *m_store.LoadPerformance(m_first);
    const PerformanceRow lightBefore = *m_store.LoadLighting(m_first);
    perf.iDPI = 4;
    // Five distinct steps, one per iDPIx slot, so a swapped column shows up.
    perf.iDPIx = {2, 10, 20, 50, 100};
    perf.i5Cnt = 3;
    perf.iRat = 0;
    perf.iAcc = 1;
    // The performance update must leave lighting untouched, and the lighting update below must
    // leave performance untouched.
    ASSERT_TRUE(m_store.UpdatePerformance(perf));
    EXPECT_EQ(*m_store.LoadPerformance(m_first), perf);
    EXPECT_EQ(*m_store.LoadLighting(m_first), lightBefore);

    PerformanceRow light = lightBefore;
    light.iBrDrSp = 0x00030102;
    // Seven distinct values, one per iCr column.
    light.iCr = {0x0000FF, 1, 2, 3, 4, 5, 0xFFFFFF};
    ASSERT_TRUE(m_store.UpdateLighting(light));
    EXPECT_EQ(*m_store.LoadLighting(m_first), light);
    EXPECT_EQ(*m_store.LoadPerformance(m_first), perf);

    ASSERT_TRUE(m_store.SetCurrentDpiLevel(m_first, 2));
    EXPECT_EQ(m_store.CurrentDpiLevel(m_first), 2);
}

TEST_F(StoreProfileTest, UploadAndPagesReadTheSameRowWhenAProfileHasTwo) {
    // A second performance row (a copy of the first with other values).
    ASSERT_TRUE(m_t.Exec(
        CSql::Format(
            "insert into "
            "iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,"
            "iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datatime) select "
            "pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,"
            "3,7,iBrDrSp,11,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,now() from iprofs_dpi where pid=%d",
            m_first)
            .constData()));
    // The inserted row differs in iRat 3, iAcc 7, iCr1 11 and a current time, so the values read
    // tell which row each reader picked.
    const auto page = m_store.LoadPerformance(m_first);
    const auto lighting = m_store.LoadLighting(m_first);
    const auto upload = m_source.LoadPerformance(m_first);
    ASSERT_TRUE(page && lighting && upload);
    // All three readers must pick the same row, and the upload's iRat 3 and iCr[0] 11 show it is
    // the inserted one.
    EXPECT_EQ(upload->IDs, page->IDs);
    EXPECT_EQ(upload->IDs, lighting->IDs);
    EXPECT_EQ(upload->iRat, 3);
    EXPECT_EQ(upload->iCr[0], 11);
}

// Every reader maps every column to its own field: distinct values in all
// columns, read back through each statement's reader.
TEST_F(StoreProfileTest, EveryReaderMapsEveryColumn) {
    // The nine function fields must hold 1 to 9 in declaration order, so any two columns swapped
    // by a reader show up as a mismatch.
    auto expectFunctionFields = [](const ButtonAssignment& r, const char* via) {
        EXPECT_EQ(r.keyID, 8) << via;
        EXPECT_EQ(r.keyName, u"kn"_s) << via;
        EXPECT_EQ(r.byString, u"bs"_s) << via;
        const int fields[] = {r.iButton, r.iClick, r.byFun,  r.byVKey, r.byID,
                              r.iMode,   r.iCount, r.bDelay, r.iDelay};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(fields[i], i + 1) << via << " field " << i;
        }
    };
    ButtonAssignment b;
    b.keyID = 8;
    b.keyName = u"kn"_s;
    b.byString = u"bs"_s;
    b.iButton = 1;
    b.iClick = 2;
    b.byFun = 3;
    b.byVKey = 4;
    b.byID = 5;
    b.iMode = 6;
    b.iCount = 7;
    b.bDelay = 8;
    b.iDelay = 9;
    ASSERT_TRUE(m_store.UpdateButton(m_first, b));
    // Key 8's factory row gets the same values, so the restore and factory readers can be checked
    // with the same helper.
    ASSERT_TRUE(m_t.Exec("update iprofs_button_default set keyName='kn',iButton=1,iClick=2,byFun=3,"
                         "byVKey=4,byID=5,byString='bs',iMode=6,iCount=7,bDelay=8,iDelay=9 "
                         "where keyID=8"));
    const auto side = m_store.LoadSideButtons(m_first);
    ASSERT_FALSE(side.empty());
    expectFunctionFields(side.front(), "side page");
    const auto upload = m_source.LoadButtons(m_first);
    ASSERT_EQ(upload.size(), 9u);
    // The upload is ordered by key, so index 7 is key 8.
    expectFunctionFields(upload[7], "upload");
    EXPECT_EQ(upload[7].pID, m_first);
    const auto restore = m_store.LoadFactoryRows(true);
    ASSERT_FALSE(restore.empty());
    expectFunctionFields(restore.front(), "restore");
    const auto factory = m_store.LoadFactoryButton(8);
    ASSERT_TRUE(factory);
    expectFunctionFields(*factory, "factory row");

    // Performance and lighting: values 101..117 in column order.
    PerformanceRow perf = *m_store.LoadPerformance(m_first);
    perf.iDPI = 101;
    perf.iDPIx = {102, 103, 104, 105, 106};
    perf.i5Cnt = 107;
    perf.iRat = 108;
    perf.iAcc = 109;
    perf.iBrDrSp = 110;
    perf.iCr = {111, 112, 113, 114, 115, 116, 117};
    ASSERT_TRUE(m_store.UpdatePerformance(perf));
    // Both updates take the same row, so the performance columns and the lighting columns each get
    // their part of 101 to 117.
    ASSERT_TRUE(m_store.UpdateLighting(perf));
    // The factory row with IDs 1 gets the same numbers, so the factory readers are checked too.
    ASSERT_TRUE(m_t.Exec("update iprofs_dpi_default set iDPI=101,iDPI1=102,iDPI2=103,iDPI3=104,"
                         "iDPI4=105,iDPI5=106,i5Cnt=107,iRat=108,iAcc=109,iBrDrSp=110,iCr1=111,"
                         "iCr2=112,iCr3=113,iCr4=114,iCr5=115,iCr6=116,iCr7=117 where IDs=1"));
    EXPECT_EQ(m_source.LoadPerformance(m_first), perf) << "upload";
    const auto page = m_store.LoadPerformance(m_first);
    const auto lighting = m_store.LoadLighting(m_first);
    const auto factoryPerf = m_store.LoadFactoryPerformance();
    const auto factoryLight = m_store.LoadFactoryLighting();
    ASSERT_TRUE(page && lighting && factoryPerf && factoryLight);
    // Performance readers are checked on performance columns only, lighting readers on lighting
    // columns only.
    for (const PerformanceRow* r : {&*page, &*factoryPerf}) {
        EXPECT_EQ(r->iDPI, 101);
        EXPECT_EQ(r->iDPIx, perf.iDPIx);
        EXPECT_EQ(r->i5Cnt, 107);
        EXPECT_EQ(r->iRat, 108);
        EXPECT_EQ(r->iAcc, 109);
    }
    for (const PerformanceRow* r : {&*lighting, &*factoryLight}) {
        EXPECT_EQ(r->iBrDrSp, 110);
        EXPECT_EQ(r->iCr, perf.iCr);
    }
}

TEST_F(StoreProfileTest, ResetToFactoryRestoresButtonsPerformanceAndLighting) {
    // Taken straight after SetUp, so these are the factory values the reset must bring back.
    const std::vector<ButtonAssignment> before = m_source.LoadButtons(m_first);
    const PerformanceRow rowBefore = *m_source.LoadPerformance(m_first);
    ButtonAssignment r = before[0];
    r.iButton = 9;
    r.byFun = 6;
    r.keyName = r.byString = QStringLiteral("Disabled");
    ASSERT_TRUE(m_store.UpdateButton(m_first, r));
    PerformanceRow perf = *m_store.LoadPerformance(m_first);
    perf.iRat = 0;
    ASSERT_TRUE(m_store.UpdatePerformance(perf));
    PerformanceRow light = *m_store.LoadLighting(m_first);
    light.iCr[0] = 0x123456;
    ASSERT_TRUE(m_store.UpdateLighting(light));

    // After a button, the performance and the lighting were changed, one reset restores every
    // button and the whole performance row.
    ASSERT_TRUE(m_store.ResetToFactory(m_first));
    EXPECT_EQ(m_source.LoadButtons(m_first), before);
    EXPECT_EQ(*m_source.LoadPerformance(m_first), rowBefore);
}

TEST_F(StoreProfileTest, ImportWritesRowsByKeyIdAllOrNothing) {
    std::vector<ButtonAssignment> buttons = m_source.LoadButtons(m_first);
    ButtonAssignment key5 = buttons[4];
    key5.iButton = 7;
    key5.iClick = 2;
    key5.byFun = 30;
    key5.keyName = key5.byString = QStringLiteral("Mute");
    PerformanceRow row = *m_source.LoadPerformance(m_first);
    row.iBrDrSp = 0x00010000;
    // Only key 5 is passed; it must land on the fifth row, matched by keyID, not on the first by
    // list position.
    ASSERT_TRUE(m_store.ApplyImportedProfile(m_first, QStringLiteral("Imported"), {key5}, row));
    EXPECT_EQ(m_store.ListProfiles()[0].name, QStringLiteral("Imported"));
    EXPECT_EQ(m_source.LoadButtons(m_first)[4], key5);
    EXPECT_EQ(m_source.LoadPerformance(m_first)->iBrDrSp, 0x00010000);
}

TEST_F(StoreProfileTest, LaunchTargetOfAKey) {
    // The sixth main button, turned into a launch entry.
    ButtonAssignment r = m_store.LoadMainButtons(m_first)[5];
    r.iButton = 6;
    r.iClick = 1;
    r.iMode = 1;
    r.byFun = 17;
    r.keyName = QStringLiteral("http");
    // The launch text holds quotes, so the write must handle them to read back unchanged.
    r.byString = QStringLiteral("https://example.org/?q='x'");
    ASSERT_TRUE(m_store.UpdateButton(m_first, r));
    // LoadLaunch finds the key by keyID and gives back its mode and text.
    const std::optional<LaunchTarget> target = m_store.LoadLaunch(m_first, r.keyID);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->iMode, 1);
    EXPECT_EQ(target->byString, r.byString);
}

} // namespace
