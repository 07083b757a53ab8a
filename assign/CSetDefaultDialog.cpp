/*
 * Shows the factory function of the record's key. Construction builds the skin and places a
 * caption label over the skin's caption rectangle. Each Refresh reads the factory row again,
 * copies its function fields into the record and shows the resulting keyName. The store is held by
 * reference, so it must outlive the dialog.
 */
#include "CSetDefaultDialog.h"

#include "CProfileStore.h"
#include "CTextLabel.h"
#include "Logging.h"

namespace {
enum Key { KeyHint = 1, KeyCaption = 2 };
}

CSetDefaultDialog::CSetDefaultDialog(const CLanguage* language, CProfileStore& store,
                                     QWidget* parent)
    : CSubDialogPage(language, static_cast<int>(FunctionKind::Default), parent), m_store(store) {
    BuildSkin(QStringLiteral("skin_SetDefault.ini"));
    m_label = new CTextLabel(this);
    m_label->setObjectName(QStringLiteral("factoryLabel"));
    // The label takes the rectangle of skin key 2.
    m_label->setGeometry(KeyRect(KeyCaption));
    m_label->SetBackGColor(0);
    m_label->SetTextGColor(0xFFFFFF);
    m_label->SetFormat(0);
    m_label->show();
}

void CSetDefaultDialog::Refresh(int) {
    LoadFactoryRow();
}

void CSetDefaultDialog::LoadFactoryRow() {
    // The lookup uses m_record.keyID, so the record must name its key before Refresh.
    const std::optional<ButtonAssignment> factory = m_store.LoadFactoryButton(m_record.keyID);
    if (factory) {
        // IDs, pID and keyID stay those of the profile's row.
        m_record.keyName = factory->keyName;
        m_record.iButton = factory->iButton;
        m_record.iClick = factory->iClick;
        m_record.byFun = factory->byFun;
        m_record.byVKey = factory->byVKey;
        m_record.byID = factory->byID;
        m_record.byString = factory->byString;
        m_record.iMode = factory->iMode;
        m_record.iCount = factory->iCount;
        m_record.bDelay = factory->bDelay;
        m_record.iDelay = factory->iDelay;
    } else {
        qCInfo(lcAssign) << "no factory row for key" << m_record.keyID
                         << "; the button keeps its function";
    }
    // Without a factory row, the label shows the key's current name.
    m_label->SetValue(m_record.keyName);
    m_label->update();
    update();
}
