// A database the program cannot change (read-only, locked by another
// program) makes every change fail at once and tell why, leaving the rows as
// they were; files the program creates follow the umask.
#include "CNoDacOverride.h"
#include "CProfileStore.h"
#include "CStoreFailureText.h"
#include "CTestDatabase.h"
#include "StoreSession.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// The two ways the test makes the database unwritable; each is crossed with every entry of
// kOperations.
enum class Condition { ReadOnly, Locked };

// One store change under test: run gets the store and the profile id to act on.
struct Operation {
    const char* name;
    std::function<bool(CProfileStore&, int pid)> run; // true when it reports success
};

void PrintTo(const Operation& o, std::ostream* os) {
    *os << o.name;
}

void PrintTo(Condition c, std::ostream* os) {
    *os << (c == Condition::ReadOnly ? "read-only" : "locked");
}

// Add and copy count as success only when the returned id is above zero. Each name also becomes
// part of the generated test name, so it may hold only letters, digits and underscores.
const Operation kOperations[] = {
    {"add", [](CProfileStore& s, int) { return s.AddProfile(QStringLiteral("New"), 0, {}) > 0; }},
    {"copy",
     [](CProfileStore& s, int pid) { return s.CopyProfile(pid, QStringLiteral("P"), 0, {}) > 0; }},
    {"rename", [](CProfileStore& s, int pid) { return s.RenameProfile(pid, QStringLiteral("R")); }},
    {"delete", [](CProfileStore& s, int pid) { return s.DeleteProfile(pid); }},
    {"reset", [](CProfileStore& s, int pid) { return s.ResetToFactory(pid); }},
    {"dpiLevel", [](CProfileStore& s, int pid) { return s.SetCurrentDpiLevel(pid, 4); }},
    {"programs",
     [](CProfileStore& s, int pid) { return s.SetProfileMatch(pid, QStringLiteral("kate")); }},
};

// What the user sees of a profile database: names, buttons, performance.
QString Snapshot(CProfileStore& store) {
    // Each profile adds its pid, name and match, its main button captions and its speed values;
    // joining with '|' gives one string that changes if any of these change.
    QStringList out;
    for (const ProfileEntry& e : store.ListProfiles()) {
        out << QString::number(e.pid) + e.name +
                   store.LoadProfileMatch(e.pid).value_or(QStringLiteral("?"));
        for (const ButtonAssignment& b : store.LoadMainButtons(e.pid)) {
            out << b.keyName;
        }
        if (const auto perf = store.LoadPerformance(e.pid)) {
            out << QString::number(perf->iDPI) + QLatin1Char(',') + QString::number(perf->iRat);
        }
    }
    return out.join(QLatin1Char('|'));
}

using Param = std::tuple<Condition, Operation>;

// m_t is a member, so each parameter combination builds and changes its own database in SetUp.
class StoreUnwritableTest : public testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        // Build the database and give the first profile a changed value, so
        // a reset would have something to change.
        StoreSession build(m_t.settings, m_t.language);
        ASSERT_TRUE(build.Open());
        ASSERT_TRUE(build.store.SetCurrentDpiLevel(1, 0));
    }

    CTestDatabase m_t;
};

