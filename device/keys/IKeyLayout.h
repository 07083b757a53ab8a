#pragma once
// The host's view of the active keyboard layout, as the key-code translation
// needs it: which physical key (PC set-1 make code) produces the character or
// function of a virtual key. Tests build a layout by name; the program reads
// the active one.
class IKeyLayout {
public:
    virtual ~IKeyLayout() = default;
    // Set-1 make code of the key that produces the virtual key in the active
    // layout, or 0 when the layout has no such key.
    virtual int ScanCodeForVirtualKey(int virtualKey) const = 0;
};
