#pragma once
// The insert dialog's delay sub-page ("skin_InsertMacro1.ini"): one delay in
// seconds, "0.050" at first. Its edit (4011, object name "insertDelayEdit")
// is read at every change: a text that is not a number reads as 0, values
// above 65535 s become 65535 s (and then the delay field's maximum).
#include "CSkinPage.h"

class CBmpEdit;

class CInsertDelayPage : public CSkinPage {
    Q_OBJECT
public:
    static constexpr int kEditId = 4011;

    CInsertDelayPage(const CLanguage* language, QWidget* parent);

    uint32_t DelayMs() const { return m_ms; }
    CBmpEdit* Edit() const { return m_edit; }

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    CBmpEdit* m_edit = nullptr;
    uint32_t m_ms = 50;
};
