// gmouse-ctl against a real profile database and the virtual mouse, once on
// its own and once with gmouse running (which then does the work): each
// command's result is read back from the database file and from what the
// virtual mouse received; every refused command leaves both unchanged.
#include "ProgramRunner.h"
#include "SimHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kBinDir = QStringLiteral(GMOUSE_BIN_DIR);

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CtlCommandTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid() && runtime.isValid());
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
        // gmouse-ctl on its own builds the database as the program would.
        ASSERT_EQ(Ctl({u"list"_s}).exitCode, 0);
        // A second profile, as the profile page adds one.
        Sql(u"insert into iprofile(profilename,userid,email,dID,devName,Buttons,ProfileMatch,"
            "datatime) values('Work',0,'',0,'3306',9,'',datetime('now'));"
            "insert into iprofs_button(pid,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,"
            "bystring,imode,icount,bdelay,idelay,datatime) select 2,keyid,keyname,ibutton,iclick,"
            "byfun,byvkey,byid,bystring,imode,icount,bdelay,idelay,datetime('now') from "
            "iprofs_button_default where Device='3306';"
            "insert into iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,"
            "iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datatime) select 2,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,"
            "iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datetime('now') from "
            "iprofs_dpi_default"_s);
        ASSERT_EQ(Sql(u"select count(*) from iprofile"_s), u"2"_s);
        if (GetParam()) {
            app = std::make_unique<ProgramRunner>(kBinDir + u"gmouse"_s, Env());
            ASSERT_TRUE(app->Start());
            // Ready once the profile went to the mouse at its arrival.
            ASSERT_TRUE(app->WaitForLog(u"upload of profile 1 at position 0 sent"_s))
                << app->Log().toStdString();
        }
    }

    void TearDown() override {
        if (app) {
            app->Kill();
            // The program ran through every command without a sanitizer report.
            EXPECT_FALSE(app->Log().contains(u"ERROR: AddressSanitizer"_s));
        }
    }

    QProcessEnvironment Env() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"GMOUSE_DATA_DIR"_s, user.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"GMOUSE_SIM_SOCKET"_s, sim.SocketPath());
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"QT_LOGGING_RULES"_s, u"gmouse.*.info=true"_s);
        env.insert(u"LANG"_s, u"C.UTF-8"_s);
        env.remove(u"LANGUAGE"_s);
        return env;
    }

    Result Ctl(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = Env();
        env.remove(u"QT_LOGGING_RULES"_s);
        p.setProcessEnvironment(env);
        p.start(kBinDir + u"gmouse-ctl"_s, args);
        Result r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString Sql(const QString& query) const {
        QProcess p;
        p.start(u"sqlite3"_s, {user.filePath(u"vorak.db"_s), query});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Every profile row the commands touch (timestamps aside).
    QString Rows() const {
        return Sql(u"select pid,profilename from iprofile order by pid;"
                   "select pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,"
                   "iCr7 from iprofs_dpi order by pID;"
                   "select pid,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,"
                   "icount,bdelay,idelay from iprofs_button order by pid,keyid"_s);
    }
    int Uploads() { return sim.Dump().value(u"uploads"_s).toInt(-1); }
    QJsonObject SimProfile(int number) {
        return sim.Dump().value(u"profiles"_s).toArray().at(number - 1).toObject();
    }

    QTemporaryDir user;
    QTemporaryDir runtime;
    SimHarness sim;
    std::unique_ptr<ProgramRunner> app;
};

TEST_P(CtlCommandTest, CommandsChangeTheDatabaseAndTheMouse) {
    // list: both profiles, the first selected.
    Result r = Ctl({u"list"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"* 1  Profile 000\n  2  Work\n"_s);

    // dpi: three levels, the second current; stored and sent.
    int uploads = Uploads();
    r = Ctl({u"dpi"_s, u"--levels"_s, u"800,1600,3200"_s, u"--current"_s, u"2"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(u"select iDPI,iDPI1,iDPI2,iDPI3,i5Cnt from iprofs_dpi where pID=1"_s),
              u"1|8|16|32|3"_s);
    EXPECT_EQ(Uploads(), uploads + 1);
    EXPECT_EQ(SimProfile(1).value(u"dpiLevel"_s).toInt(), 1);

    // rate: 500 reports per second, a 2 ms interval on the mouse.
    r = Ctl({u"rate"_s, u"500"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(u"select iRat from iprofs_dpi where pID=1"_s), u"2"_s);
    EXPECT_EQ(SimProfile(1).value(u"interval"_s).toInt(), 2);

    // show --json: what was stored, in numbers.
    r = Ctl({u"--json"_s, u"show"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject shown = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(shown.value(u"dpiLevels"_s).toArray(), (QJsonArray{800, 1600, 3200}));
    EXPECT_EQ(shown.value(u"currentLevel"_s).toInt(), 2);
    EXPECT_EQ(shown.value(u"rate"_s).toInt(), 500);
    EXPECT_EQ(shown.value(u"buttons"_s).toArray().size(), 9);
    // show in words: the same values with the windows' texts.
    r = Ctl({u"show"_s, u"1"_s});
    EXPECT_TRUE(r.out.contains(u"DPI levels: 800, 1600, 3200\n"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"Report rate (Hz): 500\n"_s));
    EXPECT_TRUE(r.out.contains(u"Left button  (Mouse function)"_s));

    // select: the mouse plays profile 2, and it stays selected.
    r = Ctl({u"select"_s, u"2"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(sim.Dump().value(u"activeProfile"_s).toInt(), 2);
    EXPECT_EQ(Ctl({u"list"_s}).out, u"  1  Profile 000\n* 2  Work\n"_s);

    // export 1, import it into 2: profile 2 takes its name, settings and programs.
    Sql(u"update iprofile set ProfileMatch='firefox' where pid=1"_s);
    const QString file = user.filePath(u"one.gmps"_s);
    r = Ctl({u"export"_s, u"1"_s, file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    uploads = Uploads();
    r = Ctl({u"import"_s, u"2"_s, file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(u"select profilename,ProfileMatch from iprofile where pid=2"_s),
              u"Profile 000|firefox"_s);
    EXPECT_EQ(Sql(u"select iDPI1,iDPI2,iDPI3,i5Cnt,iRat from iprofs_dpi where pID=2"_s),
              u"8|16|32|3|2"_s);
    // Profile 2 is the selected one: the mouse has the imported settings.
    EXPECT_EQ(Uploads(), uploads + 1);
    EXPECT_EQ(SimProfile(2).value(u"interval"_s).toInt(), 2);

    // upload: sent again, nothing stored.
    const QString rows = Rows();
    r = Ctl({u"upload"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Uploads(), uploads + 2);
    EXPECT_EQ(Rows(), rows);
}

TEST_P(CtlCommandTest, RefusedCommandsChangeNothing) {
    // A damaged profile file: one button structure altered.
    const QString good = user.filePath(u"good.gmps"_s);
    ASSERT_EQ(Ctl({u"export"_s, u"2"_s, good}).exitCode, 0);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray content = in.readAll();
    in.close();
    const qsizetype at = content.indexOf("BUTTON3=") + 20;
    content[at] = content[at] == '0' ? '1' : '0';
    const QString damaged = user.filePath(u"damaged.gmps"_s);
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    QFile notProfile(user.filePath(u"text.gmps"_s));
    ASSERT_TRUE(notProfile.open(QIODevice::WriteOnly));
    notProfile.write("hello\n");
    notProfile.close();

    struct Case {
        QStringList args;
        int exitCode;
        QString reason; // a part of the one-line reason
    };
    const Case cases[] = {
        {{u"frobnicate"_s}, 1, u"Unknown command"_s},
        {{u"select"_s}, 1, u"Unknown command"_s},
        {{u"select"_s, u"3"_s}, 2, u"No profile 3"_s},
        {{u"select"_s, u"0"_s}, 2, u"No profile 0"_s},
        {{u"show"_s, u"5"_s}, 2, u"No profile 5"_s},
        {{u"dpi"_s, u"--levels"_s, u"150"_s}, 2, u"DPI levels"_s},
        {{u"dpi"_s, u"--levels"_s, u"800,850"_s}, 2, u"DPI levels"_s},
        {{u"dpi"_s, u"--levels"_s, u"800,1600,x"_s}, 2, u"DPI levels"_s},
        // The stored profile has five levels; six is beyond them.
        {{u"dpi"_s, u"--current"_s, u"6"_s}, 2, u"current level"_s},
        {{u"dpi"_s, u"--levels"_s, u"800"_s, u"--current"_s, u"2"_s}, 2, u"current level"_s},
        {{u"rate"_s, u"300"_s}, 2, u"report rate"_s},
        {{u"rate"_s, u"fast"_s}, 2, u"report rate"_s},
        {{u"import"_s, u"1"_s, damaged}, 2, u"1 of 12 parts"_s},
        {{u"import"_s, u"1"_s, notProfile.fileName()}, 2, u"Not a gaming mouse profile"_s},
        {{u"import"_s, u"1"_s, user.filePath(u"missing.gmps"_s)}, 2, u"cannot be read"_s},
        {{u"import"_s, u"1"_s, user.path()}, 2, u"cannot be read"_s},
        {{u"import"_s, u"4"_s, good}, 2, u"No profile 4"_s},
        {{u"export"_s, u"1"_s, user.filePath(u"no/such/folder/x.gmps"_s)},
         2,
         u"cannot be written"_s},
    };
    const QString rows = Rows();
    const int uploads = Uploads();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = Ctl(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        }
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Uploads(), uploads);
    }
}

TEST_P(CtlCommandTest, WithoutTheMouseAChangeIsStoredAndSaidSo) {
    ASSERT_TRUE(sim.Command({u"unplug"_s}));
    if (app) {
        ASSERT_TRUE(app->WaitForLog(u"mouse removed"_s, 10000));
    }
    Result r = Ctl({u"rate"_s, u"250"_s});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Sql(u"select iRat from iprofs_dpi where pID=1"_s), u"1"_s);
    EXPECT_TRUE(r.err.contains(u"mouse is not connected"_s)) << r.err.toStdString();
    // An upload asked for by itself fails, and says why.
    r = Ctl({u"upload"_s});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"mouse is not connected"_s)) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Alone, CtlCommandTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(WithProgram, CtlCommandTest, ::testing::Values(true));

// The program's socket: in a folder of its own, mode 0700; a request that is
// not exactly one of the commands is answered with a refusal and changes
// nothing.
class CtlSocketTest : public CtlCommandTest {};

TEST_P(CtlSocketTest, OnlyWellFormedRequestsAreCarriedOut) {
    const QString folder = runtime.filePath(u"gmouse-"_s + QString::number(geteuid()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const QStringList sockets = QDir(folder).entryList({u"*.sock"_s}, QDir::System);
    ASSERT_EQ(sockets.size(), 1);

    const QString rows = Rows();
    const int uploads = Uploads();
    for (const QByteArray& line :
         {QByteArray(R"({"cmd":"rate","rate":500,"extra":1})"),
          QByteArray(R"({"cmd":"rate","rate":499})"),
          QByteArray(R"({"cmd":"dpi","levels":[80000],"current":1})"),
          QByteArray(R"({"cmd":"select","profile":"1; drop table iprofile"})"),
          QByteArray(R"({"cmd":"import","profile":1,"content":"W1NldHRpbmddCg=="})"),
          QByteArray("{\"cmd\":\"list\"")}) {
        SCOPED_TRACE(line.toStdString());
        QLocalSocket socket;
        socket.connectToServer(folder + u'/' + sockets.first());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(line + '\n');
        ASSERT_TRUE(socket.waitForBytesWritten(5000));
        while (!socket.canReadLine() && socket.waitForReadyRead(10000)) {
        }
        const QJsonObject reply = QJsonDocument::fromJson(socket.readLine()).object();
        EXPECT_EQ(reply.value(u"exit"_s).toInt(), 2);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Uploads(), uploads);
    }
}

INSTANTIATE_TEST_SUITE_P(WithProgram, CtlSocketTest, ::testing::Values(true));

// The selected profile outlives the program, also when the mouse chose it,
// and the next start selects it again.
class CtlSelectionTest : public CtlCommandTest {};

TEST_P(CtlSelectionTest, TheNextStartTakesTheLastSelection) {
    ASSERT_TRUE(sim.Command({u"next"_s}));
    ASSERT_TRUE(app->WaitForLog(u"mouse switched profile"_s));
    ASSERT_EQ(::kill(static_cast<pid_t>(app->Pid()), SIGTERM), 0);
    ASSERT_EQ(app->WaitForExit(), 0) << app->Log().toStdString();
    EXPECT_EQ(Ctl({u"list"_s}).out, u"  1  Profile 000\n* 2  Work\n"_s);

    ProgramRunner again(kBinDir + u"gmouse"_s, Env());
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(again.WaitForLog(u"upload of profile 2 at position 1 sent"_s))
        << again.Log().toStdString();
    EXPECT_EQ(sim.Dump().value(u"activeProfile"_s).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(WithProgram, CtlSelectionTest, ::testing::Values(true));

} // namespace
