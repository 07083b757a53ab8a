#pragma once
// Keyboard layout read through libxkbcommon. Under X11 the active keymap and
// group come from the X server; otherwise the keymap is compiled from XKB rule
// names (the XKB_DEFAULT_* environment variables, else the library's default
// "us" layout). For the main key block an evdev key code equals the PC set-1
// make code, so the layout's answer is the evdev code of the key that produces
// the virtual key's character or function.
//
// The answers for all 256 virtual keys are computed once, when the object is
// created; create a new object to follow a layout change.
#include "IKeyLayout.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct xkb_keymap;

class CXkbKeyLayout : public IKeyLayout {
public:
    // Compiles a keymap from rule names; empty names take the defaults.
    // Returns null when no keymap can be compiled (for example an unknown
    // layout name or missing XKB data).
    static std::unique_ptr<CXkbKeyLayout> FromNames(const std::string& layout,
                                                    const std::string& variant = {},
                                                    const std::string& model = {},
                                                    const std::string& rules = {});
    // Reads the core keyboard's keymap and active group from the X server
    // named by DISPLAY; null without a reachable X server.
    static std::unique_ptr<CXkbKeyLayout> FromX11();
    // The X server's layout when there is one, else the defaults.
    static std::unique_ptr<CXkbKeyLayout> CreateActive();

    int ScanCodeForVirtualKey(int virtualKey) const override;

    // The key symbol that stands for a virtual key's character or function
    // (0 for virtual keys that take no part in layout correction).
    static uint32_t KeySymForVirtualKey(int virtualKey);

private:
    CXkbKeyLayout(xkb_keymap* keymap, uint32_t group);

    std::array<uint8_t, 256> m_scanCodes{};
};
