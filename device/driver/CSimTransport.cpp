/*
 * Drives the virtual mouse over a Unix stream socket using newline-ended text lines. One thread,
 * started on first use, connects with growing retry delays and sends a HELLO with the ids. It then
 * parses WELCOME, answer, connection and notification lines until the socket ends. Transfers run
 * on the caller's thread: each sends a line tagged with a sequence number and waits on m_changed
 * until the I/O thread marks that number answered. m_mutex guards the shared state, and
 * m_transferMutex admits one transfer at a time.
 */
#include "CSimTransport.h"

#include "EntryGuard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// While the sim is not up, connecting is retried after 100 ms, then less
// and less often up to once every 2 s.
constexpr int RETRY_FIRST_MS = 100;
constexpr int RETRY_MAX_MS = 2000;
constexpr auto FIRST_ATTEMPT_WAIT = std::chrono::milliseconds(500);
constexpr auto ANSWER_TIMEOUT = std::chrono::seconds(2);
constexpr size_t MAX_LINE = 4096;

// Two lowercase digits per byte, high nibble first: {0x0A, 0xFF} gives "0aff".
std::string Hex(const uint8_t* data, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 0x0F]);
    }
    return text;
}
} // namespace

CSimTransport::CSimTransport(CNotifySink& sink, std::string socketPath, int vendorId, int productId)
    : m_sink(sink), m_socketPath(std::move(socketPath)), m_vendorId(vendorId),
      m_productId(productId) {}

CSimTransport::~CSimTransport() {
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fd >= 0) {
            // Shutting the socket down ends Serve's blocking poll, and the notify ends a retry
            // wait, so the join below returns.
            shutdown(m_fd, SHUT_RDWR);
        }
        m_changed.notify_all();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CSimTransport::EnsureStarted() {
    if (m_thread.joinable()) {
        return;
    }
    m_thread = std::thread([this] {
        EntryGuard::Run("virtual mouse connection", [this] { Run(); });
        // However the thread ended, a transfer must not wait for it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_attempted = true;
        m_changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns once a WELCOME arrives, a connect fails or the thread ends, and after 500 ms at
    // most.
    m_changed.wait_for(lock, FIRST_ATTEMPT_WAIT, [this] { return m_attempted; });
}

void CSimTransport::StartMonitor() {
    EnsureStarted();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_monitoring) {
        return;
    }
    m_monitoring = true;
    // SetPlugged posts only while monitoring, so a mouse plugged earlier is announced here.
    if (m_plugged) {
        m_sink.PostConnection(true);
    }
}

void CSimTransport::StopMonitor() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_monitoring = false;
}

int CSimTransport::OpenFeature() {
    EnsureStarted();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureOpen = true;
    // The channel opens even while unplugged; the result only tells whether the mouse is present
    // now.
    return m_plugged ? 1 : 0;
}

void CSimTransport::CloseFeature() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureOpen = false;
}

int CSimTransport::OpenReport() {
    EnsureStarted();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportOpen = true;
    return m_plugged ? 1 : 0;
}

void CSimTransport::CloseReport() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportOpen = false;
}

int CSimTransport::SendFeature(const uint8_t* data) {
    return Transfer('F', data, 8) ? 1 : 0;
}

int CSimTransport::WriteOutput(const uint8_t* data) {
    return Transfer('O', data, 64) ? 64 : 0;
}

int CSimTransport::Transfer(char kind, const uint8_t* data, size_t length) {
    std::lock_guard<std::mutex> transfer(m_transferMutex);
    uint64_t seq = 0;
    std::string line;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool channelOpen = kind == 'F' ? m_featureOpen : m_reportOpen;
        if (!channelOpen || m_fd < 0 || !m_welcomed || !m_idsMatch) {
            return 0;
        }
        // The answer is registered as Pending before the line is sent, so an answer that comes
        // back quickly finds it. For example, kind 'F', seq 7 and the eight bytes 01 to 08 give "F
        // 7 0102030405060708".
        seq = m_nextSeq++;
        m_answers[seq] = Answer::Pending;
        line = std::string(1, kind) + ' ' + std::to_string(seq) + ' ' + Hex(data, length) + '\n';
    }
    if (!WriteAll(line)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.erase(seq);
        return 0;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // After 2 s without an answer the entry is still Pending, which returns 0. Erasing the entry
    // means a late answer finds nothing and is dropped.
    m_changed.wait_for(lock, ANSWER_TIMEOUT, [&] { return m_answers[seq] != Answer::Pending; });
    const bool delivered = m_answers[seq] == Answer::Delivered;
    m_answers.erase(seq);
    return delivered ? 1 : 0;
}

