#pragma once
// The world of the performance and lighting pages in widget tests: a real
// profile database through the real ODBC stack with one profile, the real
// skins and language texts, an owner that records what the pages announce,
// and a count of every write to the profile's performance row (a trigger), so
// a test sees writes that change nothing as well.
#include "CAppPaths.h"
#include "CLanguage.h"
#include "CProfileStore.h"
#include "CTestDatabase.h"
#include "IColorChooser.h"
#include "MessageRecorder.h"
#include "Messages.h"
#include "WhileOpen.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Answers the colour chooser as the test prepared it.
class PreparedColours : public IColorChooser {
public:
    std::optional<quint32> ChooseColor(quint32 initial) override {
        asked.push_back(initial);
        return answer;
    }
    std::optional<quint32> answer;
    std::vector<quint32> asked;
};

class PerfFixture : public ::testing::Test {
protected:
    PerfFixture() : store(t.db) {
        CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
        lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en"));
        owner.resize(900, 500);
    }
    ~PerfFixture() override { CAppPaths::SetProgramFolderForTesting(QString()); }

    void SetUp() override {
        ASSERT_TRUE(t.Open());
        pid = store.AddProfile(QStringLiteral("Perf"), 0, {});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(t.Exec("create table perf_writes(n integer)"));
        ASSERT_TRUE(t.Exec("create trigger perf_written after update on iprofs_dpi "
                           "begin insert into perf_writes values(1); end"));
    }

    // Sets columns of the profile's row outside the program ("iDPI=3,iRat=1").
    void SetStored(const QString& assignments) {
        ASSERT_TRUE(t.Exec(
            QStringLiteral("update iprofs_dpi set %1 where pID=%2").arg(assignments).arg(pid)));
        baseWrites = WritesSoFar();
    }
    int Stored(const char* column) {
        return t
            .Scalar(QStringLiteral("select %1 from iprofs_dpi where pID=%2")
                        .arg(QLatin1String(column))
                        .arg(pid)
                        .toUtf8())
            .toInt();
    }
    // Writes to the performance row since the last SetStored (or the start).
    int Writes() { return WritesSoFar() - baseWrites; }
    int WritesSoFar() { return t.Scalar("select count(*) from perf_writes").toInt(); }
    // What the page announced to its owner (wParam of each MSG_SETTINGS_STORED).
    std::vector<quintptr> Announced() { return owner.WParamsOf(gm::MSG_SETTINGS_STORED); }
    std::function<void(quint64)> Teller() {
        return [this](quint64 before) { told.push_back(before); };
    }

    CTestDatabase t;
    CProfileStore store;
    CLanguage lang;
    MessageRecorder owner;
    int pid = 0;
    int baseWrites = 0;
    std::vector<quint64> told;
};
