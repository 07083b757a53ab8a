#pragma once
// The key dialog (kind 1): assigns the one key the user presses. Every key
// press reaching the dialog while it has the focus is captured, Alt and its
// combinations included: the key box shows the key's name, and the record
// takes the name (keyName and byString), byFun 5, the virtual-key code
// (byVKey) and the device code of that key (byID, 0 when it has none).
// Pressing Ctrl and then C assigns C; a modifier alone is itself the key.
//
// Key presses never edit the key box and never close or act on a dialog (Esc,
// Enter, Delete, F1 included); the key box takes no input method. Print Screen
// arrives as a press and a release (X11) or as a release only: it is captured
// once either way.
#include "CSubDialogPage.h"

#include <functional>

class CBmpEdit;

class CSetKeyDialog : public CSubDialogPage {
    Q_OBJECT
public:
    static constexpr int kKeyBoxId = 4111;
    static constexpr int kPrintScreen = 44;

    // deviceCode: the device key code of a virtual-key code (0 for none).
    CSetKeyDialog(const CLanguage* language, std::function<int(int)> deviceCode, QWidget* parent);

    void Refresh(int itemCommand) override;

    // What pressing the key with virtual-key code vk does. The device code
    // is that of codeKey (the left or right form of a modifier, -1: vk).
    void Capture(int vk, int codeKey = -1);
    CBmpEdit* KeyBox() const { return m_box; }
    // How many key events were captured (each press once, Print Screen once).
    int CaptureCount() const { return m_captures; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // True when the key event was taken (and must go no further).
    bool OnKey(QEvent* event);

    std::function<int(int)> m_deviceCode;
    CBmpEdit* m_box = nullptr;
    bool m_printDown = false;
    int m_captures = 0;
};
