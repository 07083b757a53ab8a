/*
 * Drives one button page. The constructor builds the skin, names and numbers each key's caption
 * and twin button, and puts the factory function text on each caption. Load and RestoreFactory
 * copy store rows into m_records, which holds one record per key from FirstKey on; they then
 * redraw captions and colours and finish with MarkSolePrimaryClick. A click arrives in OnMessage
 * as WM_COMMAND and is turned into a key, and Assign runs the Setup dialog modally, stores a
 * changed record and recolours keys by how the store's primary-click count moved. m_pid is the
 * profile for every store call; while it is 0, restoring, marking and storing are skipped.
 */
#include "CButtonPage.h"

#include "CBitmapBtn.h"
#include "CButtonFunctions.h"
#include "CDatabase.h"
#include "CMessageEvent.h"
#include "CProfileStore.h"
#include "CSetupDialog.h"
#include "ControlNotify.h"
#include "Logging.h"
#include "Messages.h"

namespace {
// Notify numbers: the caption of key index i reports 200 + i and its twin 300 + i. OnMessage maps
// MSG_BUTTON_MOUSE_STATUS back through these two ranges, which stay apart only while KeyCount is
// below 100.
constexpr int kCaptionNotify = 200;
constexpr int kTwinNotify = 300;
constexpr int kFontHeight = 15;
} // namespace

CButtonPage::CButtonPage(View view, const AssignServices& services, QWidget* parent)
    : CSkinPage(services.language, parent, Kind::Child), m_side(view), m_s(services),
      m_owner(parent), m_records(static_cast<size_t>(KeyCount())) {
    const bool main = view == View::Top;
    setObjectName(main ? QStringLiteral("mainButtonPage") : QStringLiteral("sideButtonPage"));
    BuildSkin(main ? QStringLiteral("skin_Mouss.ini") : QStringLiteral("skin_MousSide.ini"));
    for (int i = 0; i < KeyCount(); ++i) {
        const int keyID = FirstKey() + i;
        // Skin buttons are numbered from 1: captions take 1 to KeyCount and twins follow at
        // KeyCount + 1 to 2 * KeyCount. For example, on the side page (first key 8, two keys) key
        // 9 has caption 2 and twin 4.
        if (CBitmapBtn* b = Button(1 + i)) {
            b->setObjectName(QStringLiteral("caption%1").arg(keyID));
            b->SetFontHeight(kFontHeight);
            b->SetNotifyNumber(kCaptionNotify + i);
        }
        if (CBitmapBtn* b = Button(1 + KeyCount() + i)) {
            b->setObjectName(QStringLiteral("twin%1").arg(keyID));
            b->SetFontHeight(kFontHeight);
            b->SetNotifyNumber(kTwinNotify + i);
        }
        // Before the first load each caption names the key's factory function.
        const CButtonFunctions::FactoryFunction& f =
            CButtonFunctions::FactoryFunctions()[static_cast<size_t>(keyID - 1)];
        // The factory table is indexed from key 1, so key 9 reads entry 8. Without a language no
        // caption text is set here.
        if (CBitmapBtn* b = CaptionButton(keyID); b != nullptr && Language() != nullptr) {
            b->SetCaption(CButtonFunctions::ItemText(*Language(), f.kind, f.iClick));
        }
        // Every key starts in the loaded colours; marking comes only after a profile is loaded.
        SetColours(keyID, kLoadedColours);
    }
    // Assign stores nothing while this is false, and it turns true only after every key's buttons
    // are set up.
    m_ready = true;
}

CButtonPage::~CButtonPage() {
    // If the dialog was already destroyed, the QPointer is null and the delete does nothing.
    delete m_dialog.data();
}

bool CButtonPage::OwnKey(int keyID) const {
    // Main page: keys 1 to 7; side page: keys 8 and 9. Every indexed access checks this first.
    return keyID >= FirstKey() && keyID < FirstKey() + KeyCount();
}

const ButtonAssignment& CButtonPage::Record(int keyID) const {
    // A key of the other page gets a shared default-constructed record rather than an out-of-range
    // index.
    static const ButtonAssignment kNone;
    return OwnKey(keyID) ? m_records[static_cast<size_t>(keyID - FirstKey())] : kNone;
}

CBitmapBtn* CButtonPage::CaptionButton(int keyID) const {
    // For example, main-page key 3 gives skin button 3, and side-page key 8 gives button 1.
    return OwnKey(keyID) ? Button(1 + keyID - FirstKey()) : nullptr;
}

CBitmapBtn* CButtonPage::TwinButton(int keyID) const {
    return OwnKey(keyID) ? Button(1 + KeyCount() + keyID - FirstKey()) : nullptr;
}

void CButtonPage::SetColours(int keyID, const std::array<quint32, 4>& c) {
    // A key whose skin lacks one of the two buttons just skips that button.
    for (CBitmapBtn* b : {CaptionButton(keyID), TwinButton(keyID)}) {
        if (b != nullptr) {
            b->SetButtonColor(c[0], c[1], c[2], c[3]);
            b->repaint();
        }
    }
}

