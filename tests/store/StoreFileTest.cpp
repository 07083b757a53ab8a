// The database file on disk: a file deleted or replaced while the program
// runs loses nothing; folders with characters a connection string cannot
// carry work; the connection message comes from the language files; a failed
// build leaves nothing behind; a new database holds only what the catalogue's
// statements put there; multi-statement changes are all or nothing.
#include "CDatabaseCreator.h"
#include "CMacroStore.h"
#include "CNoDacOverride.h"
#include "CProfileSource.h"
#include "CSql.h"
#include "CStoreFailureText.h"
#include "CTestDatabase.h"
#include "StoreSession.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// ---- A file deleted or replaced while the program runs ------------------------

struct DeletedCase {
    const char* name;
    bool companionsToo; // the -wal and -shm files are deleted as well
    bool writeAfter;    // a change is made after the deletion (else: the program ends)
};

void PrintTo(const DeletedCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case builds its own CTestDatabase inside the test body.
class StoreDeletedFileTest : public testing::TestWithParam<DeletedCase> {};

TEST_P(StoreDeletedFileTest, ProfilesSurviveInTheFileAtThePath) {
    const DeletedCase& c = GetParam();
    CTestDatabase t;
    const QString path = t.settings.DatabasePath();
    // The name the next run must read back: "Before" unless the case renames again after the
    // deletion.
    QString expected = QStringLiteral("Before");
    {
        StoreSession s(t.settings, t.language);
        ASSERT_TRUE(s.Open());
        // A second profile makes the final check also confirm that rows other than the renamed one
        // survive.
        ASSERT_GT(s.store.AddProfile(QStringLiteral("Second"), 0, {}), 0);
        ASSERT_TRUE(s.store.RenameProfile(1, expected));
        // The file is removed while this session still has it open.
        ASSERT_TRUE(QFile::remove(path));
        if (c.companionsToo) {
            // Results are not checked: the companion files may not exist at this point.
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
        }
        if (c.writeAfter) {
            expected = QStringLiteral("After");
            EXPECT_TRUE(s.store.RenameProfile(1, expected));
            // The change must leave a file at the path, not just succeed against the removed one.
            EXPECT_TRUE(QFile::exists(path));
            // Later changes reach the file at the path, not the deleted one.
            ASSERT_TRUE(s.store.SetCurrentDpiLevel(1, 3));
        }
        // s.box collects what the session would show the user; a deleted file must be handled
        // without any message.
        EXPECT_TRUE(s.box.texts.isEmpty()) << s.box.texts.join(u'|').toStdString();
    }
    // In the programEnds cases nothing was written after the deletion, so closing the session
    // alone has to put the data back at the path.
    ASSERT_TRUE(QFile::exists(path));
    StoreSession next(t.settings, t.language);
    ASSERT_TRUE(next.Open());
    const std::vector<ProfileEntry> profiles = next.store.ListProfiles();
    // Two profiles in pid order: the renamed first one, then "Second".
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].name, expected);
    EXPECT_EQ(profiles[1].name, QStringLiteral("Second"));
    if (c.writeAfter) {
        EXPECT_EQ(next.store.CurrentDpiLevel(1), 3);
    }
}

