/*
 * Keeps the working record, owner and kind shared by the Setup dialog's function dialogs;
 * SetRecord replaces the record whole.
 */
#include "CSubDialogPage.h"

CSubDialogPage::CSubDialogPage(const CLanguage* language, int kind, QWidget* parent)
    : CSkinPage(language, parent, Kind::Child), m_kind(kind) {
    setObjectName(QStringLiteral("subDialog%1").arg(kind));
    // A new page's record already carries its own kind.
    m_record.iButton = kind;
}

void CSubDialogPage::SetOwner(QWidget* owner, int kind) {
    m_owner = owner;
    m_kind = kind;
}

void CSubDialogPage::SetRecord(const ButtonAssignment& record) {
    m_record = record;
}

void CSubDialogPage::Refresh(int) {
    update();
}
