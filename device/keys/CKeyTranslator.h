#pragma once
// Translates host virtual-key codes into the device codes (HID keyboard
// usages) the mouse replays, corrected for the keyboard layout so that a key
// is sent by its physical position.
class IKeyLayout;

class CKeyTranslator {
public:
    // The layout is borrowed and must outlive the translator; without one no
    // layout correction takes place.
    explicit CKeyTranslator(const IKeyLayout* layout);

    // Sets deviceCode to the code of the key (0 when the key is unknown) and
    // returns whether the key was found.
    bool Translate(int virtualKey, int& deviceCode) const;

    // The device code alone, 0 for an unknown key.
    int DeviceCode(int virtualKey) const;

private:
    const IKeyLayout* m_layout;
};
