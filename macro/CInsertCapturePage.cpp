/*
 * Runs the capture sub-page: three mode buttons, a fixed-delay edit and a Start/Stop button, whose
 * checks and enabled states UpdateControls derives from m_mode and m_capturing. OnMessage turns
 * button commands into SetMode or SetCapturing, and edit updates into m_ms. SetCapturing reports
 * each change of state to the dialog, with the mode in wParam and the delay in ms in lParam. A
 * WM_MACRO_CHANGED from the editor ends the capture and sends a stop with both values zero.
 */
#include "CInsertCapturePage.h"

#include "CBitmapBtn.h"
#include "CBmpEdit.h"
#include "CMacroDelay.h"
#include "CMessageEvent.h"
#include "ControlNotify.h"
#include "MacroMessages.h"

namespace {
// The three mode keys are consecutive, so a DelayMode turns into its button by adding its integer
// value to KeyRecorded, and back by subtracting it.
enum Key { KeyRecorded = 1, KeyFixed = 2, KeyNoDelay = 3, KeyEdit = 4, KeyStart = 6 };
// language string ids
enum TextId : int { kStartText = 34, kStopText = 35 };
} // namespace

CInsertCapturePage::CInsertCapturePage(const CLanguage* language, QWidget* dialog)
    : CSkinPage(language, dialog, Kind::Child), m_dialog(dialog) {
    setObjectName(QStringLiteral("insertCapturePage"));
    BuildSkin(QStringLiteral("skin_InsertMacro2.ini"));
    NameButtons({{KeyRecorded, "captureRecordedButton"},
                 {KeyFixed, "captureFixedButton"},
                 {KeyNoDelay, "captureNoDelayButton"},
                 {KeyStart, "captureStartButton"}});
    m_edit = new CBmpEdit(this);
    // The edit sits in the skin rectangle of key 4 and reports under kEditId, which OnMessage
    // matches to re-read the delay.
    m_edit->Create(0x10000000, KeyRect(KeyEdit), this, kEditId);
    m_edit->setObjectName(QStringLiteral("captureDelayEdit"));
    m_edit->SetIsNumber(1);
    // The text agrees with m_ms starting at 50, so the two match before any EN_UPDATE arrives.
    m_edit->setText(QStringLiteral("0.050"));
    UpdateControls();
}

void CInsertCapturePage::SetMode(DelayMode mode) {
    m_mode = mode;
    UpdateControls();
}

void CInsertCapturePage::UpdateControls() {
    // For example, a mode whose integer value is 1 gives key 2, KeyFixed.
    const int current = KeyRecorded + static_cast<int>(m_mode);
    for (int key = KeyRecorded; key <= KeyNoDelay; ++key) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetCheck(key == current ? 1 : 0);
            // While capturing, only the current mode's button stays enabled, so the mode cannot
            // change in the middle of a capture.
            b->setEnabled(!m_capturing || key == current);
        }
    }
    m_edit->setEnabled(!m_capturing && m_mode == DelayMode::Fixed);
    if (CBitmapBtn* b = Button(KeyStart)) {
        b->SetCheck(m_capturing ? 1 : 0);
        b->SetCaption(Text(m_capturing ? kStopText : kStartText));
        b->update();
    }
}

void CInsertCapturePage::SetCapturing(bool on) {
    // A call that asks for the current state only refreshes the controls and sends nothing, so
    // repeated clicks give no second start or stop from here.
    if (on == m_capturing) {
        UpdateControls();
        return;
    }
    m_capturing = on;
    UpdateControls();
    gm::SendMessage(m_dialog, on ? gm::WM_MACRO_CAPTURE_START : gm::WM_MACRO_CAPTURE_STOP,
                    static_cast<quintptr>(m_mode), static_cast<qintptr>(m_ms));
}

qintptr CInsertCapturePage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message == gm::WM_MACRO_CHANGED) {
        // The editor's macro is full: the capture is over without a Stop.
        m_capturing = false;
        UpdateControls();
        gm::SendMessage(m_dialog, gm::WM_MACRO_CAPTURE_STOP, 0, 0);
        return 0;
    }
    if (message != gm::WM_COMMAND) {
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    if (gm::CommandId(wParam) == kEditId) {
        if (gm::CommandCode(wParam) == gm::EN_UPDATE) {
            // A text that does not parse gives 0 ms.
            m_ms = CMacroDelay::ParseTypedSeconds(m_edit->text()).value_or(0);
        }
        return 0;
    }
    switch (const int key = KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
    case KeyRecorded:
    case KeyFixed:
    case KeyNoDelay:
        SetMode(static_cast<DelayMode>(key - KeyRecorded));
        break;
    case KeyStart:
        // The button's own check state picks start or stop; SetCapturing then sets the check and
        // the caption again to match.
        SetCapturing(Button(KeyStart)->GetCheck() != 0);
        break;
    default:
        break;
    }
    return 0;
}