void CButtonPage::Mark(int keyID) {
    // A key of the other page is that page's to mark.
    if (OwnKey(keyID)) {
        SetColours(keyID, kMarkedColours);
    }
}

void CButtonPage::ShowCaption(int keyID) {
    if (CBitmapBtn* b = CaptionButton(keyID)) {
        b->SetCaption(Record(keyID).keyName);
        b->repaint();
    }
}

void CButtonPage::showEvent(QShowEvent* event) {
    CSkinPage::showEvent(event);
    // Before any profile has been loaded, showing the page reads nothing.
    if (m_pid != 0) {
        Load(m_pid);
    }
}

// Position and count are not used: the page only needs the profile id.
void CButtonPage::SetProfile(int pid, int, int) {
    Load(pid);
}

// Both pages need the store to count exactly one primary click for the profile. The side page also
// needs exactly one among its own two records. Mark then ignores a key that is not on this page.
void CButtonPage::MarkSolePrimaryClick() {
    if (m_pid == 0 || m_s.store == nullptr) {
        return;
    }
    if (m_side == View::Side &&
        CButtonFunctions::CountPrimaryClicks(std::span<const ButtonAssignment>(m_records)) != 1) {
        return;
    }
    if (m_s.store->PrimaryClickCount(m_pid) == 1) {
        Mark(m_s.store->PrimaryClickKey(m_pid));
    }
}

// Main page with pid 0: m_pid keeps its value while the rows for pid 0 are read. The side page
// always takes pid, and it reads no rows for 0. Records for keys with no row keep their previous
// content.
void CButtonPage::Load(int pid) {
    if (m_s.store == nullptr) {
        return;
    }
    std::vector<ButtonAssignment> rows;
    if (m_side == View::Top) {
        if (pid != 0) {
            m_pid = pid;
        }
        rows = m_s.store->LoadMainButtons(pid);
    } else {
        m_pid = pid;
        rows = pid != 0 ? m_s.store->LoadSideButtons(pid) : std::vector<ButtonAssignment>{};
    }
    for (const ButtonAssignment& row : rows) {
        // Rows of the other page's keys are skipped.
        if (!OwnKey(row.keyID)) {
            continue;
        }
        ButtonAssignment& r = m_records[static_cast<size_t>(row.keyID - FirstKey())];
        r = row;
        // The record takes the requested pid, whatever the row carried.
        r.pID = pid;
        ShowCaption(row.keyID);
        SetColours(row.keyID, kLoadedColours);
    }
    // This runs after all rows are copied, because the side page's check counts over every record.
    MarkSolePrimaryClick();
    update();
}

void CButtonPage::RestoreFactory() {
    if (m_pid == 0 || m_s.store == nullptr) {
        return;
    }
    // The flag chooses the side page's factory rows over the main page's.
    const std::vector<ButtonAssignment> rows = m_s.store->LoadFactoryRows(m_side == View::Side);
    bool first = true;
    for (const ButtonAssignment& row : rows) {
        if (!OwnKey(row.keyID)) {
            continue;
        }
        // There is no pause before the first row, so N rows cost N - 1 pauses. For example, seven
        // main keys wait six times.
        if (!first && m_side == View::Top && m_s.pause) {
            // The main page writes its rows one by one, a moment apart.
            m_s.pause(kRestorePauseMs);
        }
        first = false;
        ButtonAssignment& r = m_records[static_cast<size_t>(row.keyID - FirstKey())];
        // The record keeps the profile row's IDs and pID and takes only the factory function.
        const int ids = r.IDs;
        const int pid = r.pID;
        r = row;
        r.IDs = ids;
        r.pID = pid;
        ShowCaption(row.keyID);
        SetColours(row.keyID, kLoadedColours);
        if (!m_s.store->UpdateButton(m_pid, r)) {
            // The profile page tells why and shows what the database holds.
            qCWarning(lcAssign) << "factory function of key" << row.keyID << "of profile" << m_pid
                                << "not stored";
            // Rows already stored stay stored, later keys keep their old records, and
            // MarkSolePrimaryClick is not run.
            return;
        }
        repaint();
    }
    MarkSolePrimaryClick();
}

// Main page: refused only when the store counts one primary click and it sits on this key. Side
// page: allowed unless its own records hold exactly one primary click and either the store counts
// none or counts one held by this key. For example, if side key 8 alone holds it and the store
// counts 1, key 8 is refused and key 9 is allowed.
bool CButtonPage::MayAssign(int keyID, int count, int key) const {
    if (m_side == View::Top) {
        return !(count == 1 && key == keyID);
    }
    // The side page decides from its own records and the database count.
    int holder = 0;
    int holders = 0;
    for (const ButtonAssignment& r : m_records) {
        if (CButtonFunctions::IsPrimaryClick(r)) {
            holder = r.keyID;
            ++holders;
        }
    }
    if (holders != 1) {
        return true;
    }
    return !(count == 0 || (count == 1 && holder == keyID));
}

