#pragma once
// The insert dialog ("skin_InsertMacro.ini"), a child of the macro editor at
// (529, 85): adds one delay or a run of captured events before or after the
// editor's selected line. The kind menu (ids 1001-1004, texts 101-104)
// chooses delay before, delay after, events before, events after; the delay
// sub-page serves kinds 0-1, the capture sub-page kinds 2-3 (each made on
// first use, then shown and hidden).
//
// The dialog does not touch the database: it tells the editor
// WM_MACRO_INSERT_DELAY (OK, kinds 0-1), WM_MACRO_INSERT_OK (OK, kinds 2-3),
// WM_MACRO_INSERT_CANCEL (Cancel), and passes the capture page's start and
// stop on as WM_MACRO_CAPTURE_START / _STOP. While a capture runs the kind
// button, OK and Cancel are disabled. OK and Cancel hide the dialog; the
// editor keeps it, with its kind, mode and delay, for the next Insert.
#include "CSkinPage.h"

class CInsertCapturePage;
class CInsertDelayPage;

class CInsertMacroDialog : public CSkinPage {
    Q_OBJECT
public:
    static constexpr int kKindMenuFirst = 1001;

    CInsertMacroDialog(const CLanguage* language, QWidget* editor);

    int InsertKind() const { return m_kind; }
    // Menu command 1001 + kind.
    void ChooseKind(int menuId);
    void Ok();
    void Cancel();

    CInsertDelayPage* DelayPage() const { return m_delayPage; }
    CInsertCapturePage* CapturePage() const { return m_capturePage; }

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    void SetButtonsEnabled(bool enabled);

    QWidget* m_editor;
    int m_kind = 0;
    CInsertDelayPage* m_delayPage = nullptr;
    CInsertCapturePage* m_capturePage = nullptr;
};
