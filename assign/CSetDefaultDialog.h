#pragma once
// The restore-default dialog (kind 0): looks up the factory row of the
// button's key and shows its caption; on OK the record holds the factory
// function (kind, item, code, texts and the other function fields) with the
// profile row's IDs, pID and keyID. Without a factory row the record keeps
// the button's function with kind 0.
#include "CSubDialogPage.h"

class CProfileStore;
class CTextLabel;

class CSetDefaultDialog : public CSubDialogPage {
    Q_OBJECT
public:
    CSetDefaultDialog(const CLanguage* language, CProfileStore& store, QWidget* parent);

    // Refresh: loads the factory row of the record's keyID.
    void Refresh(int itemCommand) override;
    void LoadFactoryRow();
    CTextLabel* CaptionLabel() const { return m_label; }

private:
    CProfileStore& m_store;
    CTextLabel* m_label = nullptr;
};
