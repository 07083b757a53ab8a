#pragma once
// What the function dialogs inside the Setup dialog share: a skinned child
// page of 386 x 247 built from its own skin file, the working record (fresh:
// all zero, texts empty, iButton = the dialog's kind), and the owner and
// kind the Setup dialog tells it. The hint texts (language text 70 + kind)
// are the skin's labels.
#include "CSkinPage.h"
#include "ISetupSubDialog.h"

class CSubDialogPage : public CSkinPage, public ISetupSubDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize{386, 247};

    CSubDialogPage(const CLanguage* language, int kind, QWidget* parent);

    // ISetupSubDialog.
    QWidget* Widget() override { return this; }
    void SetOwner(QWidget* owner, int kind) override;
    void SetRecord(const ButtonAssignment& record) override;
    void Refresh(int itemCommand) override;
    ButtonAssignment Record() const override { return m_record; }

    int Kind() const { return m_kind; }
    QWidget* Owner() const { return m_owner; }

protected:
    ButtonAssignment m_record;
    int m_kind;
    QWidget* m_owner = nullptr;
};
