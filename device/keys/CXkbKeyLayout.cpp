/*
 * Builds a fixed table from virtual-key code to set-1 scan code for one xkb keymap and layout
 * group. The factories get the keymap either from the X server (the core keyboard's keymap and
 * effective group) or by compiling rule names, then pass it to the private constructor. The
 * constructor walks the layout-corrected rows of the key-code table, turns each virtual key into a
 * key symbol and searches the keymap for the key that produces it. The keymap is only borrowed
 * while the object is built and the factory releases it on return; later lookups read the table
 * alone.
 */
#include "CXkbKeyLayout.h"

#include "KeyCodeTable.h"
#include "Logging.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace {

// xkb key codes are evdev codes plus 8; evdev codes 1..0x58 are the PC set-1
// make codes of the main block, function keys included.
constexpr xkb_keycode_t kEvdevOffset = 8;
constexpr xkb_keycode_t kLastSet1Code = 0x58;

// These deleters let unique_ptr release the xkb and xcb objects on every early return in the
// factories, failures included.
struct ContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
struct StateDeleter {
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};
struct ConnectionDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using ContextPtr = std::unique_ptr<xkb_context, ContextDeleter>;
using KeymapPtr = std::unique_ptr<xkb_keymap, KeymapDeleter>;
using StatePtr = std::unique_ptr<xkb_state, StateDeleter>;
using ConnectionPtr = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

// Set-1 code of the first key that produces sym, searching every key on the
// lowest shift level first (so an unshifted key wins over a shifted one).
int FindScanCode(xkb_keymap* keymap, xkb_layout_index_t group, xkb_keysym_t sym) {
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    // Only the first four shift levels are searched, so a symbol reachable only on a higher level
    // gives 0.
    constexpr xkb_level_index_t kLevels = 4;
    for (xkb_level_index_t level = 0; level < kLevels; ++level) {
        for (xkb_keycode_t kc = first; kc <= last; ++kc) {
            // Key codes 8 and below have no evdev code, and codes past 8 + 0x58 = 96 lie outside
            // the main block. Key code 38, for example, yields scan code 30 (0x1E), while key code
            // 97 is skipped.
            if (kc <= kEvdevOffset || kc - kEvdevOffset > kLastSet1Code) {
                continue;
            }
            const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, kc);
            if (groups == 0) {
                continue;
            }
            // A group beyond the key's own layouts falls back to the key's first group, so keys
            // with fewer layouts than the keymap still take part.
            const xkb_layout_index_t g = group < groups ? group : 0;
            if (level >= xkb_keymap_num_levels_for_key(keymap, kc, g)) {
                continue;
            }
            const xkb_keysym_t* syms = nullptr;
            // An empty level returns a count of 0, and syms is then never read.
            const int count = xkb_keymap_key_get_syms_by_level(keymap, kc, g, level, &syms);
            for (int i = 0; i < count; ++i) {
                if (syms[i] == sym) {
                    return static_cast<int>(kc - kEvdevOffset);
                }
            }
        }
    }
    // 0 means no main-block key produces the symbol; the translator then keeps the table's own
    // code.
    return 0;
}

} // namespace

uint32_t CXkbKeyLayout::KeySymForVirtualKey(int vk) {
    // Letters map to the lowercase symbol that the unshifted key gives. 'C' (0x43), for example,
    // gives XKB_KEY_a + 2, the symbol c.
    if (vk >= 'A' && vk <= 'Z') {
        return static_cast<uint32_t>(XKB_KEY_a + (vk - 'A'));
    }
    if (vk >= '0' && vk <= '9') {
        return static_cast<uint32_t>(XKB_KEY_0 + (vk - '0'));
    }
    // 0x70..0x7B are the table's F1..F12 rows and map onto the contiguous function-key symbols:
    // 0x7A gives XKB_KEY_F1 + 10, which is F11.
    if (vk >= 0x70 && vk <= 0x7B) {
        return static_cast<uint32_t>(XKB_KEY_F1 + (vk - 0x70));
    }
    switch (vk) {
    case 0x0D:
        return XKB_KEY_Return;
    case 0x1B:
        return XKB_KEY_Escape;
    case 0x08:
        return XKB_KEY_BackSpace;
    case 0x09:
        return XKB_KEY_Tab;
    case 0x20:
        return XKB_KEY_space;
    case 0x14:
        return XKB_KEY_Caps_Lock;
    // The punctuation keys stand for the characters they carry on a US
    // keyboard.
    case 0xBD:
        return XKB_KEY_minus;
    case 0xBB:
        return XKB_KEY_equal;
    case 0xDB:
        return XKB_KEY_bracketleft;
    case 0xDD:
        return XKB_KEY_bracketright;
    case 0xDC:
        return XKB_KEY_backslash;
    case 0xBA:
        return XKB_KEY_semicolon;
    case 0xDE:
        return XKB_KEY_apostrophe;
    case 0xC0:
        return XKB_KEY_grave;
    case 0xBC:
        return XKB_KEY_comma;
    case 0xBE:
        return XKB_KEY_period;
    case 0xBF:
        return XKB_KEY_slash;
    // Any other virtual key gets 0, so no scan code is stored for it and ScanCodeForVirtualKey
    // returns 0.
    default:
        return 0;
    }
}