void CButtonPage::Assign(int keyID) {
    if (!OwnKey(keyID) || m_dialog != nullptr || m_s.store == nullptr) {
        return;
    }
    // These are read before the dialog opens, so they can be compared with the count after the
    // store.
    const int count = m_s.store->PrimaryClickCount(m_pid);
    const int key = m_s.store->PrimaryClickKey(m_pid);
    if (!MayAssign(keyID, count, key)) {
        qCDebug(lcAssign) << "key" << keyID << "holds the only primary click; not reassigned";
        return;
    }
    // exec runs a nested event loop in which the page can be destroyed; self tells whether this is
    // still alive.
    QPointer<CButtonPage> self(this);
    m_dialog = new CSetupDialog(m_s, Record(keyID), keyID, this);
    const int result = m_dialog->exec();
    if (self.isNull()) {
        return; // the program ended while the dialog was open
    }
    // The dialog can be deleted while it is open, leaving m_dialog null. m_dialog is cleared first
    // so a new Assign can open a dialog.
    CSetupDialog* dialog = m_dialog.data();
    m_dialog = nullptr;
    if (dialog == nullptr) {
        return;
    }
    // The result is copied before the dialog is deleted.
    ButtonAssignment chosen = dialog->Result();
    delete dialog;
    if (result != QDialog::Accepted) {
        return;
    }
    ButtonAssignment& r = m_records[static_cast<size_t>(keyID - FirstKey())];
    const ButtonAssignment previous = r;
    r = chosen;
    // The device code is derived from the chosen function before the texts are fitted and the
    // caption shown.
    CButtonFunctions::ApplyByFun(r);
    CButtonFunctions::FitTexts(r);
    ShowCaption(keyID);
    // The record and caption change even when nothing is stored: before setup ends, when nothing
    // changed, or with no profile.
    if (!m_ready || r == previous || m_pid == 0) {
        return;
    }
    // The failure count is taken before the write, so tellFailure receives the count as it stood
    // before this attempt.
    const quint64 failures = m_s.store->Database().FailureCount();
    if (!m_s.store->UpdateButton(m_pid, r)) {
        qCWarning(lcAssign) << "function of key" << keyID << "of profile" << m_pid << "not stored";
        if (m_s.tellFailure) {
            m_s.tellFailure(failures);
        }
        return;
    }
    qCInfo(lcAssign) << "key" << keyID << "of profile" << m_pid << "stored: kind" << r.iButton
                     << "item" << r.iClick << "code" << r.byFun;
    if (m_owner != nullptr) {
        gm::PostMessage(m_owner, gm::MSG_SETTINGS_STORED, static_cast<quintptr>(StoredWhat()), 0);
    }
    // Recolouring follows the primary-click count. From 0, the new holder is marked. From 1 to 2,
    // the old holder (if it is on this page) is no longer the only one and gets the changed
    // colours. From 1 to 0, this key gave it up. From 2 or more down to 1, the remaining holder is
    // marked.
    const int countAfter = m_s.store->PrimaryClickCount(m_pid);
    if (countAfter == count) {
        return;
    }
    if (count == 0) {
        Mark(m_s.store->PrimaryClickKey(m_pid));
    } else if (count == 1 && countAfter == 2) {
        if (OwnKey(key)) {
            SetColours(key, kChangedColours);
        }
    } else if (count == 1 && countAfter == 0) {
        SetColours(keyID, kChangedColours);
    } else if (count >= 2 && countAfter == 1) {
        Mark(m_s.store->PrimaryClickKey(m_pid));
    }
}

qintptr CButtonPage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::WM_COMMAND: {
        if (lParam == 0) {
            return 0;
        }
        // lParam carries the clicked control. KeyOfControl gives its skin number: a caption (1 to
        // KeyCount) or a twin (KeyCount + 1 to 2 * KeyCount). For example, on the main page
        // control 10 is the twin of key 3.
        const int key = KeyOfControl(reinterpret_cast<const QObject*>(lParam));
        if (key >= 1 && key <= KeyCount()) {
            Assign(FirstKey() + key - 1);
        } else if (key > KeyCount() && key <= 2 * KeyCount()) {
            Assign(FirstKey() + key - KeyCount() - 1);
        }
        return 0;
    }
    case gm::MSG_BUTTON_MOUSE_STATUS: {
        // Either member of a pair lights the other.
        const int number = static_cast<int>(lParam);
        CBitmapBtn* partner = nullptr;
        // For example, on the side page number 301 is the twin of key 9, so the caption of key 9
        // takes the same mouse status.
        if (number >= kCaptionNotify && number < kCaptionNotify + KeyCount()) {
            partner = TwinButton(FirstKey() + number - kCaptionNotify);
        } else if (number >= kTwinNotify && number < kTwinNotify + KeyCount()) {
            partner = CaptionButton(FirstKey() + number - kTwinNotify);
        }
        if (partner != nullptr) {
            partner->SetMouseStatus(static_cast<int>(wParam));
            partner->repaint();
        }
        return 0;
    }
    default:
        // Every other message goes to the skin page.
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
}
