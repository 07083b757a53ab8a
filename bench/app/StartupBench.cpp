// Measures, for the real program under a private Xvfb with the virtual mouse
// plugged and five profiles stored: the time from process start until its
// main window is first painted (seen as the first damage of the window's
// contents through the X DAMAGE extension, not its mapping), and its resident
// memory 2 s after start. A bare Qt window (bench_bare_window) is measured
// the same way in the same run, and the figures are given as ratios to it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

// Directory of the built programs, fixed at build time; program names are appended to it directly,
// so it has to end with a separator.
const QString kBin = QStringLiteral(GMOUSE_BIN_DIR);

// Runs a program to completion, waiting at most 20 s, and returns its trimmed standard output,
// which is empty when it printed nothing.
QString Run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Reads the resident size in kB from the VmRSS line of /proc/<pid>/status, so "VmRSS:     51234
// kB" gives 51234; the result is -1 when the file cannot be opened or has no such line.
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

int IgnoreXError(Display*, XErrorEvent*) {
    // Windows come and go while they are watched; a request on one that is
    // already gone is not a fault of the measurement.
    return 0;
}

// Watches every top-level window of the display and reports how long after
// a start the first window titled `title` gets its first damage (drawn
// contents) and when it was mapped.
class CFirstPaintWatch {
public:
    explicit CFirstPaintWatch(const QString& display) {
        // Opens its own connection to the given display; on failure m_dpy stays null and IsValid
        // reports false.
        m_dpy = XOpenDisplay(display.toLocal8Bit().constData());
        if (m_dpy == nullptr) {
            return;
        }
        XSetErrorHandler(IgnoreXError);
        int error = 0;
        // Without the DAMAGE extension the connection is closed and the watch is invalid, so main
        // stops with an error.
        if (!XDamageQueryExtension(m_dpy, &m_damageEvent, &error)) {
            XCloseDisplay(m_dpy);
            m_dpy = nullptr;
            return;
        }
        // SubstructureNotify on the root reports the creation and mapping of every top-level
        // window.
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        // Synced so the selection is in force before any program is started.
        XSync(m_dpy, False);
    }
    ~CFirstPaintWatch() {
        if (m_dpy != nullptr) {
            XCloseDisplay(m_dpy);
        }
    }
    bool IsValid() const { return m_dpy != nullptr; }

    struct Result {
        double mapMs = -1;
        double paintMs = -1;
    };

