#pragma once
// The macro function dialog of the Setup dialog (kind 4, "skin_setMacro.ini"):
// picks a macro of the library for a mouse button, how it plays (play modes
// 0-3, texts 96-99) and, for mode 1, how many times (1-255).
//
// It edits a copy of the button's assignment record: keyName and byString
// take the macro's name, byVKey and byID its number, iMode the play mode;
// Record() gives iCount the repeat count (2 until the count box is changed;
// a typed count is clamped to 1..255, a text that is no number counts as 1).
// Only play mode 1 enables the count box.
//
// The name button drops the macro list (7001); choosing an entry takes that
// macro; opening the list alone changes nothing (the record's macro stays
// selected). An empty library leaves the record's macro as it was.
#include "ButtonAssignment.h"
#include "CMacroStore.h"
#include "CSkinPage.h"
#include "ISetupSubDialog.h"

class CBmpEdit;
class CDatabase;
class COwnerListBox;

class CMacroAssignDialog : public CSkinPage, public ISetupSubDialog {
    Q_OBJECT
public:
    static constexpr int kKind = 4;
    static constexpr int kListId = 7001;
    static constexpr int kCountEditId = 4015;
    static constexpr int kModeMenuFirst = 1001;
    static constexpr int kDefaultCount = 2;

    CMacroAssignDialog(const CLanguage* language, CDatabase& db, QWidget* parent);

    // The factory the Setup dialog is given: this dialog for kind 4, nothing
    // for the other kinds. The language and database must outlive the dialogs.
    static SetupSubDialogFactory Factory(const CLanguage* language, CDatabase& db);
    static int ClampCount(const QString& text);

    // ISetupSubDialog.
    QWidget* Widget() override { return this; }
    void SetOwner(QWidget* owner, int kind) override;
    void SetRecord(const ButtonAssignment& record) override;
    void Refresh(int itemCommand) override;
    ButtonAssignment Record() const override;

    int PlayMode() const { return m_mode; }
    int RepeatCount() const { return m_count; }
    CBmpEdit* CountEdit() const { return m_countEdit; }
    COwnerListBox* MacroList() const { return m_list; }
    bool IsListOpen() const { return m_listOpen; }

    // The user's actions.
    void ApplyPlayMode(int mode);
    void OpenList(bool open);
    void ChooseEntry(int row);

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    void ShowCount(int count);

    CMacroStore m_store;
    QWidget* m_owner = nullptr;
    int m_kind = kKind;
    ButtonAssignment m_record;
    int m_mode = 1;
    int m_count = kDefaultCount;
    bool m_listOpen = false;
    bool m_filling = false;
    COwnerListBox* m_list = nullptr;
    CBmpEdit* m_countEdit = nullptr;
};
