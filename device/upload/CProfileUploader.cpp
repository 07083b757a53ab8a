/*
 * Turns a stored profile into the ordered reports, payloads and pauses the mouse takes, and plays
 * them to it. Prepare() reads the profile's button and performance rows from the source, writes
 * them into the device image and builds the job from what the image then holds. Send() walks the
 * job's steps through a command sender. Upload() chains both on the calling thread, Request()
 * hands the job to the upload queue when one exists, and both push the profile's pointer settings
 * to the host.
 */
#include "CProfileUploader.h"

#include "CHostPointerSettings.h"
#include "CUploadQueue.h"
#include "DeviceCommands.h"
#include "IProfileSource.h"
#include "Logging.h"

// Slot indices computed from the image's counts are used with the wire commands, so both sides
// must agree on the profile and macro slot counts.
static_assert(CDeviceImage::kProfiles == DeviceCommands::PROFILE_COUNT);
static_assert(CDeviceImage::kSlotsPerProfile == DeviceCommands::MACRO_SLOTS_PER_PROFILE);

namespace {
// The nine button rows of a profile, ordered by key id, are keys 1..9. A
// read that stopped early (a row that did not fetch cleanly) leaves a gap.
bool HasAllButtons(const std::vector<ButtonAssignment>& rows) {
    if (rows.size() < static_cast<size_t>(CDeviceImage::kButtons)) {
        return false;
    }
    for (int i = 0; i < CDeviceImage::kButtons; ++i) {
        // Row i must hold key i + 1: rows keyed 1, 2, 4, ... fail at index 2, since 4 != 3. Rows
        // past the ninth are not checked.
        if (rows[static_cast<size_t>(i)].keyID != i + 1) {
            return false;
        }
    }
    return true;
}
} // namespace

CProfileUploader::CProfileUploader(IProfileSource& source, IHidLink& link, ISleeper& sleeper,
                                   const CKeyTranslator& keys, CHostPointerSettings& pointer)
    : m_source(source), m_link(link), m_sleeper(sleeper), m_sender(link, sleeper), m_keys(keys),
      m_pointer(pointer) {}

CProfileUploader::~CProfileUploader() = default;

bool CProfileUploader::Upload(int position) {
    if (!CDeviceImage::IsValidPosition(position)) {
        qCWarning(lcDevice, "upload skipped: no profile at list position %d", position);
        return false;
    }
    const std::vector<int> ids = m_source.ListProfileIds();
    if (static_cast<size_t>(position) >= ids.size()) {
        qCWarning(lcDevice, "upload skipped: the list has %zu profiles, position %d asked",
                  ids.size(), position);
        return false;
    }
    return Upload(position, ids[static_cast<size_t>(position)]);
}

bool CProfileUploader::Upload(int position, int profileId) {
    const std::optional<UploadJob> job = Prepare(position, profileId);
    if (!job) {
        return false;
    }
    ApplyPointer(*job);
    return Send(*job, m_sender);
}

