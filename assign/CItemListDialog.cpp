/*
 * Builds a dialog for one function kind from its skin file and keeps one chosen item in the
 * record. Select checks an index against the kind's list, then stores the index and text and shows
 * the text on the selector. Item commands arrive from the popup menu or through Refresh, both
 * offset by kFirstItemCommand. A click on the selector opens the menu built from the kind's string
 * ids.
 */
#include "CItemListDialog.h"

#include "CBitmapBtn.h"
#include "CButtonFunctions.h"
#include "ControlNotify.h"
#include "Logging.h"
#include "Messages.h"

namespace {
enum Key { KeyHint = 1, KeySelector = 2 };
}

QString CItemListDialog::SkinFile(int kind) {
    switch (static_cast<FunctionKind>(kind)) {
    case FunctionKind::Mouse:
        return QStringLiteral("skin_setMouse.ini");
    case FunctionKind::Dpi:
        return QStringLiteral("skin_setDPI.ini");
    case FunctionKind::Profile:
        return QStringLiteral("skin_setprofile.ini");
    case FunctionKind::Media:
        return QStringLiteral("skin_setMedia.ini");
    case FunctionKind::Shortcut:
        return QStringLiteral("skin_setShortcut.ini");
    default:
        // Any other kind gives an empty file name to BuildSkin.
        return {};
    }
}

CItemListDialog::CItemListDialog(const CLanguage* language, int kind, QWidget* parent)
    : CSubDialogPage(language, kind, parent) {
    BuildSkin(SkinFile(kind));
    if (CBitmapBtn* b = Selector()) {
        b->setObjectName(QStringLiteral("itemButton"));
        b->SetFontHeight(15);
        b->SetButtonColor(0x646464, 0x991580, 0xFFFFFF, 0x969696);
    }
    // A fresh dialog already holds item 0 in its record.
    Select(0);
}

CBitmapBtn* CItemListDialog::Selector() const {
    return Button(KeySelector);
}

std::vector<CSkinPage::MenuItem> CItemListDialog::MenuItems() const {
    std::vector<MenuItem> items;
    const std::span<const int> ids =
        CButtonFunctions::ItemStringIds(static_cast<FunctionKind>(m_kind));
    for (size_t i = 0; i < ids.size(); ++i) {
        // Item i gets command 1001 + i; for example, the fourth item is 1004.
        items.push_back({kFirstItemCommand + static_cast<int>(i), Text(ids[i]), 0});
    }
    return items;
}

void CItemListDialog::Select(int index) {
    const auto kind = static_cast<FunctionKind>(m_kind);
    // m_current and the record stay as they were, so the previous choice remains.
    if (!CButtonFunctions::HasItem(kind, index) || Language() == nullptr) {
        // A stored item the list does not have shows nothing and changes
        // nothing.
        qCDebug(lcAssign) << "no item" << index << "in the list of kind" << m_kind;
        return;
    }
    m_current = index;
    m_record.iClick = index;
    const QString text = CButtonFunctions::ItemText(*Language(), kind, index);
    m_record.keyName = text;
    m_record.byString = text;
    // Fitting runs after both texts are set, so it sees the new text in each.
    CButtonFunctions::FitTexts(m_record);
    if (CBitmapBtn* b = Selector()) {
        b->SetCaption(text);
        b->update();
    }
}

void CItemListDialog::Refresh(int itemCommand) {
    Select(itemCommand - kFirstItemCommand);
    update();
}

qintptr CItemListDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message != gm::WM_COMMAND) {
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    const int id = gm::CommandId(wParam);
    // A command with no control is taken as an item command; for example, 1003 selects item 2.
    if (lParam == 0) {
        // Item commands beyond the list (no menu offers them) are ignored.
        Select(id - kFirstItemCommand);
        return 0;
    }
    // Commands from other controls, such as the hint, are consumed without effect.
    if (KeyOfControl(reinterpret_cast<const QObject*>(lParam)) == KeySelector) {
        if (CBitmapBtn* b = Selector()) {
            PopupMenu(b, MenuItems(), kMenuWidth, -2);
            // The latching selector stays checked: it shows the chosen item.
            b->SetCheck(1);
        }
    }
    return 0;
}
