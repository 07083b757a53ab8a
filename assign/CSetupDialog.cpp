/*
 * Hosts one function-kind dialog at a time and carries the button's record between them. Three
 * copies are kept: m_original as opened, m_record as the working copy whose iButton follows the
 * chosen kind, and m_result, which Ok fills for the page to read. SelectCategory, reached through
 * the category popup's command, destroys the previous dialog, makes a new one through
 * MakeSubDialog and hands it a record. Ok reads that dialog's record back, or builds one for
 * Disabled. m_sub owns the current dialog.
 */
#include "CSetupDialog.h"

#include "CBitmapBtn.h"
#include "CButtonFunctions.h"
#include "CItemListDialog.h"
#include "CSetDefaultDialog.h"
#include "CSetKeyDialog.h"
#include "CSetLaunchDialog.h"
#include "CSubDialogPage.h"
#include "ControlNotify.h"
#include "IMessageBox.h"
#include "Logging.h"
#include "Messages.h"

#include <QPainter>

namespace {
enum Key { KeyNumber = 1, KeyCategory = 2, KeyOk = 3, KeyCancel = 4, KeyClose = 5 };
constexpr int kCategoryText = 56;  // texts 56..65: kinds 0..9
constexpr int kNoMacroText = 1404; // "Choose a macro first ..."
} // namespace

CSetupDialog::CSetupDialog(const AssignServices& services, const ButtonAssignment& record,
                           int button, QWidget* parent)
    : CSkinPage(services.language, parent, Kind::Floating), m_s(services), m_original(record),
      m_record(record), m_result(record), m_button(button) {
    CentreOnFirstShow();
    setObjectName(QStringLiteral("setupDialog"));
    setModal(true);
    BuildSkin(QStringLiteral("skin_Setup.ini"));
    NameButtons(
        {{KeyCategory, "category"}, {KeyOk, "ok"}, {KeyCancel, "cancel"}, {KeyClose, "close"}});
    if (CBitmapBtn* b = CategoryButton()) {
        b->SetAlign(0);
    }
    // The record's own kind is chosen first; a kind outside the menu starts
    // on "Restore default".
    const int kind = m_record.iButton >= 0 && m_record.iButton < kKinds ? m_record.iButton : 0;
    SelectCategory(kFirstCategory + kind);
}

CSetupDialog::~CSetupDialog() {
    // The current dialog is released here, while the page it was made on still exists.
    DestroySubDialog();
}

CBitmapBtn* CSetupDialog::CategoryButton() const {
    return Button(KeyCategory);
}

std::vector<CSkinPage::MenuItem> CSetupDialog::CategoryItems() const {
    std::vector<MenuItem> items;
    for (int k = 0; k < kKinds; ++k) {
        // Item k carries command 1001 + k and language text 56 + k, so item 6 (Launch) is command
        // 1007 with text 62.
        items.push_back({kFirstCategory + k, Text(kCategoryText + k), 0});
    }
    return items;
}

std::unique_ptr<ISetupSubDialog> CSetupDialog::MakeSubDialog(int kind) {
    switch (static_cast<FunctionKind>(kind)) {
    case FunctionKind::Default:
        // Without a store no Default dialog is made, and SelectCategory records the kind with an
        // empty frame.
        if (m_s.store == nullptr) {
            return nullptr;
        }
        return std::make_unique<CSetDefaultDialog>(m_s.language, *m_s.store, this);
    case FunctionKind::Key:
        return std::make_unique<CSetKeyDialog>(m_s.language, m_s.deviceKeyCode, this);
    case FunctionKind::Mouse:
    case FunctionKind::Dpi:
    case FunctionKind::Profile:
    case FunctionKind::Media:
    case FunctionKind::Shortcut:
        return std::make_unique<CItemListDialog>(m_s.language, kind, this);
    case FunctionKind::Launch:
        return std::make_unique<CSetLaunchDialog>(m_s.language, m_s.fileDialogs, m_s.messageBox,
                                                  this);
    case FunctionKind::Macro:
        // The macro dialog comes from the otherDialogs factory; when none is set, the macro kind
        // gets no dialog.
        return m_s.otherDialogs ? m_s.otherDialogs(kind, this) : nullptr;
    default:
        return nullptr;
    }
}

void CSetupDialog::DestroySubDialog() {
    if (m_sub != nullptr) {
        m_sub->Widget()->hide();
        m_sub.reset();
    }
}

