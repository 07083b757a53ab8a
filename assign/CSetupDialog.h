#pragma once
// The Setup dialog: the function chooser of one mouse button. Opened modally
// by a button page with a copy of the button's record and its number; the
// category menu (commands 1001 to 1010, language texts 56 to 65) chooses the
// function kind, whose dialog is made afresh inside this one each time its
// category is chosen. On OK the record comes back from that dialog (for
// "Disabled", which has none: item 0 and the category caption as both
// texts); Cancel and the close button leave the page's record untouched.
//
// A kind whose dialog comes from elsewhere (the macro kind) shows an empty
// frame when no dialog is given for it, and OK then hands back the record
// as it was.
#include "AssignServices.h"
#include "CSkinPage.h"

#include <array>
#include <memory>

class CBitmapBtn;

class CSetupDialog : public CSkinPage {
    Q_OBJECT
public:
    static constexpr int kFirstCategory = 1001;
    static constexpr int kKinds = 10;
    static constexpr int kMenuWidth = 235;
    static constexpr QPoint kSubDialogPos{24, 125};

    CSetupDialog(const AssignServices& services, const ButtonAssignment& record, int button,
                 QWidget* parent);
    ~CSetupDialog() override;

    // What choosing command 1001 + k of the category menu does.
    void SelectCategory(int command);
    int CurrentKind() const { return m_kind; }
    // The dialog of the current kind (null for "Disabled" or a kind no
    // dialog was made for).
    ISetupSubDialog* SubDialog() const { return m_sub.get(); }
    // The record as the page takes it after OK.
    const ButtonAssignment& Result() const { return m_result; }
    const ButtonAssignment& WorkingRecord() const { return m_record; }
    std::vector<MenuItem> CategoryItems() const;
    CBitmapBtn* CategoryButton() const;

    void Ok();

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    void PaintPage(QPainter& p) override;

private:
    std::unique_ptr<ISetupSubDialog> MakeSubDialog(int kind);
    void DestroySubDialog();

    AssignServices m_s;
    const ButtonAssignment m_original;
    ButtonAssignment m_record;
    ButtonAssignment m_result;
    int m_button;
    int m_kind = 0;
    std::unique_ptr<ISetupSubDialog> m_sub;
    bool m_painted = false;
};
