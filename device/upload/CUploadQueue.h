#pragma once
// The sender thread: plays upload jobs back to the mouse one after another,
// strictly in order, so reports of two uploads never interleave and every
// pause between reports is kept. The thread waits on a condition variable
// while there is nothing to send (no wake-ups at idle) and runs with minimal
// timer slack, so its pauses end on time.
//
// A job enqueued while another is being sent waits for it. A newer job for
// the same profile replaces a waiting one that has not started (it moves to
// the end of the queue, so the mouse ends with the profile asked for last);
// the replaced job's caller is told the result of the job that replaced it.
// Results come back on the thread that created the queue, through its event
// loop.
//
// Destroying the queue drops the waiting jobs, ends the job in progress
// before its next report and joins the thread; results not yet delivered
// are dropped. The link must outlive the queue.
#include "CCommandSender.h"
#include "UploadJob.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class IHidLink;
class ISleeper;

class CUploadQueue {
public:
    using ResultFn = std::function<void(bool delivered)>;

    CUploadQueue(IHidLink& link, ISleeper& sleeper);
    ~CUploadQueue();
    CUploadQueue(const CUploadQueue&) = delete;
    CUploadQueue& operator=(const CUploadQueue&) = delete;

    // Queues the job. `done` runs on the queue's creating thread with the
    // result, unless `context` (may be null) is destroyed first.
    void Enqueue(UploadJob job, QObject* context, ResultFn done);
    // Jobs waiting, not counting the one being sent.
    size_t Waiting() const;
    // True while a job is being sent.
    bool Busy() const;

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        ResultFn done;
    };
    struct Entry {
        UploadJob job;
        std::vector<Waiter> waiters;
    };

    void Run();
    void Deliver(std::vector<Waiter> waiters, bool delivered);

    CCommandSender m_sender; // used by the sender thread only
    // Lives on the creating thread; results are posted through it.
    std::unique_ptr<QObject> m_receiver;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_waiting;
    bool m_busy = false;
    bool m_quit = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
