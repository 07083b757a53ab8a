/*
 * Runs one worker thread that takes upload jobs from the front of a mutex-guarded deque, sends
 * each through its own command sender, and posts the result to callers through a receiver object
 * owned by the creating thread. Enqueue() and the destructor coordinate with the worker through
 * the mutex, the condition variable and the quit flag. The atomic stop flag reaches into a job
 * already being sent.
 */
#include "CUploadQueue.h"

#include "CProfileUploader.h"
#include "CThreadSleeper.h"
#include "Logging.h"

#include <QMetaObject>

#include <exception>
#include <pthread.h>

CUploadQueue::CUploadQueue(IHidLink& link, ISleeper& sleeper)
    : m_sender(link, sleeper), m_receiver(std::make_unique<QObject>()) {
    // The thread starts in the body, after every member it uses has been constructed.
    m_thread = std::thread([this] { Run(); });
}

CUploadQueue::~CUploadQueue() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_stop = true;
        // Waiting jobs are dropped together with their callbacks, which never run.
        m_waiting.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Results posted but not yet delivered go with the receiver.
    m_receiver.reset();
}

void CUploadQueue::Enqueue(UploadJob job, QObject* context, ResultFn done) {
    // A null context means the callback always runs; a given context that is gone by delivery time
    // suppresses it.
    Waiter waiter{QPointer<QObject>(context), context != nullptr, std::move(done)};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry entry{std::move(job), {}};
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
            if (it->job.profileId == entry.job.profileId) {
                qCDebug(lcDevice, "queued upload of profile %d replaced by a newer one",
                        entry.job.profileId);
                // The replacing job inherits every callback of the job it removes and goes to the
                // back of the queue.
                entry.waiters = std::move(it->waiters);
                m_waiting.erase(it);
                break;
            }
        }
        entry.waiters.push_back(std::move(waiter));
        m_waiting.push_back(std::move(entry));
    }
    m_wake.notify_one();
}

size_t CUploadQueue::Waiting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting.size();
}

bool CUploadQueue::Busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_busy;
}

void CUploadQueue::Run() {
    pthread_setname_np(pthread_self(), "gmouse-upload");
    CThreadSleeper::MinimiseTimerSlack();
    for (;;) {
        Entry entry;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_waiting.empty(); });
            if (m_quit) {
                return;
            }
            entry = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
        }
        bool delivered = false;
        // Exceptions from the send are caught so the thread keeps running; the waiters then learn
        // false.
        try {
            delivered = CProfileUploader::Send(entry.job, m_sender, &m_stop);
        } catch (const std::exception& e) {
            qCWarning(lcDevice, "upload of profile %d failed: %s", entry.job.profileId, e.what());
        } catch (...) {
            qCWarning(lcDevice, "upload of profile %d failed", entry.job.profileId);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
            // When the destructor has begun, the loop ends without delivering this job's result.
            if (m_quit) {
                return;
            }
        }
        Deliver(std::move(entry.waiters), delivered);
    }
}

void CUploadQueue::Deliver(std::vector<Waiter> waiters, bool delivered) {
    // Posted to the receiver's thread; the receiver lives until the thread
    // was joined, so it is valid here.
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [waiters = std::move(waiters), delivered] {
            for (const Waiter& w : waiters) {
                if (w.hasContext && w.context.isNull()) {
                    continue;
                }
                if (w.done) {
                    w.done(delivered);
                }
            }
        },
        Qt::QueuedConnection);
}
