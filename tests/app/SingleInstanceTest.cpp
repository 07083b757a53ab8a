#include "CMouseApp.h"
#include "CSingleInstance.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kName = "Vorak Game Mouse Driver Normal_configure";

TEST(CommandLineTest, OnlyAFirstCharacterOneAsksToShow) {
    struct Case {
        QStringList args; // program name first
        bool show;
    } cases[] = {
        {{u"gmouse"_s}, false},
        {{u"gmouse"_s, u"1"_s}, true},
        {{u"gmouse"_s, u"12"_s}, true},
        {{u"gmouse"_s, u"1abc"_s, u"x"_s}, true},
        {{u"gmouse"_s, u" 1"_s}, false},
        {{u"gmouse"_s, u"0"_s, u"1"_s}, false},
        {{u"gmouse"_s, u""_s}, false},
        {{u"gmouse"_s, u""_s, u"1"_s}, false}, // the joined line starts with a blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMouseApp::CommandLineRequestsShow(c.args), c.show)
            << c.args.join(u'|').toStdString();
    }
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir user;
    QTemporaryDir runtime;
    std::unique_ptr<CSingleInstance> Make() {
        return std::make_unique<CSingleInstance>(QString::fromLatin1(kName), user.path(),
                                                 runtime.path());
    }
};

TEST_F(SingleInstanceTest, SecondInstanceIsRefusedAndCanAskTheFirstToShow) {
    auto first = Make();
    ASSERT_TRUE(first->TryBecomeFirst());
    QSignalSpy spy(first.get(), &CSingleInstance::commandReceived);

    auto second = Make();
    EXPECT_FALSE(second->TryBecomeFirst());
    // Only the show request passes; anything else on the socket is ignored.
    ASSERT_TRUE(second->SendCommand(gm::CMD_TRAY_EXIT));
    ASSERT_TRUE(second->SendCommand(gm::CMD_SHOW_WINDOW));
    ASSERT_TRUE(spy.wait(5000) || spy.count() == 1);
    QTest::qWait(200);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), gm::CMD_SHOW_WINDOW);

    // Once the first releases, a new start succeeds at once.
    first.reset();
    auto third = Make();
    EXPECT_TRUE(third->TryBecomeFirst());
}

TEST_F(SingleInstanceTest, InstancesOfOtherUserFoldersDoNotMeet) {
    auto first = Make();
    ASSERT_TRUE(first->TryBecomeFirst());
    QTemporaryDir otherUser;
    CSingleInstance other(QString::fromLatin1(kName), otherUser.path(), runtime.path());
    EXPECT_TRUE(other.TryBecomeFirst());
    EXPECT_NE(other.SocketPath(), first->SocketPath());
}

// A lock held by another instance and a folder the lock cannot be written in
// are different answers: only the first means "another instance runs". The
// unusable folders fail for every user, root included (a regular file in the
// folder's place or above it).
TEST_F(SingleInstanceTest, AnotherInstanceIsToldApartFromAnUnusableFolder) {
    auto first = Make();
    ASSERT_EQ(first->TryClaim(), CSingleInstance::Claim::First);

    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("a-file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString folder;
        CSingleInstance::Claim expected;
    } cases[] = {
        {user.path(), CSingleInstance::Claim::AnotherRunning},
        {file, CSingleInstance::Claim::FolderUnusable},
        {file + QStringLiteral("/gmouse"), CSingleInstance::Claim::FolderUnusable},
        {file + QStringLiteral("/deeper/gmouse"), CSingleInstance::Claim::FolderUnusable},
    };
    for (const auto& c : cases) {
        CSingleInstance instance(QString::fromLatin1(kName), c.folder, runtime.path());
        EXPECT_EQ(instance.TryClaim(), c.expected) << c.folder.toStdString();
        EXPECT_FALSE(instance.IsFirst());
        EXPECT_EQ(instance.Folder(), QDir(c.folder).absolutePath());
    }
}

TEST_F(SingleInstanceTest, NothingToTellWhenNoInstanceRuns) {
    auto lone = Make();
    EXPECT_FALSE(lone->SendCommand(gm::CMD_SHOW_WINDOW, 300));
}

TEST_F(SingleInstanceTest, LockOfAKilledInstanceDoesNotBlock) {
    // A helper process takes the lock and is then killed without cleanup.
    QProcess holder;
    holder.setProgram(QStringLiteral(GMOUSE_TEST_BIN_DIR "instance_holder"));
    holder.setArguments({user.path(), runtime.path()});
    holder.start();
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    auto blocked = Make();
    EXPECT_FALSE(blocked->TryBecomeFirst()) << "the helper holds the lock while it lives";

    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));

    auto next = Make();
    EXPECT_TRUE(next->TryBecomeFirst());
    // The stale socket was replaced: commands reach the new instance.
    QSignalSpy spy(next.get(), &CSingleInstance::commandReceived);
    auto asker = Make();
    ASSERT_TRUE(asker->SendCommand(gm::CMD_SHOW_WINDOW));
    EXPECT_TRUE(spy.wait(5000) || spy.count() == 1);
}

} // namespace
