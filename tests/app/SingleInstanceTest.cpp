#include "CMouseApp.h"
#include "CSingleInstance.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <sys/stat.h>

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

// gmouse-ctl working on its own holds the lock without listening; a start
// waits for it to let go instead of ending as a second instance, and tells
// "busy" only when it does not. A listening instance is not waited for.
TEST_F(SingleInstanceTest, AStartWaitsForALockHolderThatDoesNotListen) {
    struct Case {
        const char* name;
        bool silent;
        int releaseAfterMs; // -1: kept
        int timeoutMs;
        CSingleInstance::Claim expected;
    } cases[] = {
        {"silent holder lets go", true, 300, 20000, CSingleInstance::Claim::First},
        {"silent holder keeps it", true, -1, 400, CSingleInstance::Claim::HeldSilently},
        {"listening instance", false, -1, 20000, CSingleInstance::Claim::AnotherRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QProcess holder;
        holder.setProgram(QStringLiteral(GMOUSE_TEST_BIN_DIR "instance_holder"));
        QStringList args{folder.path(), runtime.path()};
        if (c.silent) {
            args << QStringLiteral("--silent");
        }
        holder.setArguments(args);
        holder.start();
        ASSERT_TRUE(holder.waitForStarted(5000));
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
        if (c.releaseAfterMs >= 0) {
            QTimer::singleShot(c.releaseAfterMs, &holder, [&holder] { holder.write("release\n"); });
        }
        // The release is written by this thread's event loop, which the
        // waiting claim does not run: a thread of its own waits.
        CSingleInstance::Claim claim = CSingleInstance::Claim::FolderUnusable;
        QElapsedTimer elapsed;
        elapsed.start();
        std::unique_ptr<CSingleInstance> starting;
        QThread* waiter = QThread::create([&] {
            starting = std::make_unique<CSingleInstance>(QString::fromLatin1(kName), folder.path(),
                                                         runtime.path());
            claim = starting->ClaimWaitingForSilentHolder(c.timeoutMs);
            starting.reset();
        });
        waiter->start();
        EXPECT_TRUE(QTest::qWaitFor([waiter] { return waiter->isFinished(); }, 30000));
        waiter->wait();
        delete waiter;
        EXPECT_EQ(claim, c.expected);
        if (c.expected == CSingleInstance::Claim::AnotherRunning) {
            EXPECT_LT(elapsed.elapsed(), c.timeoutMs) << "a listening instance is not waited for";
        }
        holder.kill();
        holder.waitForFinished(5000);
    }
}

} // namespace

// The socket's folder is used only when it is this user's own and closed to
// everyone else; the listening side makes it so, a client never does.
TEST_F(SingleInstanceTest, TheSocketFolderIsTheOwnersOnly) {
    struct stat st {};
    auto mode = [&st](const QString& path) {
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString made = runtime.filePath(u"made"_s);
    const QString open = runtime.filePath(u"open"_s);
    const QString link = runtime.filePath(u"link"_s);
    const QString file = runtime.filePath(u"file"_s);
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(made, link));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Case {
        QString path;
        bool create;
        bool usable;
        int modeAfter;
    } cases[] = {
        {runtime.filePath(u"missing"_s), false, false, -1}, // a client never makes it
        {made, true, true, 0700},                           // the server makes it 0700
        {made, false, true, 0700},                          // then clients use it
        {open, false, false, 0755},                         // open to others: not used
        {open, true, true, 0700},                           // the server closes it
        {link, true, false, 0777},                          // a link is never followed
        {file, true, false, 0},                             // not a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CSingleInstance::PrivateFolder(c.path, c.create), c.usable);
        if (c.path != file) {
            EXPECT_EQ(mode(c.path), c.modeAfter);
        }
    }

    // The instance listens inside such a folder and takes the show request.
    auto first = Make();
    ASSERT_TRUE(first->TryBecomeFirst());
    EXPECT_EQ(mode(QFileInfo(first->SocketPath()).absolutePath()), 0700);
    // A folder someone opened is refused by clients until the server closes it.
    ASSERT_EQ(
        ::chmod(QFile::encodeName(QFileInfo(first->SocketPath()).absolutePath()).constData(), 0777),
        0);
    auto second = Make();
    EXPECT_FALSE(second->TryBecomeFirst());
    EXPECT_FALSE(second->SendCommand(gm::CMD_SHOW_WINDOW, 1000));
    bool reached = true;
    EXPECT_FALSE(second->Ask("{\"cmd\":\"list\"}\n", 1000, &reached));
    EXPECT_FALSE(reached);
}

// A request line is answered through the handler; a line longer than any
// request drops the connection without an answer.
TEST_F(SingleInstanceTest, RequestsReachTheHandlerAndOverlongOnesAreDropped) {
    auto first = Make();
    ASSERT_TRUE(first->TryBecomeFirst());
    QStringList seen;
    first->SetRequestHandler(
        [&seen](const QByteArray& line, const CSingleInstance::RespondFn& respond) {
            seen << QString::fromUtf8(line);
            respond("{\"exit\":0}\n");
        });
    auto second = Make();
    ASSERT_FALSE(second->TryBecomeFirst());
    // The answer needs the first instance's event loop: ask from a thread.
    std::optional<QByteArray> answer;
    std::unique_ptr<QThread> asker(
        QThread::create([&] { answer = second->Ask("{\"cmd\":\"list\"}\n", 5000); }));
    asker->start();
    QTRY_VERIFY_WITH_TIMEOUT(asker->isFinished(), 10000);
    asker->wait();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QByteArray("{\"exit\":0}\n"));
    EXPECT_EQ(seen, QStringList{u"{\"cmd\":\"list\"}"_s});

    std::optional<QByteArray> dropped = QByteArray("x");
    bool reached = false;
    asker.reset(QThread::create([&] {
        dropped = second->Ask('{' + QByteArray(CSingleInstance::kMaxRequest + 10, ' ') + "}\n",
                              5000, &reached);
    }));
    asker->start();
    QTRY_VERIFY_WITH_TIMEOUT(asker->isFinished(), 10000);
    asker->wait();
    EXPECT_TRUE(reached);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(seen.size(), 1);
}
