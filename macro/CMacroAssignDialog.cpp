/*
 * Builds the Setup dialog's macro page and keeps a working copy of one button's assignment record,
 * which Refresh shows, the user's actions change and Record hands back. OnMessage routes every
 * WM_COMMAND: a command without a sender control is a mode-menu choice, list notifications pick a
 * macro, count-edit updates re-read the repeat count, and the name and mode buttons open the list
 * or the mode popup. m_filling is set while the dialog itself writes the count edit or fills the
 * list, so the notifications this causes are ignored. Factory makes the page only for kind 4.
 */
#include "CMacroAssignDialog.h"

#include "CBitmapBtn.h"
#include "CBmpEdit.h"
#include "CMacroListRules.h"
#include "COwnerListBox.h"
#include "ControlNotify.h"
#include "Logging.h"
#include "Messages.h"

#include <algorithm>

namespace {
enum Key { KeyName = 2, KeyOther = 3, KeyMode = 5, KeyListArea = 7, KeyCount = 8 };
// The play modes are texts 96..99.
// language string ids
enum TextId : int { kModeText = 96 };
constexpr int kModeMenuWidth = 297;
constexpr quint32 kCountText = 16448250;
constexpr quint32 kCountBack = 1644825;
} // namespace

CMacroAssignDialog::CMacroAssignDialog(const CLanguage* language, CDatabase& db, QWidget* parent)
    : CSkinPage(language, parent, Kind::Child), m_store(db) {
    setObjectName(QStringLiteral("macroAssignDialog"));
    BuildSkin(QStringLiteral("skin_setMacro.ini"));
    // Record() sets iButton to kKind again, so the returned record carries kind 4 whatever
    // SetRecord gave.
    m_record.iButton = kKind;
    NameButtons({{KeyName, "macroNameButton"},
                 {KeyOther, "macroOtherButton"},
                 {KeyMode, "playModeButton"}});
    m_countEdit = new CBmpEdit(this);
    m_countEdit->Create(0x10000000, KeyRect(KeyCount), this, kCountEditId);
    m_countEdit->setObjectName(QStringLiteral("repeatCountEdit"));
    m_countEdit->SetIsNumber(1);
    m_countEdit->SetColors(kCountText, kCountBack);
    m_list = new COwnerListBox(this, kListId, nullptr, &CMacroListRules::Instance());
    // The list covers the list-area key's rectangle, moved 3 pixels left, and stays hidden until
    // the name button opens it.
    m_list->setGeometry(KeyRect(KeyListArea).translated(-3, 0));
    m_list->SetColors(16514043, 2693919, 9585253, 9585253);
    m_list->hide();
    // The fresh record: no macro, play mode 0, the default count shown.
    ApplyPlayMode(m_record.iMode);
    ShowCount(m_count);
}

SetupSubDialogFactory CMacroAssignDialog::Factory(const CLanguage* language, CDatabase& db) {
    return [language, &db](int kind, QWidget* parent) -> std::unique_ptr<ISetupSubDialog> {
        if (kind != kKind) {
            return nullptr;
        }
        return std::make_unique<CMacroAssignDialog>(language, db, parent);
    };
}

// Only leading digits count, and their value stops growing at 100000 so a long digit run cannot
// overflow before the clamp. "  12 " gives 12, "300x" gives 300 and then 255, and "abc" or "0"
// gives 0 and then 1.
int CMacroAssignDialog::ClampCount(const QString& text) {
    // Leading decimal digits, as a number; anything else counts as 0.
    qint64 value = 0;
    for (QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), 100000);
    }
    return static_cast<int>(std::clamp<qint64>(value, 1, 255));
}

void CMacroAssignDialog::SetOwner(QWidget* owner, int kind) {
    m_owner = owner;
    m_kind = kind;
}

void CMacroAssignDialog::SetRecord(const ButtonAssignment& record) {
    m_record = record;
}

void CMacroAssignDialog::Refresh(int) {
    if (CBitmapBtn* b = Button(KeyName)) {
        b->SetCaption(m_record.keyName);
        b->update();
    }
    // The clamp keeps the stored mode in 0..3, which ApplyPlayMode accepts; ApplyPlayMode returns
    // early on any other value and leaves the old caption.
    ApplyPlayMode(std::clamp(m_record.iMode, 0, 3));
    // A record that never had a count keeps the dialog's count.
    const int count = m_record.iCount > 0 ? ClampCount(QString::number(m_record.iCount)) : m_count;
    ShowCount(count);
}

ButtonAssignment CMacroAssignDialog::Record() const {
    ButtonAssignment r = m_record;
    r.iButton = kKind;
    r.iCount = m_count;
    return r;
}

