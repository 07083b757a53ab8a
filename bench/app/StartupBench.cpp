// Measures, for the real program under a private Xvfb with the virtual mouse
// plugged and five profiles stored: the time from process start until its
// main window is visible, and its resident memory once it is up.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kBin = QStringLiteral(GMOUSE_BIN_DIR);

QString Run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

long RssKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("GMOUSE_DATA_DIR"), dir.filePath(QStringLiteral("user")));
    env.insert(QStringLiteral("GMOUSE_SIM_SOCKET"), dir.filePath(QStringLiteral("sim.sock")));

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24")});
    xvfb.waitForReadyRead(20000);
    const QString display =
        QStringLiteral(":") + QString::fromUtf8(xvfb.readAllStandardOutput()).trimmed();
    env.insert(QStringLiteral("DISPLAY"), display);

    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.start(kBin + QStringLiteral("gmouse-sim"),
              {QStringLiteral("serve"), QStringLiteral("--socket"),
               env.value(QStringLiteral("GMOUSE_SIM_SOCKET")), QStringLiteral("--plugged")});
    QDeadlineTimer up(10000);
    while (!QFile::exists(env.value(QStringLiteral("GMOUSE_SIM_SOCKET"))) && !up.hasExpired()) {
        QThread::msleep(10);
    }

    auto waitWindow = [&](bool visible, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const bool found =
                !Run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QStringLiteral("Gaming mouse options")},
                     env)
                     .isEmpty();
            if (found == visible) {
                return true;
            }
        }
        return false;
    };

    // First start creates the database; then four more profiles are added.
    {
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(kBin + QStringLiteral("gmouse"));
        waitWindow(true, 20000);
        first.terminate();
        first.waitForFinished(10000);
        const QString db = dir.filePath(QStringLiteral("user/vorak.db"));
        for (int i = 1; i <= 4; ++i) {
            Run(QStringLiteral("sqlite3"),
                {db,
                 QStringLiteral(
                     "insert into "
                     "iprofile(profilename,userid,email,dID,devName,Buttons,ProfileMatch,"
                     "datatime) values('Profile %1',0,'',0,'3306',9,'',datetime('now'));"
                     "insert into iprofs_button(pid,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,"
                     "bystring,imode,icount,bdelay,idelay,datatime) select (select max(pid) from "
                     "iprofile),keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,"
                     "icount,"
                     "bdelay,idelay,datetime('now') from iprofs_button_default where Device='3306';"
                     "insert into "
                     "iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,"
                     "iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datatime) select (select max(pid) "
                     "from "
                     "iprofile),iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,"
                     "iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datetime('now') from iprofs_dpi_default;")
                     .arg(i)},
                env);
        }
        std::printf("profiles stored: %s\n",
                    qPrintable(Run(QStringLiteral("sqlite3"),
                                   {db, QStringLiteral("select count(*) from iprofile")}, env)));
    }

    std::vector<double> ms;
    std::vector<long> rss;
    for (int i = 0; i < runs; ++i) {
        QProcess gm;
        gm.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        gm.start(kBin + QStringLiteral("gmouse"));
        if (!waitWindow(true, 20000)) {
            std::printf("run %d: window did not appear\n", i);
            continue;
        }
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QThread::msleep(1000);
        rss.push_back(RssKb(gm.processId()));
        gm.terminate();
        gm.waitForFinished(10000);
        waitWindow(false, 5000);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(rss.begin(), rss.end());
    if (!ms.empty()) {
        std::printf(
            "start to visible window: median %.1f ms, min %.1f ms, max %.1f ms (%zu runs)\n",
            ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
        std::printf("resident memory 1 s after start: median %ld kB, max %ld kB\n",
                    rss[rss.size() / 2], rss.back());
    }
    sim.kill();
    sim.waitForFinished(5000);
    xvfb.kill();
    xvfb.waitForFinished(5000);
    return ms.empty() ? 1 : 0;
}
