#include "CProfileUploader.h"

#include "CHostPointerSettings.h"
#include "DeviceCommands.h"
#include "IProfileSource.h"
#include "Logging.h"

static_assert(CDeviceImage::kProfiles == DeviceCommands::PROFILE_COUNT);
static_assert(CDeviceImage::kSlotsPerProfile == DeviceCommands::MACRO_SLOTS_PER_PROFILE);

CProfileUploader::CProfileUploader(IProfileSource& source, IHidLink& link, ISleeper& sleeper,
                                   const CKeyTranslator& keys, CHostPointerSettings& pointer)
    : m_source(source), m_sender(link, sleeper), m_keys(keys), m_pointer(pointer) {}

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
    using namespace DeviceCommands;
    // Without a selected profile every wire number and macro block index
    // would be out of range; nothing is sent.
    if (!CDeviceImage::IsValidPosition(position)) {
        qCWarning(lcDevice, "upload skipped: no profile at list position %d", position);
        return false;
    }
    // Every transfer counts: an upload with any report the mouse did not
    // take (unplugged, no library) is reported as not delivered.
    bool delivered = true;
    auto Check = [&delivered](int result) { delivered = delivered && result != 0; };
    Check(m_sender.SendCommand(UploadStart()));

    const std::vector<ButtonAssignment> buttons = m_source.LoadButtons(profileId);
    if (buttons.empty()) {
        qCWarning(lcDevice, "profile %d has no button rows; the previous ones are sent", profileId);
    }
    m_image.SetButtons(position, buttons);
    if (const auto row = m_source.LoadPerformance(profileId)) {
        m_image.SetPerformance(position, *row);
    } else {
        qCWarning(lcDevice, "profile %d has no performance row; the previous one is sent",
                  profileId);
    }
    const PerformanceRow& performance = m_image.ProfileAt(position).performance;

    m_pointer.Apply(performance.iAcc);

    const int wire = ProfileWireNumber(position);
    Check(m_sender.SendCommand(ReportRate(wire, performance.iRat)));
    m_sender.Pause(kPauseAfterRateMs);
    if (performance.iDPI < 0 || performance.iDPI >= DPI_LEVEL_COUNT) {
        qCWarning(lcDevice, "DPI level index %d is out of range; level 1 is sent",
                  performance.iDPI);
    }
    Check(m_sender.SendCommand(DpiLevel(wire, performance.iDPI)));
    m_sender.Pause(kPauseAfterDpiLevelMs);
    Check(m_sender.SendCommand(ConfigBlock(wire)));
    Check(m_sender.SendPayload(m_image.BuildConfigBlock(position)));
    m_sender.Pause(kPauseAfterConfigMs);

    m_image.ClearPayloads();
    m_image.BuildButtonMapAndMacros(position, m_source, m_keys);
    Check(m_sender.SendCommand(ButtonMap(wire)));
    Check(m_sender.SendPayload(m_image.ButtonMap()));
    m_sender.Pause(kPauseAfterButtonMapMs);
    int blocks = 0;
    for (int slot = 0; slot < CDeviceImage::kSlotsPerProfile; ++slot) {
        const int index = position * CDeviceImage::kSlotsPerProfile + slot;
        if (m_image.IsMacroBlockSet(index)) {
            Check(m_sender.SendCommand(MacroBlock(MacroSlotWireNumber(position, slot))));
            Check(m_sender.SendPayload(m_image.MacroBlock(index)));
            ++blocks;
        }
    }
    Check(m_sender.SendCommand(ActivateProfile(wire)));
    if (delivered) {
        qCDebug(lcDevice, "uploaded profile %d at position %d with %d macro blocks", profileId,
                position, blocks);
    } else {
        qCInfo(lcDevice, "upload of profile %d was not delivered (no mouse?)", profileId);
    }
    return delivered;
}
