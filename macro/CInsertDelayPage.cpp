/*
 * Shows one delay edit on the delay sub-page's skin and keeps m_ms in step with it: each EN_UPDATE
 * from that edit re-parses its text as seconds, and every other message goes to CSkinPage.
 */
#include "CInsertDelayPage.h"

#include "CBmpEdit.h"
#include "CMacroDelay.h"
#include "ControlNotify.h"
#include "Messages.h"

namespace {
enum Key { KeyEdit = 2 };
}

CInsertDelayPage::CInsertDelayPage(const CLanguage* language, QWidget* parent)
    : CSkinPage(language, parent, Kind::Child) {
    setObjectName(QStringLiteral("insertDelayPage"));
    BuildSkin(QStringLiteral("skin_InsertMacro1.ini"));
    m_edit = new CBmpEdit(this);
    m_edit->Create(0x10000000, KeyRect(KeyEdit), this, kEditId);
    m_edit->setObjectName(QStringLiteral("insertDelayEdit"));
    m_edit->SetIsNumber(1);
    m_edit->setText(QStringLiteral("0.050"));
}

qintptr CInsertDelayPage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message == gm::WM_COMMAND && gm::CommandId(wParam) == kEditId &&
        gm::CommandCode(wParam) == gm::EN_UPDATE) {
        // An unparseable text gives 0 ms; the starting 50 ms matches the edit's initial "0.050".
        m_ms = CMacroDelay::ParseTypedSeconds(m_edit->text()).value_or(0);
        return 0;
    }
    return CSkinPage::OnMessage(message, wParam, lParam);
}
