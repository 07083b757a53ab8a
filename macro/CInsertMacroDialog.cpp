/*
 * Runs the insert dialog: a kind button whose popup menu picks one of four kinds, and OK and
 * Cancel buttons that report to the editor and then hide the dialog. Kinds 0 and 1 show the delay
 * sub-page, which the constructor makes. Kinds 2 and 3 show the capture sub-page, which is made on
 * first use and then kept. Start and stop messages from the capture page are repacked for the
 * editor with the kind in wParam, and the dialog's own buttons stay disabled from a start until
 * the next stop.
 */
#include "CInsertMacroDialog.h"

#include "CBitmapBtn.h"
#include "CInsertCapturePage.h"
#include "CInsertDelayPage.h"
#include "CMessageEvent.h"
#include "ControlNotify.h"
#include "MacroMessages.h"

namespace {
enum Key { KeyKind = 2, KeyOk = 4, KeyCancel = 5 };
// The kind menu shows texts 101..104.
// language string ids
enum TextId : int { kKindText = 101, kEventsOkText = 51, kDelayOkText = 53 };
// Width given to PopupMenu for the kind menu.
constexpr int kKindMenuWidth = 172;
} // namespace

CInsertMacroDialog::CInsertMacroDialog(const CLanguage* language, QWidget* editor)
    : CSkinPage(language, editor, Kind::Child), m_editor(editor) {
    setObjectName(QStringLiteral("insertDialog"));
    BuildSkin(QStringLiteral("skin_InsertMacro.ini"));
    NameButtons({{KeyKind, "insertKindButton"},
                 {KeyOk, "insertOkButton"},
                 {KeyCancel, "insertCancelButton"}});
    m_delayPage = new CInsertDelayPage(language, this);
    m_delayPage->setGeometry(0, 0, 298, 185);
    m_delayPage->show();
}

void CInsertMacroDialog::ChooseKind(int menuId) {
    // Menu ids start at kKindMenuFirst; any id outside the next four changes nothing, so
    // kKindMenuFirst + 4 returns here with the current page still shown.
    const int kind = menuId - kKindMenuFirst;
    if (kind < 0 || kind > 3) {
        return;
    }
    // Both sub-pages are hidden first, so exactly one of them is visible afterwards.
    m_delayPage->hide();
    if (m_capturePage != nullptr) {
        m_capturePage->hide();
    }
    if (kind >= 2) {
        if (m_capturePage == nullptr) {
            m_capturePage = new CInsertCapturePage(Language(), this);
            m_capturePage->setGeometry(0, 0, 298, 297);
        }
        m_capturePage->show();
    } else {
        m_delayPage->show();
    }
    m_kind = kind;
    if (CBitmapBtn* b = Button(KeyKind)) {
        // The kind caption follows the choice, texts 101 to 104. OK reads text 51 for the event
        // kinds and text 53 for the delay kinds.
        b->SetCaption(Text(kKindText + kind));
        b->update();
    }
    if (CBitmapBtn* b = Button(KeyOk)) {
        b->SetCaption(Text(kind >= 2 ? kEventsOkText : kDelayOkText));
        b->update();
    }
}

void CInsertMacroDialog::Ok() {
    if (m_kind <= 1) {
        // For the delay kinds, the editor gets the kind (0 or 1) and the delay page's ms. The
        // event kinds send the bare message.
        gm::SendMessage(m_editor, gm::WM_MACRO_INSERT_DELAY, static_cast<quintptr>(m_kind),
                        static_cast<qintptr>(m_delayPage->DelayMs()));
    } else {
        gm::SendMessage(m_editor, gm::WM_MACRO_INSERT_OK, 0, 0);
    }
    hide();
}

void CInsertMacroDialog::Cancel() {
    gm::SendMessage(m_editor, gm::WM_MACRO_INSERT_CANCEL, 0, 0);
    hide();
}

void CInsertMacroDialog::SetButtonsEnabled(bool enabled) {
    for (int key : {KeyKind, KeyOk, KeyCancel}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setEnabled(enabled);
        }
    }
}

qintptr CInsertMacroDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::WM_MACRO_CAPTURE_START: {
        // Only the low byte of the mode is kept, and the ms go above it. For example, mode 1 with
        // 50 ms gives 50 * 256 + 1 = 12801.
        const quintptr mode = wParam & 0xFF;
        const quintptr ms = static_cast<quintptr>(lParam);
        gm::SendMessage(m_editor, gm::WM_MACRO_CAPTURE_START, static_cast<quintptr>(m_kind),
                        static_cast<qintptr>(ms * 256 + mode));
        SetButtonsEnabled(false);
        return 0;
    }
    case gm::WM_MACRO_CAPTURE_STOP:
        // Uses the same layout as the start message, with the mode low and the ms times 256 above.
        // A stop caused by a full macro arrives with 0 and 0 and so packs to 0.
        gm::SendMessage(m_editor, gm::WM_MACRO_CAPTURE_STOP, static_cast<quintptr>(m_kind),
                        static_cast<qintptr>(wParam + static_cast<quintptr>(lParam) * 256));
        // Re-enables the buttons, pairing with the disable done on start.
        SetButtonsEnabled(true);
        return 0;
    case gm::WM_COMMAND:
        // A command without a control pointer is taken as a choice from the kind menu, and its id
        // picks the kind.
        if (lParam == 0) {
            ChooseKind(gm::CommandId(wParam));
            return 0;
        }
        switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
        case KeyKind: {
            std::vector<MenuItem> items;
            for (int k = 0; k < 4; ++k) {
                items.push_back({kKindMenuFirst + k, Text(kKindText + k), 0});
            }
            PopupMenu(Button(KeyKind), items, kKindMenuWidth);
            break;
        }
        case KeyOk:
            Ok();
            break;
        case KeyCancel:
            Cancel();
            break;
        default:
            break;
        }
        return 0;
    default:
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
}