// The four cases cross deleting the companion files too with changing again versus just closing.
INSTANTIATE_TEST_SUITE_P(Cases, StoreDeletedFileTest,
                         testing::Values(DeletedCase{"changeAfter", false, true},
                                         DeletedCase{"changeAfterAllFilesGone", true, true},
                                         DeletedCase{"programEnds", false, false},
                                         DeletedCase{"programEndsAllFilesGone", true, false}),
                         [](const testing::TestParamInfo<DeletedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(StoreDeletedFileWithoutWayBackTest, IsToldAndWrittenBackLater) {
    CTestDatabase t;
    const QString path = t.settings.DatabasePath();
    const QByteArray folder = QFile::encodeName(t.settings.userFolder);
    // Built before the session, so the session meets the folder's permission bits even when the
    // tests run as root.
    const CNoDacOverride asUser; // root would write into the locked folder anyway
    StoreSession s(t.settings, t.language);
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.store.RenameProfile(1, QStringLiteral("Kept")));
    ASSERT_TRUE(QFile::remove(path));
    // 0555 leaves the folder readable but unwritable, so the deleted file cannot be made again.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);

    // The rename must fail and be reported as Gone rather than land in the removed file.
    EXPECT_FALSE(s.store.RenameProfile(1, QStringLiteral("Lost")));
    EXPECT_EQ(s.db.LastFailure(), CDatabase::Failure::Gone);
    const QString text = CStoreFailureText::ForLastFailure(&t.language, s.db);
    EXPECT_TRUE(text.contains(t.language.String(CStoreFailureText::Gone))) << text.toStdString();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();

    // Once the folder can be written again, the next change brings the file back.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    // The same session recovers without reopening: after 0755 the next change succeeds and the
    // file is back.
    EXPECT_TRUE(s.store.RenameProfile(1, QStringLiteral("Back")));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(StoreReplacedFileTest, ReplacementIsUsedAndTheProfilesInUseAreSaved) {
    // A database with one profile, built first: every run registers its own
    // folder as the data source.
    CTestDatabase other;
    {
        // This database ends up with one profile named "Other" and becomes the replacement below.
        StoreSession s(other.settings, other.language);
        ASSERT_TRUE(s.Open());
        ASSERT_TRUE(s.store.RenameProfile(1, QStringLiteral("Other")));
    }
    CTestDatabase t;
    const QString path = t.settings.DatabasePath();
    StoreSession s(t.settings, t.language);
    ASSERT_TRUE(s.Open());
    // This run's database now has two profiles, the factory one and "Mine"; the replacement has
    // only one.
    ASSERT_GT(s.store.AddProfile(QStringLiteral("Mine"), 0, {}), 0);
    ASSERT_TRUE(QFile::remove(path));
    // Another database copied to the path while this session has the old one open is the
    // replacement under test.
    ASSERT_TRUE(QFile::copy(other.settings.DatabasePath(), path));

    const quint64 failures = s.db.FailureCount();
    // The first change after the swap fails and is counted, and LastFailure tells it apart from a
    // deleted file.
    EXPECT_FALSE(s.store.RenameProfile(1, QStringLiteral("Lost?")));
    EXPECT_GT(s.db.FailureCount(), failures);
    ASSERT_EQ(s.db.LastFailure(), CDatabase::Failure::Replaced);
    // The session keeps a copy of what it had; that file must exist and its path must appear in
    // the user's message.
    const QString saved = s.db.SavedCopyPath();
    ASSERT_TRUE(QFile::exists(saved)) << saved.toStdString();
    const QString text = CStoreFailureText::ForLastFailure(&t.language, s.db);
    EXPECT_TRUE(text.contains(saved)) << text.toStdString();

    // The replacement is what the program shows and changes from now on.
    ASSERT_EQ(s.store.ListProfiles().size(), 1u);
    // From here the session reads and writes the replacement: one profile named "Other", and
    // renaming it succeeds.
    EXPECT_EQ(s.store.ListProfiles()[0].name, QStringLiteral("Other"));
    EXPECT_TRUE(s.store.RenameProfile(1, QStringLiteral("Other2")));

    // The saved copy holds what this run had.
    CTestDatabase copy;
    // The saved copy is opened through a fresh CTestDatabase so it is read like any database at a
    // DatabasePath.
    ASSERT_TRUE(QFile::copy(saved, copy.settings.DatabasePath()));
    StoreSession check(copy.settings, copy.language);
    ASSERT_TRUE(check.Open());
    // Both of this run's profiles, "Mine" second, show the copy holds the data from before the
    // swap.
    ASSERT_EQ(check.store.ListProfiles().size(), 2u);
    EXPECT_EQ(check.store.ListProfiles()[1].name, QStringLiteral("Mine"));
}

// ---- Per-user folders whose path a connection string cannot carry -------------

class StoreFolderNameTest : public testing::TestWithParam<const char*> {};

TEST_P(StoreFolderNameTest, DatabaseIsBuiltAndOpened) {
    CTestDatabase t;
    // Each parameter becomes a subfolder of the temporary dir whose name holds ';', braces, '%', a
    // blank, a quote, '=' or non-ASCII text.
    const QString folder = t.dir.path() + QLatin1Char('/') + QString::fromUtf8(GetParam());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Given with a trailing slash, as sqlFolder is further down.
    t.settings.userFolder = folder + QLatin1Char('/');
    // A failed open leaves texts in messageBox, so both the result and the texts are checked, and
    // the texts are printed.
    ASSERT_TRUE(t.Open()) << t.messageBox.texts.join(u'|').toStdString();
    EXPECT_TRUE(t.messageBox.texts.isEmpty()) << t.messageBox.texts.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(t.settings.DatabasePath()));
    // Reading and then writing through a temporary store shows the connection works beyond
    // opening.
    EXPECT_EQ(CProfileStore(t.db).ListProfiles().size(), 1u);
    EXPECT_TRUE(CProfileStore(t.db).RenameProfile(1, QStringLiteral("Stored")));
}

INSTANTIATE_TEST_SUITE_P(Names, StoreFolderNameTest,
                         testing::Values("semi;colon", "brace{x}y", "per%20cent", "blank name",
                                         "quote'name", "equals=sign", "ä;中文"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The parameter strings hold characters gtest does not allow in test
                             // names, so cases are named by index: name0 to name6.
                             return "name" + std::to_string(info.index);
                         });

// ---- The connection message ------------------------------------------------------

struct LocaleCase {
    const char* locale;
    const char* firstLine; // as it has always read in that language
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.locale;
}

class StoreConnectMessageTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(StoreConnectMessageTest, ComesFromTheLanguageFileWithPathAndHint) {
    CTestDatabase t;
    // The language for this locale is loaded before the open, so the message is built from its
    // file.
    ASSERT_TRUE(t.language.Load(t.settings.programFolder, QString::fromLatin1(GetParam().locale)));
    {
        QFile f(t.settings.DatabasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 100 lines of 15 bytes, 1500 bytes that are not a database: the file exists but opening
        // it fails.
        f.write(QByteArray("not a database\n").repeated(100));
    }
    EXPECT_FALSE(t.Open());
    // Exactly one message is shown for the failed connection.
    ASSERT_EQ(t.messageBox.texts.size(), 1);
    const QString text = t.messageBox.texts[0];
    // The first line must match the locale's text; the path and the check-folder hint follow it.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(GetParam().firstLine))) << text.toStdString();
    EXPECT_TRUE(text.contains(t.settings.DatabasePath())) << text.toStdString();
    EXPECT_TRUE(text.contains(t.language.String(CStoreFailureText::CheckFolder)))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, StoreConnectMessageTest,
                         testing::Values(LocaleCase{"en", "Failed to connect to the local data!"},
                                         LocaleCase{"zh_CN", "连接到本地数据失败!"}),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.locale);
                         });

