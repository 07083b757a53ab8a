#pragma once
// Sends one profile whole to the mouse: upload start, report rate, DPI level,
// configuration block, button map, the macro blocks the buttons play, and the
// activation of the profile, with the fixed pauses the mouse needs. Before
// sending it reloads the profile's rows into the device image and applies the
// profile's pointer settings to the host.
//
// Owned by the profile page; runs on its thread and blocks it for the pauses
// (110 ms plus 20 ms per macro block).
#include "CCommandSender.h"
#include "CDeviceImage.h"

class CHostPointerSettings;
class CKeyTranslator;
class IHidLink;
class IProfileSource;
class ISleeper;

class CProfileUploader {
public:
    static constexpr int kPauseAfterRateMs = 20;
    static constexpr int kPauseAfterDpiLevelMs = 20;
    static constexpr int kPauseAfterConfigMs = 20;
    static constexpr int kPauseAfterButtonMapMs = 10;

    // Everything is borrowed and must outlive the uploader.
    CProfileUploader(IProfileSource& source, IHidLink& link, ISleeper& sleeper,
                     const CKeyTranslator& keys, CHostPointerSettings& pointer);

    // Uploads the profile with id `profileId` shown at list position
    // `position` (0..4). Returns whether every report reached the mouse. A
    // position outside the list (nothing selected) sends nothing and returns
    // false.
    bool Upload(int position, int profileId);
    // Uploads the profile at list position `position`, looking its id up in
    // the profile list.
    bool Upload(int position);

    const CDeviceImage& Image() const { return m_image; }

private:
    IProfileSource& m_source;
    CCommandSender m_sender;
    const CKeyTranslator& m_keys;
    CHostPointerSettings& m_pointer;
    CDeviceImage m_image;
};