void CSetupDialog::SelectCategory(int command) {
    const int k = command - kFirstCategory;
    // Commands outside 1001..1010 are ignored and leave the current dialog in place; OnMessage
    // sends every command that has no sender here, so this test also screens out foreign ids.
    if (k < 0 || k >= kKinds) {
        return;
    }
    DestroySubDialog();
    // Disabled gets no dialog; only iButton changes.
    if (k != static_cast<int>(FunctionKind::Disabled)) {
        m_sub = MakeSubDialog(k);
        if (m_sub != nullptr) {
            m_sub->SetOwner(this, k);
            // Placed at kSubDialogPos (24, 125) with the fixed size of 386 x 247.
            m_sub->Widget()->setGeometry(QRect(kSubDialogPos, CSubDialogPage::kSize));
            ButtonAssignment given;
            bool whole = false;
            // Chooses the starting record: Default and the record's own kind get the working
            // record whole and are refreshed with its item. A different kind starts from the
            // dialog's fresh record, keeping only IDs and pID from the button, and is not
            // refreshed.
            if (k == static_cast<int>(FunctionKind::Default)) {
                // iButton is set to 0 before the copy, so the Default dialog sees its own kind.
                m_record.iButton = 0;
                given = m_record;
                whole = true;
            } else if (m_record.iButton != k) {
                given = m_sub->Record();
                given.IDs = m_record.IDs;
                given.pID = m_record.pID;
                m_record.iButton = k;
            } else {
                given = m_record;
                whole = true;
            }
            // keyID is always this button's number, whichever record was chosen.
            given.keyID = m_button;
            m_sub->SetRecord(given);
            if (whole) {
                // The item command is 1001 + iClick, so iClick 1 passes 1002.
                m_sub->Refresh(kFirstCategory + given.iClick);
            }
            m_sub->Widget()->show();
        } else {
            // Without a dialog the kind is still recorded, so m_kind and the category caption
            // follow the choice.
            m_record.iButton = k;
            qCInfo(lcAssign) << "no dialog for function kind" << k;
        }
    } else {
        m_record.iButton = k;
    }
    m_kind = k;
    if (CBitmapBtn* b = CategoryButton()) {
        b->SetCaption(Text(kCategoryText + k));
        b->update();
    }
    update();
}

void CSetupDialog::Ok() {
    qCDebug(lcAssign) << "Setup dialog OK for button" << m_button;
    // Disabled builds its result from the working record, which MakeDisabled rewrites when a
    // language is given; without one, the working record is returned as it stands.
    if (m_kind == static_cast<int>(FunctionKind::Disabled)) {
        m_result = m_record;
        if (m_s.language != nullptr) {
            CButtonFunctions::MakeDisabled(m_result, *m_s.language);
        }
    } else if (m_sub != nullptr) {
        // The result comes from the dialog rather than m_record, since the user's changes were
        // made on the dialog's own copy.
        const ButtonAssignment chosen = m_sub->Record();
        // A macro function without a macro would leave the button silent
        // with an empty caption: ask for a macro and keep the dialog open.
        if (m_kind == static_cast<int>(FunctionKind::Macro) &&
            (chosen.byID <= 0 || chosen.keyName.isEmpty())) {
            qCInfo(lcAssign) << "Setup dialog OK refused: no macro chosen for button" << m_button;
            if (m_s.messageBox != nullptr) {
                m_s.messageBox->Show(Text(kNoMacroText));
            }
            return;
        }
        m_result = chosen;
    } else {
        // No dialog for this kind: nothing was chosen.
        m_result = m_original;
    }
    accept();
}

qintptr CSetupDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message != gm::WM_COMMAND) {
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    const int id = gm::CommandId(wParam);
    // Commands with no sender control go to SelectCategory as menu commands.
    if (lParam == 0) {
        SelectCategory(id);
        return 0;
    }
    switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
    case KeyCategory:
        // The popup is kMenuWidth wide and lists the ten categories.
        PopupMenu(CategoryButton(), CategoryItems(), kMenuWidth, -2);
        break;
    case KeyOk:
        Ok();
        break;
    case KeyCancel:
    case KeyClose:
        reject();
        break;
    default:
        break;
    }
    return 0;
}

void CSetupDialog::PaintPage(QPainter& p) {
    // Only the first paint is logged.
    if (!m_painted) {
        m_painted = true;
        qCDebug(lcAssign) << "Setup dialog painted for button" << m_button;
    }
    // Shows the button number after a G, so button 3 reads G3.
    DrawLabel(p, KeyRect(KeyNumber), QStringLiteral("G%1").arg(m_button), 0x35, 26, 0x646464);
}
