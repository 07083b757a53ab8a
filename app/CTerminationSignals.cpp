/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP that writes the signal number as a byte into
 * a pipe, and a socket notifier on the read end calls OnReadable, which emits received() from the
 * event loop. The pipe and the saved dispositions are file-level state, so only the first object
 * in a process takes the signals, and a later one stays inactive.
 */
#include "CTerminationSignals.h"

#include "Logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe the handler writes to: [0] read end, [1] write end.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[std::size(kSignals)];

extern "C" void OnSignal(int number) {
    // write may change errno, and the interrupted code may be reading it, so the value is put back
    // before returning.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a pending request: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject* parent) : QObject(parent) {
    // A valid read end means another object already owns the pipe and the handlers.
    if (g_pipe[0] >= 0) {
        qCWarning(lcApp) << "termination signals are already handled in this process";
        return;
    }
    // Non-blocking, so the handler never stalls on a full pipe and OnReadable's loop stops once
    // the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcApp) << "no pipe for termination signals:" << qt_error_string(errno);
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls of the rest of the program carry on.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            qCWarning(lcApp) << "cannot handle signal" << kSignals[i] << qt_error_string(errno);
        }
    }
}

CTerminationSignals::~CTerminationSignals() {
    // An inactive object leaves the pipe of the active one open.
    if (m_notifier == nullptr) {
        return;
    }
    // The handlers go back before the pipe is closed, so none can write to a closed descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CTerminationSignals::OnReadable() {
    char bytes[16];
    ssize_t n = 0;
    // Reads until read returns 0 or fails on the empty pipe; each byte is one signal number.
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            emit received(static_cast<unsigned char>(bytes[i]));
        }
    }
}
