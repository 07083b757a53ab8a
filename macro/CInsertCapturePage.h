#pragma once
// The insert dialog's capture sub-page ("skin_InsertMacro2.ini"): the delay
// mode of the captured events (Recorded, Fixed, No delay; Fixed at first),
// the fixed delay ("0.050", edit 4011, enabled only for Fixed) and the
// Start/Stop button (captions 34 and 35).
//
// Start tells the dialog WM_MACRO_CAPTURE_START (mode, delay ms); Stop, or
// WM_MACRO_CHANGED from the editor (the macro reached its action limit),
// tells it WM_MACRO_CAPTURE_STOP. While capturing the edit is disabled and
// only the current mode's button stays enabled.
#include "CMacroRecorder.h"
#include "CSkinPage.h"

class CBmpEdit;

class CInsertCapturePage : public CSkinPage {
    Q_OBJECT
public:
    static constexpr int kEditId = 4011;

    CInsertCapturePage(const CLanguage* language, QWidget* dialog);

    DelayMode Mode() const { return m_mode; }
    uint32_t DelayMs() const { return m_ms; }
    bool Capturing() const { return m_capturing; }
    CBmpEdit* Edit() const { return m_edit; }

    void SetMode(DelayMode mode);
    void SetCapturing(bool on);

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    void UpdateControls();

    QWidget* m_dialog;
    CBmpEdit* m_edit = nullptr;
    DelayMode m_mode = DelayMode::Fixed;
    uint32_t m_ms = 50;
    bool m_capturing = false;
};
