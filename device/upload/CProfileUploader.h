#pragma once
// Sends one profile whole to the mouse: upload start, report rate, DPI level,
// configuration block, button map, the macro blocks the buttons play, and the
// activation of the profile, with the fixed pauses the mouse needs.
//
// An upload has two halves. Prepare() runs on the profile page's thread: it
// reloads the profile's rows into the device image and builds every report
// into an UploadJob. Send() plays a job back with its pauses. Upload() does
// both on the calling thread (tests, benchmarks); Request() hands the job to
// the sender thread when one was started (StartSenderThread), so the caller
// never waits for the pauses (110 ms plus 20 ms per macro block). Both apply
// the profile's pointer settings to the host on the calling thread: Upload()
// before the reports, Request() while the sender thread starts on them.
#include "CCommandSender.h"
#include "CDeviceImage.h"
#include "UploadJob.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CHostPointerSettings;
class CKeyTranslator;
class CUploadQueue;
class IHidLink;
class IProfileSource;
class ISleeper;
class QObject;

class CProfileUploader {
public:
    static constexpr int kPauseAfterRateMs = 20;
    static constexpr int kPauseAfterDpiLevelMs = 20;
    static constexpr int kPauseAfterConfigMs = 20;
    static constexpr int kPauseAfterButtonMapMs = 10;

    // Told whether every report of the upload reached the mouse.
    using ResultFn = std::function<void(bool delivered)>;

    // Everything is borrowed and must outlive the uploader.
    CProfileUploader(IProfileSource& source, IHidLink& link, ISleeper& sleeper,
                     const CKeyTranslator& keys, CHostPointerSettings& pointer);
    ~CProfileUploader();
    CProfileUploader(const CProfileUploader&) = delete;
    CProfileUploader& operator=(const CProfileUploader&) = delete;

    // Reads the profile with id `profileId` shown at list position
    // `position` (0..4) and builds its upload. Nothing when the position is
    // outside the list or the profile lacks one of its nine button rows or
    // its performance row (the reason is logged).
    std::optional<UploadJob> Prepare(int position, int profileId);
    // Sends a job's reports with their pauses. Returns whether every report
    // reached the mouse; a set `stop` ends the job before its next report,
    // which then counts as not delivered.
    static bool Send(const UploadJob& job, CCommandSender& sender,
                     const std::atomic<bool>* stop = nullptr);

    // Prepares and sends on the calling thread, blocking it for the pauses
    // (tests and benchmarks; the program uses Request(), and the two must not
    // send at the same time). Returns whether every report reached the mouse;
    // false without sending anything when Prepare() gives nothing.
    bool Upload(int position, int profileId);
    // The same for the profile at list position `position`, its id looked
    // up in the profile list.
    bool Upload(int position);

    // Sends every later Request() on a sender thread of its own. Stopped and
    // joined when the uploader goes away.
    void StartSenderThread();
    // Prepares the upload on the calling thread and sends it: on the sender
    // thread when it runs (queued behind the upload in progress, replacing a
    // queued one of the same profile), else at once. `done` is called on the
    // calling thread with the result, unless `context` was destroyed first.
    // Returns false when there was nothing to send (done(false) was called).
    bool Request(int position, int profileId, QObject* context, ResultFn done);

    const CDeviceImage& Image() const { return m_image; }
    CUploadQueue* Queue() const { return m_queue.get(); }

private:
    IProfileSource& m_source;
    IHidLink& m_link;
    ISleeper& m_sleeper;
    CCommandSender m_sender;
    const CKeyTranslator& m_keys;
    CHostPointerSettings& m_pointer;
    CDeviceImage m_image;
    std::unique_ptr<CUploadQueue> m_queue;

    // The pointer settings of the profile the job was prepared for.
    void ApplyPointer(const UploadJob& job);
};
