#pragma once
// The macro editor, the main window's second page ("skin_Macros.ini"): the
// macro library (choose, new, copy, rename, delete, export, import), the
// recorder (keys and mouse buttons with recorded, fixed or no delays) and the
// line editor (change a delay or a key in place, delete, move up and down,
// insert through the insert dialog).
//
// Every change of the lines is saved at once and the owner is told
// WM_MACRO_CHANGED with the macro's number, so every button that plays it is
// sent to the mouse again. A change the database refuses is told to the user
// and the page shows what the database holds.
//
// The current macro and the lines shown always belong together: choosing a
// macro loads its lines; opening the macro list changes nothing until an
// entry is chosen; a new, copied or imported macro becomes current with its
// lines.
//
// Recording and insert capture see the input addressed to this page and its
// child windows only (keys go to the event list, which holds the focus while
// recording). Clicks on the Record button, and on the insert dialog, are not
// recorded. Auto-repeated keys are not recorded. Esc, Enter, Delete, Print
// Screen and F1 pressed on the page are kept from its controls (recording or
// not; typing in a text field keeps Enter and Delete).
#include "CMacroRecorder.h"
#include "CMacroStore.h"
#include "CSkinPage.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class CBitmapBtn;
class CBmpEdit;
class CDatabase;
class CInsertMacroDialog;
class COwnerListBox;
class IMacroClock;
class IFileDialogs;
class IMessageBox;
class QKeyEvent;
class QMouseEvent;

class CMacroPage : public CSkinPage {
    Q_OBJECT
public:
    static constexpr int kMacroListId = 7001;
    static constexpr int kLinesId = 7002;
    static constexpr int kNameEditId = 4011;
    static constexpr int kDelayEditId = 4012;
    enum MoreCommand { CmdCopy = 1001, CmdImport = 1002, CmdExport = 1003 };
    // Language file numbers of the macro file messages.
    // language string ids
    enum MessageText { TextDamagedFile = 1440, TextNotMacroFile = 1441, TextTooManyActions = 1442 };
    static constexpr const char* kFileFilter = "Gaming Mouse Macro (*.gmmacro)";

    struct Services {
        CDatabase& db;
        IMessageBox& messages;
        IFileDialogs* files = nullptr;      // null: no export or import
        const IMacroClock* clock = nullptr; // null: the steady clock
    };

    // `owner` receives WM_MACRO_CHANGED after every save.
    CMacroPage(const CLanguage* language, Services services, QWidget* owner);
    ~CMacroPage() override;

    int CurrentMacro() const { return m_id; }
    QString CurrentName() const { return m_name; }
    DelayMode Mode() const { return m_mode; }
    double FixedDelaySeconds() const { return m_fixedSeconds; }
    bool IsRecording() const { return m_recording; }
    bool IsModifying() const { return m_modifying; }
    bool IsInserting() const { return m_inserting; }
    bool IsListOpen() const { return m_listOpen; }
    bool IsRenaming() const { return m_renaming; }
    int SaveCount() const { return m_saves; }
    std::vector<uint32_t> Words() const;

    COwnerListBox* Lines() const { return m_lines; }
    COwnerListBox* MacroList() const { return m_macroList; }
    CBmpEdit* NameEdit() const { return m_nameEdit; }
    CBmpEdit* DelayEdit() const { return m_delayEdit; }
    CInsertMacroDialog* InsertDialog() const { return m_insert; }

    // The user's actions (also reached through the buttons and menus).
    void OpenMacroList(bool open);
    // Makes the macro of list entry `row` current and loads its lines.
    void ChooseMacro(int row);
    // Makes macro `id` current (0: none) and loads its lines.
    void SelectMacro(int id);
    void NewMacro();
    void DeleteMacro();
    void CopyMacro();
    void ExportMacro();
    void ImportMacro();
    void BeginRename();
    void EndRename();
    void SetDelayMode(DelayMode mode);
    void SetRecording(bool on);
    void SetModifying(bool on);
    void DeleteLine();
    void MoveLine(int step);
    void OpenInsertDialog();

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The current name in the name field, until a rename shows its edit.
    void PaintPage(QPainter& p) override;

private:
    bool Mine(const QObject* object) const;
    bool Examine(QWidget* receiver, QEvent* event);
    void ExamineKey(QKeyEvent* event, bool press);
    void ExamineButton(QWidget* receiver, QMouseEvent* event, bool press);
    void ModifyKey(int code);
    void AfterInput();
    void ShowRecorderLines();
    void ShowLines(const std::vector<uint32_t>& words, int select);
    void LoadLines();
    bool Save();
    bool TellStoreFailure(quint64 failuresBefore);
    void SetButtonsForState(bool idle);
    void SetCurrent(int id, const QString& name);
    void StartCapture(int kind, qintptr param);
    void StopCapture();
    void EndInsert();
    void FinishRecording();
    CBitmapBtn* CaptureButton() const;
    QString LineText(uint32_t word) const;

    Services m_s;
    std::unique_ptr<IMacroClock> m_ownClock;
    const IMacroClock* m_clock;
    QPointer<QWidget> m_owner;
    CMacroStore m_store;
    CMacroRecorder m_rec;
    COwnerListBox* m_lines = nullptr;
    COwnerListBox* m_macroList = nullptr;
    CBmpEdit* m_nameEdit = nullptr;
    CBmpEdit* m_delayEdit = nullptr;
    CInsertMacroDialog* m_insert = nullptr;
    QTimer m_repaint;
    int m_id = 0;
    QString m_name;
    QString m_oldName;
    DelayMode m_mode = DelayMode::Fixed;
    double m_fixedSeconds = 0.05;
    bool m_recording = false;
    bool m_modifying = false;
    bool m_inserting = false;
    bool m_listOpen = false;
    bool m_renaming = false;
    bool m_filling = false;
    int m_saves = 0;
    // Key events travel up the parents: each is examined once.
    const QEvent* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
};