std::optional<UploadJob> CProfileUploader::Prepare(int position, int profileId) {
    using namespace DeviceCommands;
    // Without a selected profile every wire number and macro block index
    // would be out of range; nothing is sent.
    if (!CDeviceImage::IsValidPosition(position)) {
        qCWarning(lcDevice, "upload skipped: no profile at list position %d", position);
        return std::nullopt;
    }
    // The whole profile or nothing: a missing row would send what the image
    // still holds from an earlier upload, possibly of another profile.
    const std::vector<ButtonAssignment> buttons = m_source.LoadButtons(profileId);
    if (!HasAllButtons(buttons)) {
        qCWarning(lcDevice,
                  "upload of profile %d not sent: %zu of its nine button rows could be read "
                  "in key order",
                  profileId, buttons.size());
        return std::nullopt;
    }
    const std::optional<PerformanceRow> row = m_source.LoadPerformance(profileId);
    if (!row) {
        qCWarning(lcDevice, "upload of profile %d not sent: its performance row could not be read",
                  profileId);
        return std::nullopt;
    }
    // The image changes only after both reads succeeded, so a refused upload leaves it as the last
    // upload set it.
    m_image.SetButtons(position, buttons);
    m_image.SetPerformance(position, *row);
    // The reports below read the row back from the image, so they carry the values as the image
    // keeps them.
    const PerformanceRow& performance = m_image.ProfileAt(position).performance;

    UploadJob job;
    job.position = position;
    job.profileId = profileId;
    job.Command(UploadStart());
    const int wire = ProfileWireNumber(position);
    job.Command(ReportRate(wire, performance.iRat));
    job.Pause(kPauseAfterRateMs);
    if (performance.iDPI < 0 || performance.iDPI >= DPI_LEVEL_COUNT) {
        qCWarning(lcDevice, "DPI level index %d is out of range; level 1 is sent",
                  performance.iDPI);
    }
    job.Command(DpiLevel(wire, performance.iDPI));
    job.Pause(kPauseAfterDpiLevelMs);
    job.Command(ConfigBlock(wire));
    job.Payload(m_image.BuildConfigBlock(position));
    job.Pause(kPauseAfterConfigMs);

    // Payloads of an earlier build are cleared before the button map and macro blocks are rebuilt
    // from the source and key translator.
    m_image.ClearPayloads();
    m_image.BuildButtonMapAndMacros(position, m_source, m_keys);
    job.Command(ButtonMap(wire));
    job.Payload(m_image.ButtonMap());
    job.Pause(kPauseAfterButtonMapMs);
    for (int slot = 0; slot < CDeviceImage::kSlotsPerProfile; ++slot) {
        // All profiles share one macro block index space: with k slots per profile, position 2
        // owns indices 2k to 3k-1.
        const int index = position * CDeviceImage::kSlotsPerProfile + slot;
        if (m_image.IsMacroBlockSet(index)) {
            job.Command(MacroBlock(MacroSlotWireNumber(position, slot)));
            job.Payload(m_image.MacroBlock(index));
            // Only blocks the image marks as set are sent. The count is used by the log line in
            // Send.
            ++job.macroBlocks;
        }
    }
    job.Command(ActivateProfile(wire));
    return job;
}

void CProfileUploader::ApplyPointer(const UploadJob& job) {
    m_pointer.Apply(m_image.ProfileAt(job.position).performance.iAcc);
}

bool CProfileUploader::Send(const UploadJob& job, CCommandSender& sender,
                            const std::atomic<bool>* stop) {
    // Every transfer counts: an upload with any report the mouse did not
    // take (unplugged, no library) is reported as not delivered.
    bool delivered = true;
    for (const UploadStep& step : job.steps) {
        // The flag is checked before every step, pauses included, so a stop waits at most for the
        // step in progress.
        if (stop != nullptr && stop->load()) {
            qCInfo(lcDevice, "upload of profile %d stopped before its end", job.profileId);
            return false;
        }
        switch (step.kind) {
        case UploadStep::Kind::Command:
            // The send comes before `delivered`, so a failed report does not skip the later ones.
            // A zero return from the sender counts as not taken.
            delivered = sender.SendCommand(step.command) != 0 && delivered;
            break;
        case UploadStep::Kind::Payload:
            delivered = sender.SendPayload(step.payload) != 0 && delivered;
            break;
        case UploadStep::Kind::Pause:
            sender.Pause(step.pauseMs);
            break;
        }
    }
    if (delivered) {
        qCDebug(lcDevice, "uploaded profile %d at position %d with %d macro blocks", job.profileId,
                job.position, job.macroBlocks);
    } else {
        qCInfo(lcDevice, "upload of profile %d was not delivered (no mouse?)", job.profileId);
    }
    return delivered;
}

void CProfileUploader::StartSenderThread() {
    // Only the first call creates the queue, and with it the thread.
    if (!m_queue) {
        m_queue = std::make_unique<CUploadQueue>(m_link, m_sleeper);
    }
}

bool CProfileUploader::Request(int position, int profileId, QObject* context, ResultFn done) {
    std::optional<UploadJob> job = Prepare(position, profileId);
    if (!job) {
        if (done) {
            done(false);
        }
        return false;
    }
    if (m_queue) {
        // The position is read before the job is moved into the queue.
        const int position = job->position;
        m_queue->Enqueue(std::move(*job), context, std::move(done));
        // Host settings change on this thread while the sender thread
        // starts on the reports: the mouse need not wait for the desktop.
        m_pointer.Apply(m_image.ProfileAt(position).performance.iAcc);
        return true;
    }
    // Without a sender thread this matches Upload(): pointer settings first, then the reports,
    // blocking here. done gets the delivery result, while the return value only says something was
    // prepared.
    ApplyPointer(*job);
    const bool delivered = Send(*job, m_sender);
    if (done) {
        done(delivered);
    }
    return true;
}
