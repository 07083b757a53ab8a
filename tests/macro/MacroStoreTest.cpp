// Macro storage against the real driver: create, list, copy, rename, delete
// and save with its counters; a save that fails part-way changes nothing.
#include "CMacroStore.h"
#include "CQuery.h"
#include "CSql.h"
#include "CTestDatabase.h"
#include "MacroWord.h"

#include <gtest/gtest.h>

namespace {

using T = MacroEventType;

// m_t is declared before m_store, so the database connection exists when the store is constructed
// from m_t.db.
class MacroStoreTest : public testing::Test {
protected:
    // Aborts the test if the test database cannot be opened, since every query needs it.
    void SetUp() override { ASSERT_TRUE(m_t.Open()); }

    // Action and MacroLen of a macro as stored.
    std::pair<int, int> Counters(int id) {
        // Reads the two counter columns of the macro's imacro row. The two BindInt calls match the
        // two selected columns in order, and the row is expected to exist.
        CQuery q(m_t.db, CSql::Format("select Action,MacroLen from imacro where ID=%d", id));
        q.BindInt();
        q.BindInt();
        EXPECT_TRUE(q.Fetch());
        return {q.Int(0), q.Int(1)};
    }

    CTestDatabase m_t;
    CMacroStore m_store{m_t.db};
    // Two delays and two events: a save of these gives Action 2 and MacroLen 4, i.e. the event
    // count and the word count.
    const std::vector<uint32_t> m_lines{
        MacroWord::MakeDelay(50), MacroWord::MakeEvent(T::KeyDown, 0x41, 0),
        MacroWord::MakeDelay(120), MacroWord::MakeEvent(T::KeyUp, 0x41, 1)};
};

TEST_F(MacroStoreTest, SaveWritesEventsInOrderAndCounters) {
    const int id = m_store.Create(CMacroStore::NewMacroName(1));
    ASSERT_GT(id, 0);
    // A newly created macro has both counters at zero before any save.
    EXPECT_EQ(Counters(id), std::make_pair(0, 0));
    ASSERT_TRUE(m_store.Save(id, m_lines));
    EXPECT_EQ(m_store.LoadEvents(id), m_lines);
    EXPECT_EQ(Counters(id), std::make_pair(2, 4));

    // Saving again replaces the events; it does not append.
    const std::vector<uint32_t> shorter{m_lines[1], m_lines[3]};
    ASSERT_TRUE(m_store.Save(id, shorter));
    EXPECT_EQ(m_store.LoadEvents(id), shorter);
    EXPECT_EQ(Counters(id), std::make_pair(2, 2));

    ASSERT_TRUE(m_store.Save(id, std::vector<uint32_t>{}));
    EXPECT_TRUE(m_store.LoadEvents(id).empty());
    EXPECT_EQ(Counters(id), std::make_pair(0, 0));
}

// Words with the top bit set, as the test name says, must come back equal after a save and load.
TEST_F(MacroStoreTest, WordsWithTheTopBitSetRoundTrip) {
    const int id = m_store.Create(QStringLiteral("Macro 001"));
    const std::vector<uint32_t> words{MacroWord::MakeDelay(MacroWord::kMaxDelayMs),
                                      MacroWord::MakeEvent(T::KeyUp, 0x41, 0xFFFF)};
    ASSERT_TRUE(m_store.Save(id, words));
    EXPECT_EQ(m_store.LoadEvents(id), words);
}

TEST_F(MacroStoreTest, CopyIsNamedWithSuffixAndHasTheSameWords) {
    const int id = m_store.Create(CMacroStore::NewMacroName(1));
    ASSERT_TRUE(m_store.Save(id, m_lines));
    // The copy is named by appending "(copy)" to the given name. Its words are copied, but its
    // counters stay 0,0 until it is saved.
    const int copy = m_store.Copy(id, QStringLiteral("Macro 001"));
    ASSERT_GT(copy, id);
    const std::vector<MacroEntry> list = m_store.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (MacroEntry{id, QStringLiteral("Macro 001")}));
    EXPECT_EQ(list[1], (MacroEntry{copy, QStringLiteral("Macro 001(copy)")}));
    EXPECT_EQ(m_store.LoadEvents(copy), m_lines);
    EXPECT_EQ(m_store.LoadEvents(id), m_lines);
    EXPECT_EQ(Counters(copy), std::make_pair(0, 0)); // until it is saved
}

TEST_F(MacroStoreTest, RenameAndDeleteTouchOnlyTheirMacro) {
    const int a = m_store.Create(QStringLiteral("a"));
    const int b = m_store.Create(QStringLiteral("b"));
    ASSERT_TRUE(m_store.Save(a, m_lines));
    ASSERT_TRUE(m_store.Save(b, m_lines));
    // The new name contains a quote and is 29 characters long, and List must return it exactly.
    ASSERT_TRUE(m_store.Rename(b, QStringLiteral("it's b, 29 characters long..")));
    ASSERT_TRUE(m_store.Delete(a));
    const std::vector<MacroEntry> list = m_store.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (MacroEntry{b, QStringLiteral("it's b, 29 characters long..")}));
    EXPECT_TRUE(m_store.LoadEvents(a).empty());
    EXPECT_EQ(m_store.LoadEvents(b), m_lines);
    // DeleteFromEditor also removes both the list entry and the stored events.
    ASSERT_TRUE(m_store.DeleteFromEditor(b));
    EXPECT_TRUE(m_store.List().empty());
    EXPECT_TRUE(m_store.LoadEvents(b).empty());
}

TEST_F(MacroStoreTest, NewNumbersKeepGrowingAfterDeletes) {
    const int a = m_store.Create(QStringLiteral("a"));
    ASSERT_TRUE(m_store.Delete(a));
    const int b = m_store.Create(QStringLiteral("b"));
    EXPECT_GT(b, a); // "max(id)" is always the newest macro
}

// The trigger aborts the insert of the third word. Save must return false and leave the old words
// and counters, so the whole save is undone together.
TEST_F(MacroStoreTest, InterruptedSaveLeavesTheMacroAsItWas) {
    const int id = m_store.Create(QStringLiteral("Macro 001"));
    ASSERT_TRUE(m_store.Save(id, m_lines));
    // The database refuses the third append of the next save: the save stops
    // between its statements, after the delete and the counters went through.
    const uint32_t poison = MacroWord::MakeEvent(T::KeyDown, 0x5A, 0);
    // The trigger compares macroInfo with the poison word taken as a signed int.
    ASSERT_TRUE(m_t.Exec(CSql::Format("create trigger stop_save before insert on imacros when "
                                      "new.macroInfo=%d begin select raise(abort,'interrupted'); "
                                      "end",
                                      static_cast<int>(poison))
                             .constData()));
    const std::vector<uint32_t> next{MacroWord::MakeDelay(10), MacroWord::MakeDelay(20), poison,
                                     MacroWord::MakeEvent(T::KeyUp, 0x5A, 1)};
    EXPECT_FALSE(m_store.Save(id, next));
    EXPECT_EQ(m_store.LoadEvents(id), m_lines);
    EXPECT_EQ(Counters(id), std::make_pair(2, 4));
    // The connection is usable afterwards and a clean save goes through.
    const std::vector<uint32_t> one{next[0]};
    ASSERT_TRUE(m_store.Save(id, one));
    EXPECT_EQ(m_store.LoadEvents(id), one);
}

} // namespace