    // Runs `start`, then waits (at most timeoutMs) for the first paint.
    template <typename Start> Result Measure(const QString& title, Start start, int timeoutMs) {
        Result r;
        // Drops events left from an earlier run, so an old window's damage is not counted against
        // the new start.
        Drain();
        QElapsedTimer t;
        t.start();
        start();
        std::set<Window> damaged;
        while (r.paintMs < 0 && t.elapsed() < timeoutMs) {
            // When no event is queued, waits up to 50 ms for the connection to become readable, so
            // the timeout is checked at least that often without spinning.
            if (XPending(m_dpy) == 0) {
                pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
                poll(&p, 1, 50);
                continue;
            }
            XEvent ev;
            XNextEvent(m_dpy, &ev);
            // Each new top-level window gets a damage object; with ReportNonEmpty a notify arrives
            // when its damage region goes from empty to non-empty, which for a new window is its
            // first drawing.
            if (ev.type == CreateNotify) {
                // Watched from creation on, so no drawing can be missed.
                XDamageCreate(m_dpy, ev.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (ev.type == MapNotify && r.mapMs < 0 && HasTitle(ev.xmap.window, title)) {
                // Only the first map of a window with the title is kept.
                r.mapMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            } else if (ev.type == m_damageEvent + XDamageNotify) {
                const auto* d = reinterpret_cast<const XDamageNotifyEvent*>(&ev);
                if (HasTitle(d->drawable, title)) {
                    // Damage on a matching window ends the loop through the while condition;
                    // damage on windows with other titles is ignored.
                    r.paintMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
                }
            }
        }
        return r;
    }

private:
    // Compares the window's WM_NAME with the title; a window with no name, or one already gone
    // (XFetchName then returns 0 and the error is ignored), does not match.
    bool HasTitle(Window w, const QString& title) {
        char* name = nullptr;
        if (XFetchName(m_dpy, w, &name) == 0 || name == nullptr) {
            return false;
        }
        const bool same = QString::fromUtf8(name) == title;
        XFree(name);
        return same;
    }
    void Drain() {
        XSync(m_dpy, False);
        while (XPending(m_dpy) != 0) {
            XEvent ev;
            XNextEvent(m_dpy, &ev);
        }
    }

    Display* m_dpy = nullptr;
    int m_damageEvent = 0;
};

// Returns the upper median, for an even count the higher of the two middle values: {4, 1, 3, 2}
// sorts to {1, 2, 3, 4} and gives 3. No values gives -1.
double Median(std::vector<double> v) {
    if (v.empty()) {
        return -1;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Number of start pairs from the first argument, at least 1, and 15 when none is given; a
    // non-numeric argument reads as 0 and becomes 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With QT_QPA_PLATFORM removed the programs use the X display set below, and the runtime, data
    // and socket paths point into the temporary directory, which is removed when dir goes out of
    // scope.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("GMOUSE_DATA_DIR"), dir.filePath(QStringLiteral("user")));
    env.insert(QStringLiteral("GMOUSE_SIM_SOCKET"), dir.filePath(QStringLiteral("sim.sock")));

    QProcess xvfb;
    // With -displayfd 1, Xvfb picks a free display number and writes it to standard output, where
    // it is read below as the display name.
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
    // Waits up to 10 s, in 10 ms steps, for the simulator's socket file to appear.
    while (!QFile::exists(env.value(QStringLiteral("GMOUSE_SIM_SOCKET"))) && !up.hasExpired()) {
        QThread::msleep(10);
    }

    // Polls xdotool for a visible window with the main window's title until its presence equals
    // visible or the deadline passes; each poll is a full xdotool run, with no pause between
    // polls.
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
        // The main window showing is taken as the point where the first start has made the
        // database.
        waitWindow(true, 20000);
        first.terminate();
        first.waitForFinished(10000);
        const QString db = dir.filePath(QStringLiteral("user/vorak.db"));
        // Each pass adds a profile, then copies the default button rows of device 3306 and the
        // default DPI rows onto the newest pid.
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

    // Kept on the heap so the connection can be closed explicitly before Xvfb is killed.
    auto watchOwner = std::make_unique<CFirstPaintWatch>(display);
    CFirstPaintWatch& watch = *watchOwner;
    if (!watch.IsValid()) {
        std::printf("no X DAMAGE extension on %s\n", qPrintable(display));
        return 1;
    }
    // One program start: first paint, then resident memory 2 s after start.
    struct Sample {
        std::vector<double> map, paint, rssKb;
    };
    auto runOnce = [&](const QString& program, const QString& title, Sample& s) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        // The start callback starts t as well, so the 2 s before the memory reading count from the
        // process start.
        const auto r = watch.Measure(
            title,
            [&] {
                t.start();
                p.start(program);
            },
            20000);
        if (r.paintMs < 0) {
            std::printf("%s: no paint seen\n", qPrintable(program));
        } else {
            s.map.push_back(r.mapMs);
            s.paint.push_back(r.paintMs);
        }
        // Sleeps for the rest of the 2 s, or not at all if more time has passed; a paint seen at
        // 700 ms leaves about 1300 ms.
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 2000 - t.elapsed())));
        // A process that is no longer running has process id 0, so its reading is -1.
        s.rssKb.push_back(static_cast<double>(RssKb(p.processId())));
        p.terminate();
        p.waitForFinished(10000);
        // Waits up to 5 s until no visible window with the main window's title remains before the
        // next start.
        waitWindow(false, 5000);
    };
    Sample gm;
    Sample bare;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so both see the same machine load.
        runOnce(kBin + QStringLiteral("bench_bare_window"), QStringLiteral("bare window"), bare);
        runOnce(kBin + QStringLiteral("gmouse"), QStringLiteral("Gaming mouse options"), gm);
    }
    const double gmPaint = Median(gm.paint);
    const double barePaint = Median(bare.paint);
    std::printf(
        "bare Qt window: mapped %.1f ms, first paint %.1f ms, resident %.1f MB (medians of %zu)\n",
        Median(bare.map), barePaint, Median(bare.rssKb) / 1024.0, bare.paint.size());
    std::printf(
        "gmouse:         mapped %.1f ms, first paint %.1f ms, resident %.1f MB (medians of %zu)\n",
        Median(gm.map), gmPaint, Median(gm.rssKb) / 1024.0, gm.paint.size());
    // The ratio is printed only when both programs had at least one paint seen, since Median gives
    // -1 for none.
    if (gmPaint > 0 && barePaint > 0) {
        std::printf("first paint: gmouse / bare Qt window = %.2f\n", gmPaint / barePaint);
    }
    // The display connection closes before its server goes away.
    watchOwner.reset();
    sim.kill();
    sim.waitForFinished(5000);
    xvfb.kill();
    xvfb.waitForFinished(5000);
    // Exit status 1 when the main program's first paint was never seen.
    return gm.paint.empty() ? 1 : 0;
}