void CMacroAssignDialog::ShowCount(int count) {
    m_count = count;
    m_record.iCount = count;
    // setText raises EN_UPDATE; with m_filling set, OnMessage does not parse the text again.
    m_filling = true;
    m_countEdit->setText(QString::number(count));
    m_filling = false;
}

void CMacroAssignDialog::ApplyPlayMode(int mode) {
    // A menu id outside 1001..1004 gives a mode outside 0..3 and changes nothing.
    if (mode < 0 || mode > 3) {
        return;
    }
    m_mode = mode;
    m_record.iMode = mode;
    // Only mode 1 uses the repeat count, so the count box is editable only then.
    m_countEdit->setEnabled(mode == 1);
    if (CBitmapBtn* b = Button(KeyMode)) {
        b->SetCaption(Text(kModeText + mode));
        b->update();
    }
}

void CMacroAssignDialog::OpenList(bool open) {
    m_listOpen = open;
    if (open) {
        m_filling = true;
        m_list->clear();
        // The row of the record's macro is selected; if the library lacks it, row stays -1 and
        // nothing is selected. m_filling keeps the selection changes made while filling from
        // choosing an entry.
        int row = -1;
        for (const MacroEntry& e : m_store.List()) {
            const int at =
                m_list->AddLine(e.name, static_cast<quint32>(CMacroStore::ListValue(e.id)));
            if (e.id == m_record.byID) {
                row = at;
            }
        }
        m_list->setCurrentRow(row);
        m_filling = false;
        m_list->show();
        m_list->raise();
        m_list->setFocus(Qt::OtherFocusReason);
    } else {
        m_list->hide();
    }
    // While the list is open it covers the other button, the mode button and the count box, so
    // they are hidden; on close the count box is enabled again only in mode 1.
    for (int key : {KeyOther, KeyMode}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setVisible(!open);
        }
    }
    m_countEdit->setVisible(!open);
    m_countEdit->setEnabled(!open && m_mode == 1);
    if (CBitmapBtn* b = Button(KeyName)) {
        b->SetCheck(open ? 1 : 0);
    }
}

void CMacroAssignDialog::ChooseEntry(int row) {
    // Row -1, meaning no selection, is ignored and the record keeps its macro.
    if (row < 0 || row >= m_list->count()) {
        return;
    }
    const QString name = m_list->LineText(row);
    // The list line's value holds the macro id in CMacroStore's list form, so it is decoded before
    // being stored in both byVKey and byID.
    const int id = CMacroStore::IdFromListValue(m_list->LineValue(row));
    m_record.keyName = name;
    m_record.byString = name;
    m_record.byVKey = id;
    m_record.byID = id;
    if (CBitmapBtn* b = Button(KeyName)) {
        b->SetCaption(name);
        b->update();
    }
}

qintptr CMacroAssignDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message != gm::WM_COMMAND) {
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    if (lParam == 0) {
        ApplyPlayMode(gm::CommandId(wParam) - kModeMenuFirst);
        return 0;
    }
    const int code = gm::CommandCode(wParam);
    if (gm::IsSender(lParam, m_list)) {
        if (m_filling) {
            return 0;
        }
        // A selection change takes the macro at once. A double click or loss of focus also closes
        // the list, but only once the record has a name; with an empty library and no earlier
        // macro, the list stays open.
        if (code == gm::LBN_SELCHANGE) {
            ChooseEntry(m_list->currentRow());
        } else if ((code == gm::LBN_DBLCLK || code == gm::LBN_KILLFOCUS) && m_listOpen) {
            ChooseEntry(m_list->currentRow());
            if (!m_record.keyName.isEmpty()) {
                OpenList(false);
            }
        }
        return 0;
    }
    if (gm::IsSender(lParam, m_countEdit)) {
        if (code == gm::EN_UPDATE && !m_filling) {
            m_count = ClampCount(m_countEdit->text());
            m_record.iCount = m_count;
        }
        return 0;
    }
    switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
    case KeyName:
        // The name button toggles its check state, and that state decides whether the list opens
        // or closes.
        OpenList(Button(KeyName)->GetCheck() != 0);
        break;
    case KeyMode: {
        std::vector<MenuItem> items;
        for (int m = 0; m < 4; ++m) {
            // Menu item ids run from 1001 to 1004, one per mode; the chosen id comes back as a
            // WM_COMMAND with lParam 0 and becomes mode id - 1001.
            items.push_back({kModeMenuFirst + m, Text(kModeText + m), 0});
        }
        PopupMenu(Button(KeyMode), items, kModeMenuWidth);
        break;
    }
    default:
        break;
    }
    return 0;
}