// ---- Building a new database ---------------------------------------------------------

struct FailedBuildCase {
    const char* name;
    bool brokenScript; // else: no scripts at all
    bool leftovers;    // files of a build that was killed half-way are there
};

void PrintTo(const FailedBuildCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreFailedBuildTest : public testing::TestWithParam<FailedBuildCase> {};

TEST_P(StoreFailedBuildTest, LeavesNoFileBehind) {
    const FailedBuildCase& c = GetParam();
    CTestDatabase t;
    // An empty temporary folder; with no broken script copied in it stays empty, which is the
    // no-scripts case.
    QTemporaryDir sql;
    if (c.brokenScript) {
        const QDir shipped(t.settings.sqlFolder);
        // The shipped scripts are copied so the build gets past them and fails only at the added
        // file.
        for (const QString& name : shipped.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), sql.filePath(name)));
        }
        QFile broken(sql.filePath(QStringLiteral("99_broken.sql")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The first statement can succeed, so a database file already exists and holds a row when
        // the second fails on a missing table.
        broken.write("insert into iprofs_dpi_default(IDs) values(1);\n"
                     "insert into no_such_table values(1);\n");
    }
    t.settings.sqlFolder = sql.path() + QLatin1Char('/');
    if (c.leftovers) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            // Leftovers sit at DatabasePath plus ".new", with no suffix and with the journal, WAL
            // and shared-memory suffixes; all match the final check.
            QFile f(t.settings.DatabasePath() + QStringLiteral(".new") + QLatin1String(suffix));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("left by a killed build");
        }
    }
    EXPECT_FALSE(t.Open());
    // Any file starting with vorak.db in the user folder, leftovers included, fails the test; the
    // failed open must remove them all.
    const QStringList left =
        QDir(t.settings.userFolder).entryList({QStringLiteral("vorak.db*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFailedBuildTest,
                         testing::Values(FailedBuildCase{"brokenScript", true, false},
                                         FailedBuildCase{"brokenScriptAfterKilledBuild", true,
                                                         true},
                                         FailedBuildCase{"noScriptsAfterKilledBuild", false, true}),
                         [](const testing::TestParamInfo<FailedBuildCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(StoreBuildTest, ScriptsHoldOnlyTablesAndFactoryRows) {
    // Profiles are made by the catalogue's statements only, the first one too.
    CTestDatabase t;
    const QDir sql(t.settings.sqlFolder);
    const QStringList scripts = sql.entryList({QStringLiteral("*.sql")}, QDir::Files);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        QFile f(sql.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Statements are split the same way the creator splits them, so the check sees exactly
        // what a build runs.
        for (const QByteArray& statement : CDatabaseCreator::SplitStatements(f.readAll())) {
            // Whitespace collapsed and lower-cased, so layout and case in the scripts do not
            // matter.
            const QByteArray s = statement.simplified().toLower();
            EXPECT_TRUE(s.startsWith("create ") ||
                        s.startsWith("insert into iprofs_button_default") ||
                        s.startsWith("insert into iprofs_dpi_default"))
                << name.toStdString() << ": " << statement.toStdString();
        }
    }
    ASSERT_TRUE(t.Open());
    CProfileStore store(t.db);
    ASSERT_EQ(store.ListProfiles().size(), 1u);
    // The first profile exists only because the scripts inserted it, under kFirstProfileName.
    EXPECT_EQ(store.ListProfiles()[0].name, CDatabaseCreator::kFirstProfileName);
    // The first profile is exactly what the add statements give.
    const int added = store.AddProfile(QStringLiteral("Added"), 0, {});
    // The added profile is built from the factory rows; matching it shows the scripts made the
    // first profile the same way.
    ASSERT_GT(added, 0);
    CProfileSource source(t.db);
    std::vector<ButtonAssignment> first = source.LoadButtons(1);
    std::vector<ButtonAssignment> second = source.LoadButtons(added);
    // Nine buttons: the seven main and two side keys.
    ASSERT_EQ(first.size(), 9u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Row ids and profile ids must differ, so they are copied over before comparing every
        // other field.
        second[i].IDs = first[i].IDs;
        second[i].pID = first[i].pID;
        EXPECT_EQ(first[i], second[i]) << "key " << i + 1;
    }
    // The added profile's performance row takes profile 1's IDs and pID, then must equal profile
    // 1's row.
    PerformanceRow perf = *source.LoadPerformance(added);
    perf.IDs = source.LoadPerformance(1)->IDs;
    perf.pID = 1;
    EXPECT_EQ(perf, *source.LoadPerformance(1));
}

// ---- All or nothing ------------------------------------------------------------------

struct AtomicCase {
    const char* name;
    const char* sabotage; // makes the operation's last statement fail
    std::function<bool(CTestDatabase&)> run;
};

void PrintTo(const AtomicCase& c, std::ostream* os) {
    *os << c.name;
}

// One line per table: its row count and every row's columns joined, so any added, removed or
// changed row alters the string.
QString Everything(CTestDatabase& t) {
    QStringList out;
    for (const char* sql :
         {"select count(*)||':'||group_concat(pid||profilename,'|') from iprofile",
          "select count(*)||':'||group_concat(pid||keyName||byString||iButton,'|') from "
          "iprofs_button",
          "select count(*)||':'||group_concat(pid||'/'||iDPI||'/'||iRat||'/'||iCr1,'|') from "
          "iprofs_dpi",
          "select count(*)||':'||group_concat(id||macroname||action||macrolen,'|') from imacro",
          "select count(*)||':'||group_concat(parentid||'/'||macroinfo,'|') from imacros"}) {
        out << t.Scalar(QByteArray(sql));
    }
    return out.join(QLatin1Char('\n'));
}

class StoreAllOrNothingTest : public testing::TestWithParam<AtomicCase> {};

TEST_P(StoreAllOrNothingTest, FailedStatementLeavesNoChange) {
    CTestDatabase t;
    ASSERT_TRUE(t.Open());
    CMacroStore macros(t.db);
    // A macro with three saved values gives the macro tables rows that a failed save must leave
    // intact.
    const int macro = macros.Create(CMacroStore::NewMacroName(1));
    ASSERT_GT(macro, 0);
    ASSERT_TRUE(macros.Save(macro, std::vector<uint32_t>{1u, 2u, 3u}));
    // The sabotage runs right before the snapshot, so a dropped table or new trigger is part of
    // the before state.
    ASSERT_TRUE(t.Exec(GetParam().sabotage));
    const QString before = Everything(t);
    // An empty snapshot would make the final comparison meaningless.
    ASSERT_FALSE(before.isEmpty());

    EXPECT_FALSE(GetParam().run(t));
    EXPECT_EQ(Everything(t), before);
}

// Each trigger uses raise(abort,'stop'), which fails the statement it guards.
const AtomicCase kAtomicCases[] = {
    {"add", "drop table iprofs_dpi_default",
     [](CTestDatabase& t) {
         return CProfileStore(t.db).AddProfile(QStringLiteral("A"), 0, {}) > 0;
     }},
    {"copy",
     "create trigger stop before insert on iprofs_dpi begin select raise(abort,'stop'); end",
     [](CTestDatabase& t) {
         return CProfileStore(t.db).CopyProfile(1, QStringLiteral("P"), 0, {}) > 0;
     }},
    {"import",
     "create trigger stop before update on iprofs_dpi begin select raise(abort,'stop'); end",
     [](CTestDatabase& t) {
         // The import renames the profile and rewrites every button's texts before its performance
         // update is aborted, so none of that may remain.
         CProfileSource source(t.db);
         std::vector<ButtonAssignment> buttons = source.LoadButtons(1);
         for (ButtonAssignment& b : buttons) {
             b.keyName = b.byString = QStringLiteral("Imported");
         }
         PerformanceRow perf = *source.LoadPerformance(1);
         perf.iRat = 1;
         return CProfileStore(t.db).ApplyImportedProfile(1, QStringLiteral("Imported"), buttons,
                                                         perf);
     }},
    {"macroSave",
     "create trigger stop before insert on imacros when new.macroinfo=9 begin select "
     "raise(abort,'stop'); end",
     [](CTestDatabase& t) {
         // The trigger fires only for value 9, the last of the three, so the rows for 7 and 8 must
         // be undone and the macro's values 1, 2, 3 kept.
         return CMacroStore(t.db).Save(1, std::vector<uint32_t>{7u, 8u, 9u});
     }},
};

INSTANTIATE_TEST_SUITE_P(Operations, StoreAllOrNothingTest, testing::ValuesIn(kAtomicCases),
                         [](const testing::TestParamInfo<AtomicCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