CXkbKeyLayout::CXkbKeyLayout(xkb_keymap* keymap, uint32_t group) {
    // Rows outside the layout-corrected range are skipped and their entries keep the zero the
    // array was initialised with.
    for (const KeyCodeRow& row : KeyCodeTable::kRows) {
        if (row.deviceCode < KeyCodeTable::kLayoutFirst ||
            row.deviceCode > KeyCodeTable::kLayoutLast) {
            continue;
        }
        const uint32_t sym = KeySymForVirtualKey(row.virtualKey);
        if (sym != 0) {
            // The cast cannot truncate, because FindScanCode returns at most 0x58.
            m_scanCodes[row.virtualKey] = static_cast<uint8_t>(FindScanCode(keymap, group, sym));
        }
    }
}

std::unique_ptr<CXkbKeyLayout> CXkbKeyLayout::FromNames(const std::string& layout,
                                                        const std::string& variant,
                                                        const std::string& model,
                                                        const std::string& rules) {
    ContextPtr context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        qCWarning(lcDevice) << "xkbcommon: no context";
        return nullptr;
    }
    xkb_rule_names names{};
    // Empty names become null so that xkbcommon substitutes its own defaults for them.
    names.rules = rules.empty() ? nullptr : rules.c_str();
    names.model = model.empty() ? nullptr : model.c_str();
    names.layout = layout.empty() ? nullptr : layout.c_str();
    names.variant = variant.empty() ? nullptr : variant.c_str();
    names.options = nullptr;
    KeymapPtr keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        qCWarning(lcDevice) << "xkbcommon: cannot compile keymap for layout"
                            << (layout.empty() ? "(default)" : layout.c_str());
        return nullptr;
    }
    // A keymap compiled from names carries no active-group state, so its first group (0) is used.
    return std::unique_ptr<CXkbKeyLayout>(new CXkbKeyLayout(keymap.get(), 0));
}

std::unique_ptr<CXkbKeyLayout> CXkbKeyLayout::FromX11() {
    const char* display = std::getenv("DISPLAY");
    // Without DISPLAY no X connection is attempted, and the caller falls back to rule names.
    if (display == nullptr || *display == '\0') {
        return nullptr;
    }
    ConnectionPtr connection(xcb_connect(nullptr, nullptr));
    // xcb_connect returns a connection object even when it fails, so the error flag must be
    // checked as well.
    if (!connection || xcb_connection_has_error(connection.get()) != 0) {
        qCDebug(lcDevice) << "xkbcommon: no X server at" << display;
        return nullptr;
    }
    if (xkb_x11_setup_xkb_extension(
            connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        qCDebug(lcDevice) << "xkbcommon: X server without the XKB extension";
        return nullptr;
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0) {
        return nullptr;
    }
    ContextPtr context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        return nullptr;
    }
    KeymapPtr keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return nullptr;
    }
    // If the keyboard state cannot be read, the group falls back to 0.
    StatePtr state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    const uint32_t group =
        state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    // The constructor stores only the scan codes, so the keymap, context and connection can all be
    // freed when this returns.
    return std::unique_ptr<CXkbKeyLayout>(new CXkbKeyLayout(keymap.get(), group));
}

std::unique_ptr<CXkbKeyLayout> CXkbKeyLayout::CreateActive() {
    if (auto x11 = FromX11()) {
        return x11;
    }
    // FromNames({}) leaves every name empty, so the layout, variant, model and rules all take the
    // library's defaults.
    return FromNames({});
}

int CXkbKeyLayout::ScanCodeForVirtualKey(int virtualKey) const {
    // Values outside 0..255 return 0 instead of indexing past the 256 entries.
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    return m_scanCodes[static_cast<size_t>(virtualKey)];
}