bool CSimTransport::WriteAll(const std::string& text) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_fd;
    }
    if (fd < 0) {
        return false;
    }
    // The descriptor stays valid while this runs: after the greeting only a
    // transfer writes, and Disconnected() closes it under m_transferMutex.
    size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL makes a closed peer fail the send instead of raising SIGPIPE; a partial
        // send continues from done.
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void CSimTransport::Run() {
    int retryMs = RETRY_FIRST_MS;
    while (!m_stop) {
        const bool connected = Connect();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!connected) {
                m_attempted = true;
                m_changed.notify_all();
            }
        }
        if (!connected) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::milliseconds(retryMs),
                               [this] { return m_stop.load(); });
            // Delays run 100, 200, 400, 800 and 1600 ms, then 2000 ms each time; the wait ends
            // early once the destructor sets m_stop.
            retryMs = std::min(retryMs * 2, RETRY_MAX_MS);
            continue;
        }
        // A successful connection resets the delay for the next reconnect.
        retryMs = RETRY_FIRST_MS;
        int fd = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            fd = m_fd;
        }
        Serve(fd);
        Disconnected();
    }
}

bool CSimTransport::Connect() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path with its terminator; otherwise every attempt fails and the
    // thread keeps retrying.
    if (m_socketPath.empty() || m_socketPath.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return false;
    }
    char hello[64];
    // Masking keeps each id to four hex digits: vendor 0x1234 and product 0x5678 give "HELLO
    // DRIVER 1234 5678".
    std::snprintf(hello, sizeof(hello), "HELLO DRIVER %04x %04x\n", m_vendorId & 0xFFFF,
                  m_productId & 0xFFFF);
    {
        // m_fd is set before the greeting because WriteAll reads the descriptor from it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fd = fd;
    }
    if (!WriteAll(hello)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fd = -1;
        close(fd);
        return false;
    }
    return true;
}

void CSimTransport::Serve(int fd) {
    std::string pending;
    char buffer[1024];
    while (!m_stop) {
        // Blocks until the sim sends something; shutting the socket down
        // (the destructor does) ends the wait.
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 means the sim closed the socket.
        if (n <= 0) {
            return;
        }
        // Bytes are buffered until a newline, so a line split across receives is handled whole;
        // more than 4096 bytes without a newline ends the connection.
        pending.append(buffer, static_cast<size_t>(n));
        size_t newline = 0;
        while ((newline = pending.find('\n')) != std::string::npos) {
            HandleLine(pending.substr(0, newline));
            pending.erase(0, newline + 1);
        }
        if (pending.size() > MAX_LINE) {
            return;
        }
    }
}

void CSimTransport::HandleLine(const std::string& line) {
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned long long seq = 0;
    char status[32] = {0};
    if (std::sscanf(line.c_str(), "WELCOME %x %x %u", &a, &b, &c) == 3) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_welcomed = true;
        // A WELCOME carries the vendor id, the product id and the plugged state; the plugged state
        // is used only when both ids equal this transport's.
        m_idsMatch = static_cast<int>(a) == m_vendorId && static_cast<int>(b) == m_productId;
        // Setting m_attempted releases EnsureStarted's wait.
        m_attempted = true;
        m_changed.notify_all();
        if (m_idsMatch) {
            SetPlugged(c != 0);
        }
    } else if (std::sscanf(line.c_str(), "A %llu %31s", &seq, status) == 2) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_answers.find(seq);
        if (it != m_answers.end()) {
            // Any status other than "ok" fails the transfer; a sequence number no longer in the
            // map because it timed out is ignored.
            it->second = std::strcmp(status, "ok") == 0 ? Answer::Delivered : Answer::Failed;
            m_changed.notify_all();
        }
    } else if (std::sscanf(line.c_str(), "C %u", &a) == 1) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Connection changes count only after a matching WELCOME.
        if (m_welcomed && m_idsMatch) {
            SetPlugged(a != 0);
        }
    } else if (std::sscanf(line.c_str(), "N %x", &a) == 1) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_monitoring && m_plugged) {
            // The hex value is passed unchanged; PostNotification splits it into wParam and
            // lParam.
            m_sink.PostNotification(a);
        }
    }
}

// Caller holds m_mutex.
void CSimTransport::SetPlugged(bool plugged) {
    // Only a change is recorded and posted, so repeated C lines with the same state post nothing.
    if (plugged == m_plugged) {
        return;
    }
    m_plugged = plugged;
    if (m_monitoring) {
        m_sink.PostConnection(plugged);
    }
}

void CSimTransport::Disconnected() {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Failing the pending answers lets a waiting transfer return at once instead of after its
        // timeout.
        for (auto& answer : m_answers) {
            if (answer.second == Answer::Pending) {
                answer.second = Answer::Failed;
            }
        }
        SetPlugged(false);
        m_welcomed = false;
        m_idsMatch = false;
        m_attempted = true;
        fd = m_fd;
        m_fd = -1;
        m_changed.notify_all();
    }
    if (fd >= 0) {
        // A transfer that already took the descriptor finishes first (its
        // answer was just failed), so the number is never reused under it.
        shutdown(fd, SHUT_RDWR);
        std::lock_guard<std::mutex> transfer(m_transferMutex);
        close(fd);
    }
}