TEST_P(StoreUnwritableTest, FailsAtOnceTellsWhyAndChangesNothing) {
    const auto& [condition, operation] = GetParam();
    // Only the read-only case constructs this, and it lives until the test ends, covering the
    // session opened below.
    std::optional<CNoDacOverride> asUser;
    // Holds the second session that keeps the write lock; stays empty in the read-only case.
    std::unique_ptr<StoreSession> holder;
    if (condition == Condition::ReadOnly) {
        // Clearing every write bit makes the file unwritable while its folder stays untouched.
        ASSERT_TRUE(QFile::setPermissions(m_t.settings.DatabasePath(),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        asUser.emplace(); // before the worker thread starts: it inherits
    }
    StoreSession s(m_t.settings, m_t.language);
    ASSERT_TRUE(s.Open());
    if (condition == Condition::Locked) {
        // Another program holds the write lock for the whole test.
        holder = std::make_unique<StoreSession>(m_t.settings, m_t.language);
        ASSERT_TRUE(holder->Open());
        ASSERT_TRUE(holder->db.BeginTransaction());
        // The update inside the open transaction takes the write lock; nothing commits it while
        // the checks run.
        ASSERT_TRUE(holder->db.Execute("update iprofile set ProfileMatch='held'"));
    }
    const QString before = Snapshot(s.store);
    // The count before the change; the check below needs it to rise, not just to be non-zero.
    const quint64 failures = s.db.FailureCount();

    QElapsedTimer timer;
    timer.start();
    // Profile 1 is the one SetUp built and changed, so every operation has a real row to act on.
    EXPECT_FALSE(operation.run(s.store, 1));
    // A change that waited on the lock for a long timeout would still return false but fails here.
    EXPECT_LT(timer.elapsed(), 2000) << "the wait for a lock must stay short";

    EXPECT_GT(s.db.FailureCount(), failures) << "the failure must be counted";
    const CDatabase::Failure expected =
        condition == Condition::ReadOnly ? CDatabase::Failure::ReadOnly : CDatabase::Failure::Busy;
    EXPECT_EQ(s.db.LastFailure(), expected);
    // The text shown to the user must carry both the reason in the loaded language and the
    // database path.
    const QString text = CStoreFailureText::ForLastFailure(&m_t.language, s.db);
    EXPECT_TRUE(text.contains(m_t.language.String(
        condition == Condition::ReadOnly ? CStoreFailureText::ReadOnly : CStoreFailureText::Busy)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(m_t.settings.DatabasePath())) << text.toStdString();
    // Equal snapshots show the failed change left names, buttons and speed values as they were.
    EXPECT_EQ(Snapshot(s.store), before);
    if (holder) {
        // The lock is given up only after every check, so the store met it held throughout.
        holder->db.EndTransaction(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnwritableTest,
                         testing::Combine(testing::Values(Condition::ReadOnly, Condition::Locked),
                                          testing::ValuesIn(kOperations)),
                         [](const testing::TestParamInfo<Param>& info) {
                             return std::string(std::get<0>(info.param) == Condition::ReadOnly
                                                    ? "readOnly_"
                                                    : "locked_") +
                                    std::get<1>(info.param).name;
                         });

mode_t ModeOf(const QString& path) {
    struct stat st {};
    // Keeps only the permission bits; a stat failure gives 0, which fails any comparison with a
    // real mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Sets the process umask for the test and puts the old one back.
class UmaskScope {
public:
    // umask returns the previous mask, which is kept so the destructor can put it back; copying is
    // deleted so this happens once.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_old;
};

TEST(StoreFilesTest, FilesFollowTheUmaskAlsoAfterAReadOnlyRun) {
    // With umask 0002 a file asked for with mode 0666 gets 0666 & ~0002 = 0664, the mode every
    // check below expects.
    const UmaskScope umask(0002);
    CTestDatabase t;
    const QString path = t.settings.DatabasePath();
    {
        StoreSession build(t.settings, t.language);
        ASSERT_TRUE(build.Open());
    }
    EXPECT_EQ(ModeOf(path), 0664u) << "a new database follows the umask";

    // 0444 makes the database read-only for its owner too.
    ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    {
        const CNoDacOverride asUser;
        StoreSession readOnly(t.settings, t.language);
        ASSERT_TRUE(readOnly.Open());
        // The read-only run can still list the one factory profile but cannot rename it.
        EXPECT_EQ(readOnly.store.ListProfiles().size(), 1u);
        EXPECT_FALSE(readOnly.store.RenameProfile(1, QStringLiteral("x")));
    }
    for (const QString& companion :
         {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        // The companion files need not exist after a read-only run; only those that do are
        // checked.
        if (QFile::exists(companion)) {
            EXPECT_EQ(ModeOf(companion), 0664u) << companion.toStdString();
        }
    }

    // Writable again: the next run stores changes.
    ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
    // A fresh session after the mode is back to 0664 shows the read-only run did not leave the
    // database stuck.
    const CNoDacOverride asUser;
    StoreSession again(t.settings, t.language);
    ASSERT_TRUE(again.Open());
    EXPECT_TRUE(again.store.RenameProfile(1, QStringLiteral("Writable")));
    EXPECT_EQ(again.store.ListProfiles().at(0).name, QStringLiteral("Writable"));
}

} // namespace
