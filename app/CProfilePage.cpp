#include "CProfilePage.h"

#include "CBitmapBtn.h"
#include "CBmpEdit.h"
#include "CDatabase.h"
#include "CLanguage.h"
#include "COwnerListBox.h"
#include "CPlaceholderSubPage.h"
#include "CProfileFile.h"
#include "CProfileImport.h"
#include "CProfileStore.h"
#include "CProfileUploader.h"
#include "CSql.h"
#include "CStoreFailureText.h"
#include "ControlNotify.h"
#include "IFileDialogs.h"
#include "IMessageBox.h"
#include "IProfileSource.h"
#include "ISubPage.h"
#include "Logging.h"
#include "Messages.h"
#include "SqlCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Skin keys of the page.
enum Key {
    KeyButtonsTab = 1,
    KeyPerformanceTab = 2,
    KeyLightingTab = 3,
    KeySelector = 5,
    KeyAdd = 6,
    KeyDelete = 7,
    KeyMenu = 8,
    KeyName = 10,
    KeyTopView = 11,
    KeySideView = 12,
    KeySubArea = 13,
    KeyReset = 14,
};
// The name column keeps 29 bytes of UTF-8 (a 30-byte buffer with its end mark).
constexpr int kNameBytes = Sql::kProfileNameBuffer - 1;
// A flood of DPI-level reports from the mouse is stored once per this many
// milliseconds: the last level wins.
constexpr int kDpiStoreDelayMs = 200;
const QString kFilter = QStringLiteral("Gaming Mouse Profile (*.gmps)");
// The program folder is read-only once installed; the file choosers start in
// the home folder.
QString ProposedFile() {
    return QDir::homePath() + QStringLiteral("/config.gmps");
}
} // namespace

CProfilePage::CProfilePage(const CLanguage* language, Services services, QWidget* parent)
    : CSkinPage(language, parent, Kind::Child), m_s(std::move(services)) {
    setObjectName(QStringLiteral("profilePage"));
    BuildSkin(QStringLiteral("skin_configr.ini"));

    NameButtons({{KeyButtonsTab, "buttonsTab"},
                 {KeyPerformanceTab, "performanceTab"},
                 {KeyLightingTab, "lightingTab"},
                 {KeySelector, "profileSelector"},
                 {KeyAdd, "addProfile"},
                 {KeyDelete, "deleteProfile"},
                 {KeyMenu, "profileMenu"},
                 {KeyTopView, "topButtonsView"},
                 {KeySideView, "sideButtonsView"},
                 {KeyReset, "resetProfile"}});
    // The tabs carry their picture; their names show as tooltips.
    // language string ids
    static const std::pair<int, int> tips[] = {
        {KeyAdd, 9},        {KeyDelete, 10},        {KeyMenu, 11},
        {KeyReset, 8},      {KeyTopView, 6},        {KeySideView, 7},
        {KeyButtonsTab, 3}, {KeyPerformanceTab, 4}, {KeyLightingTab, 5}};
    for (const auto& [key, id] : tips) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetTooltipText(Text(id), 1);
        }
    }
    for (int key : {KeyButtonsTab, KeyPerformanceTab, KeyLightingTab}) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetCheckedButton(1);
        }
    }

    // The drop-down list opens under the selector, one line per profile.
    const QRect sel = KeyRect(KeySelector);
    m_list = new COwnerListBox(this, kListId, &m_s.messageBox);
    m_list->setObjectName(QStringLiteral("profileList"));
    m_list->setGeometry(sel.left(), sel.bottom() + 1, sel.width(),
                        kMaxProfiles * COwnerListBox::kLineHeight + 6);
    m_list->hide();
    // Escape in the open list closes it.
    m_list->installEventFilter(this);

    m_dpiTimer.setSingleShot(true);
    m_dpiTimer.setInterval(kDpiStoreDelayMs);
    connect(&m_dpiTimer, &QTimer::timeout, this, &CProfilePage::StoreDpiLevel);

    auto* edit = new CBmpEdit(this);
    edit->Create(0, KeyRect(KeyName), this, 0);
    // Input that the name column could not keep whole is refused as it is
    // typed, so what the box shows is what is stored.
    edit->SetMaxUtf8Bytes(kNameBytes);
    edit->setObjectName(QStringLiteral("profileNameEdit"));
    edit->hide();
    m_nameEdit = edit;

    // Sub-pages live in the lower area of the page.
    for (int i = 0; i < 4; ++i) {
        EnsureSubPage(i);
    }
    ShowSubPage(SubTopButtons);
    LoadList();
    m_ready = true;
}

CProfilePage::~CProfilePage() {
    qApp->removeEventFilter(this);
    // A level the mouse reported last is not lost at exit.
    StoreDpiLevel();
}

int CProfilePage::ProfileCount() const {
    return m_list->count();
}

ISubPage* CProfilePage::EnsureSubPage(int index) {
    auto& slot = m_subPages[static_cast<size_t>(index)];
    if (slot != nullptr) {
        return slot;
    }
    if (m_s.subPages != nullptr) {
        slot = m_s.subPages->Create(index, this);
    }
    if (slot == nullptr) {
        slot = new CPlaceholderSubPage(index, m_s.store, this);
    }
    // A skinned sub-page covers the whole page (its mask leaves the selector
    // strip to this page); any other widget fills the lower area.
    QRect area = KeyRect(KeySubArea);
    if (auto* skinned = qobject_cast<CSkinPage*>(slot->Widget()); skinned != nullptr) {
        area = QRect(QPoint(0, 0), skinned->PageSize());
    } else if (area.isEmpty()) {
        area = QRect(0, 100, width(), height() - 100);
    }
    slot->Widget()->setGeometry(area);
    slot->Widget()->setVisible(index == m_subIndex);
    slot->SetProfile(m_pid, m_position, ProfileCount());
    return slot;
}

void CProfilePage::SetSelectorCaption(const QString& text) {
    if (CBitmapBtn* b = Button(KeySelector)) {
        b->SetCaption(text);
    }
}

void CProfilePage::LoadList() {
    m_loading = true;
    m_list->clear();
    for (const ProfileEntry& e : m_s.store.ListProfiles()) {
        m_list->AddLine(e.name, static_cast<quint32>(e.pid) * 256 + 5);
    }
    if (m_list->count() > 0) {
        m_position = std::clamp(m_position, 0, m_list->count() - 1);
        // Moving the list's row must not take the selection on its own: the
        // page compares the profile it takes with the one the sub-pages hold.
        m_list->setCurrentRow(m_position);
        m_loading = false;
        TakeSelection();
        if (m_pid != m_prevPid) {
            m_prevPid = m_pid;
            ApplyProfileToSubPages();
        }
    } else {
        m_loading = false;
        m_pid = 0;
        m_name.clear();
        SetSelectorCaption(QString());
    }
    UpdateButtons();
}

void CProfilePage::TakeSelection() {
    const int row = m_list->currentRow();
    if (row < 0) {
        return;
    }
    m_position = row;
    m_pid = static_cast<int>(m_list->LineValue(row) >> 8);
    m_name = m_list->LineText(row);
    SetSelectorCaption(m_name);
    m_nameEdit->setText(m_name);
    if (m_s.currentProfileId != nullptr) {
        *m_s.currentProfileId = m_pid;
    }
    update();
}

void CProfilePage::ApplyProfileToSubPages() {
    for (ISubPage* page : m_subPages) {
        if (page != nullptr) {
            page->SetProfile(m_pid, m_position, ProfileCount());
        }
    }
}

void CProfilePage::UpdateButtons() {
    if (CBitmapBtn* del = Button(KeyDelete)) {
        del->setEnabled(ProfileCount() > 1 && !m_editing);
    }
    const bool buttonsTab = m_subIndex == SubTopButtons || m_subIndex == SubSideButtons;
    for (int key : {KeyTopView, KeySideView}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setEnabled(buttonsTab);
        }
    }
    if (CBitmapBtn* b = Button(KeyTopView)) {
        b->SetCheck(m_subIndex == SubTopButtons ? 1 : 0);
    }
    if (CBitmapBtn* b = Button(KeySideView)) {
        b->SetCheck(m_subIndex == SubSideButtons ? 1 : 0);
    }
    const int tabKey = buttonsTab
                           ? KeyButtonsTab
                           : (m_subIndex == SubPerformance ? KeyPerformanceTab : KeyLightingTab);
    for (int key : {KeyButtonsTab, KeyPerformanceTab, KeyLightingTab}) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetCheck(key == tabKey ? 1 : 0);
        }
    }
}

bool CProfilePage::UploadSelected() {
    // The upload reads the profile's rows: the level the mouse reported goes in.
    StoreDpiLevel();
    if (m_pid == 0 || ProfileCount() == 0) {
        return false;
    }
    // The reports go out on the sender thread; the result comes back here.
    const int position = m_position;
    const int pid = m_pid;
    return m_s.uploader.Request(position, pid, this, [this, position, pid](bool sent) {
        qCInfo(lcApp) << "upload of profile" << pid << "at position" << position
                      << (sent ? "sent" : "not sent");
        emit uploaded(position, pid, sent);
    });
}

void CProfilePage::ToggleList() {
    if (m_listOpen) {
        CloseList();
        return;
    }
    if (m_editing) {
        return;
    }
    m_listOpen = true;
    for (int key : {KeyAdd, KeyMenu, KeyDelete}) {
        if (CBitmapBtn* b = Button(key)) {
            b->hide();
        }
    }
    // Raised before it shows, so its scroll bar's overlay lands above it; the
    // two stay above the full-size sub-pages through every re-align.
    m_list->raise();
    m_list->show();
    m_list->setFocus();
}

void CProfilePage::CloseList() {
    if (!m_listOpen) {
        return;
    }
    m_listOpen = false;
    m_list->hide();
    for (int key : {KeyAdd, KeyMenu, KeyDelete}) {
        if (CBitmapBtn* b = Button(key)) {
            b->show();
        }
    }
    UpdateButtons();
    // However the list closes (double click, focus loss, the selector), the
    // profile chosen in it becomes the one the pages and the mouse use.
    ConfirmSelection();
}

void CProfilePage::CancelList() {
    if (!m_listOpen) {
        return;
    }
    for (int row = 0; row < m_list->count(); ++row) {
        if (static_cast<int>(m_list->LineValue(row) >> 8) == m_prevPid) {
            if (row != m_list->currentRow()) {
                m_loading = true;
                m_list->setCurrentRow(row);
                m_loading = false;
                TakeSelection();
            }
            break;
        }
    }
    CloseList();
}

void CProfilePage::ConfirmSelection() {
    if (m_pid != m_prevPid) {
        m_prevPid = m_pid;
        ApplyProfileToSubPages();
        UploadSelected();
    }
}

void CProfilePage::OnListNotify(int code) {
    switch (code) {
    case gm::LBN_SELCHANGE:
        if (!m_loading) {
            TakeSelection();
        }
        break;
    case gm::LBN_DBLCLK:
    case gm::LBN_KILLFOCUS:
        CloseList();
        break;
    default:
        break;
    }
}

void CProfilePage::ChooseFromList(int position) {
    if (!m_listOpen) {
        ToggleList();
    }
    m_list->setCurrentRow(position);
    OnListNotify(gm::LBN_DBLCLK);
}

void CProfilePage::AddProfile() {
    if (m_editing) {
        return;
    }
    const int count = ProfileCount();
    if (count >= kMaxProfiles) {
        m_s.messageBox.Show(Text(109));
        return;
    }
    const quint64 failures = StoreFailures();
    m_s.store.AddProfile(CProfileStore::AddedProfileName(count), m_s.userId, m_s.email);
    LoadList();
    TellStoreFailure(failures);
}

void CProfilePage::CopyProfile() {
    if (m_editing || m_pid == 0) {
        return;
    }
    StoreDpiLevel();
    // Copy with the list full tells the user why nothing happens.
    if (ProfileCount() >= kMaxProfiles) {
        m_s.messageBox.Show(Text(109));
        return;
    }
    if (m_name.isEmpty()) {
        return;
    }
    const quint64 failures = StoreFailures();
    m_s.store.CopyProfile(m_pid, m_name, m_s.userId, m_s.email);
    LoadList();
    TellStoreFailure(failures);
}

void CProfilePage::DeleteProfile() {
    if (m_pid == 0 || m_editing || ProfileCount() <= 1) {
        return;
    }
    if (m_s.messageBox.Show(Text(110), QString(), IMessageBox::YesNo) != IMessageBox::IdYes) {
        return;
    }
    const quint64 failures = StoreFailures();
    if (!m_s.store.DeleteProfile(m_pid)) {
        qCWarning(lcApp) << "profile" << m_pid << "could not be deleted";
        TellStoreFailure(failures);
        return;
    }
    m_loading = true;
    delete m_list->takeItem(m_position);
    m_loading = false;
    if (m_list->count() > 0) {
        m_list->setCurrentRow(m_list->count() - 1);
        TakeSelection();
        m_prevPid = m_pid;
        ApplyProfileToSubPages();
        // The mouse follows the profile that is now selected.
        UploadSelected();
    } else {
        m_pid = 0;
        m_name.clear();
        SetSelectorCaption(QString());
        m_nameEdit->clear();
    }
    UpdateButtons();
    update();
}

void CProfilePage::StartRename() {
    if (m_editing || m_pid == 0 || m_listOpen) {
        return;
    }
    m_editing = true;
    m_nameEdit->setText(m_name);
    m_nameEdit->show();
    m_nameEdit->raise();
    m_nameEdit->setFocus();
    m_nameEdit->end(false);
    for (int key : {KeySelector, KeyAdd, KeyMenu, KeyDelete}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setEnabled(false);
        }
    }
    // The next click anywhere else ends the edit.
    qApp->installEventFilter(this);
}

void CProfilePage::EndRename() {
    if (!m_editing) {
        return;
    }
    qApp->removeEventFilter(this);
    m_editing = false;
    // What is shown is what the name column keeps.
    const QString text = CSql::Fit(m_nameEdit->text(), Sql::kProfileNameBuffer);
    m_nameEdit->hide();
    const quint64 failures = StoreFailures();
    if (!text.isEmpty() && text != m_name) {
        if (m_s.store.RenameProfile(m_pid, text)) {
            // Same position, same id: only the text changes.
            m_list->SetLine(m_position, text, static_cast<quint32>(m_pid) * 256 + 5);
            m_list->setCurrentRow(m_position);
            TakeSelection();
        } else {
            m_nameEdit->setText(m_name);
        }
    }
    for (int key : {KeySelector, KeyAdd, KeyMenu}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setEnabled(true);
        }
    }
    UpdateButtons();
    update();
    TellStoreFailure(failures);
}

bool CProfilePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && m_listOpen && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CancelList();
        return true;
    }
    if (m_editing && event->type() == QEvent::MouseButtonPress && watched != m_nameEdit &&
        watched->isWidgetType()) {
        // Ends after this event is delivered, so the click still does its job.
        QMetaObject::invokeMethod(this, &CProfilePage::EndRename, Qt::QueuedConnection);
    }
    return CSkinPage::eventFilter(watched, event);
}

void CProfilePage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && KeyRect(KeyName).contains(event->pos())) {
        StartRename();
        return;
    }
    CSkinPage::mousePressEvent(event);
}

void CProfilePage::ShowSubPage(int index) {
    if (index < 0 || index > 3) {
        return;
    }
    m_subIndex = index;
    for (int i = 0; i < 4; ++i) {
        if (m_subPages[static_cast<size_t>(i)] != nullptr) {
            m_subPages[static_cast<size_t>(i)]->Widget()->setVisible(i == index);
        }
    }
    EnsureSubPage(index)->Widget()->show();
    UpdateButtons();
}

void CProfilePage::ResetProfile() {
    if (m_pid == 0) {
        return;
    }
    // A level still waiting must not overwrite the factory level afterwards.
    StoreDpiLevel();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const quint64 failures = StoreFailures();
    // Lighting, performance, main buttons, side buttons: each writes its rows.
    // The first that cannot write ends the reset: the others would wait for
    // the same lock or meet the same read-only file.
    for (int index : {SubLighting, SubPerformance, SubTopButtons, SubSideButtons}) {
        EnsureSubPage(index)->RestoreFactory();
        if (StoreFailures() != failures) {
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    // A refused write reloads the page from the database and tells why.
    if (TellStoreFailure(failures)) {
        return;
    }
    UploadSelected();
    ApplyProfileToSubPages();
}

void CProfilePage::ExportProfile() {
    if (m_pid == 0) {
        return;
    }
    StoreDpiLevel();
    const QString path = m_s.fileDialogs.SaveFileName(this, ProposedFile(), kFilter);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!CProfileFile::Export(path, m_name, m_pid, m_s.source.LoadButtons(m_pid),
                              m_s.source.LoadPerformance(m_pid), &error,
                              m_s.store.LoadProfileMatch(m_pid))) {
        qCWarning(lcApp) << "export failed:" << error;
        m_s.messageBox.Show(Text(113));
    }
}

void CProfilePage::ImportProfile() {
    if (m_pid == 0) {
        return;
    }
    // A level still waiting must not overwrite the imported level afterwards.
    StoreDpiLevel();
    const QString path = m_s.fileDialogs.OpenFileName(this, ProposedFile(), kFilter);
    if (path.isEmpty()) {
        return;
    }
    // Checks the whole file and asks before writing when parts are damaged;
    // only what was written goes to the mouse.
    CProfileImport import(m_s.store, m_s.messageBox, Language());
    if (import.Run(path, m_pid, m_name) != CProfileImport::Outcome::Imported) {
        return;
    }
    UploadSelected();
    LoadList();
    ApplyProfileToSubPages();
}

void CProfilePage::ReloadAfterOutsideChange(bool uploadSelected) {
    LoadList();
    ApplyProfileToSubPages();
    if (uploadSelected) {
        UploadSelected();
    }
}

bool CProfilePage::SelectProfile(int pid) {
    EndRename();
    for (int row = 0; row < m_list->count(); ++row) {
        if (static_cast<int>(m_list->LineValue(row) >> 8) != pid) {
            continue;
        }
        CloseList();
        m_loading = true;
        m_list->setCurrentRow(row);
        m_loading = false;
        TakeSelection();
        ConfirmSelection();
        return true;
    }
    return false;
}

void CProfilePage::OnProfileSwitch(ProfileSwitchKind kind) {
    // A name being typed is kept for the profile it was typed for.
    EndRename();
    const int count = ProfileCount();
    if (count < 2) {
        return;
    }
    int pos = m_list->currentRow() < 0 ? m_position : m_list->currentRow();
    switch (kind) {
    case ProfileSwitchNext:
        pos = std::min(pos + 1, count - 1);
        break;
    case ProfileSwitchPrevious:
        pos = std::max(pos - 1, 0);
        break;
    case ProfileSwitchCycle:
        pos = (pos + 1) % count;
        break;
    }
    m_loading = true;
    m_list->setCurrentRow(pos);
    m_loading = false;
    TakeSelection();
    m_prevPid = m_pid;
    // The mouse has switched already: only the pages follow, nothing is sent.
    ApplyProfileToSubPages();
}

void CProfilePage::OnDpiLevel(int levelIndex) {
    if (m_dpiLevel >= 0 && m_dpiPid != m_pid) {
        // The waiting level belongs to the profile it was reported for.
        StoreDpiLevel();
    }
    m_dpiPid = m_pid;
    m_dpiLevel = levelIndex;
    if (!m_dpiTimer.isActive()) {
        m_dpiTimer.start();
    }
}

void CProfilePage::StoreDpiLevel() {
    m_dpiTimer.stop();
    if (m_dpiLevel < 0) {
        return;
    }
    const int pid = m_dpiPid;
    const int level = m_dpiLevel;
    m_dpiLevel = -1;
    if (pid == 0) {
        return;
    }
    const quint64 failures = StoreFailures();
    if (!m_s.store.SetCurrentDpiLevel(pid, level)) {
        qCWarning(lcApp) << "DPI level" << level << "of profile" << pid << "could not be stored";
        if (!m_dpiWriteFailed) {
            // Told once: the mouse may send many levels while the database
            // cannot be written.
            m_dpiWriteFailed = true;
            TellStoreFailure(failures);
        }
        return;
    }
    m_dpiWriteFailed = false;
    qCDebug(lcApp) << "stored DPI level" << level << "of profile" << pid;
    // The page that shows the current level shows it now, not at its next poll.
    if (pid == m_pid) {
        for (ISubPage* page : m_subPages) {
            if (page != nullptr) {
                page->CurrentLevelStored();
            }
        }
    }
}

void CProfilePage::OnButton(int key) {
    switch (key) {
    case KeySelector:
        ToggleList();
        break;
    case KeyAdd:
        AddProfile();
        break;
    case KeyDelete:
        DeleteProfile();
        break;
    case KeyMenu: {
        // language string ids
        const int ids[] = {118, 119, 120, 1490};
        std::vector<MenuItem> items;
        for (int i = 0; i < 4; ++i) {
            items.push_back({CmdCopy + i, Text(ids[i]), 0});
        }
        // Wide enough for the longest text in either language.
        PopupMenu(Button(KeyMenu), items, 96, -2);
        break;
    }
    case KeyButtonsTab:
        ShowSubPage(m_subIndex == SubSideButtons ? SubSideButtons : SubTopButtons);
        break;
    case KeyPerformanceTab:
        ShowSubPage(SubPerformance);
        break;
    case KeyLightingTab:
        ShowSubPage(SubLighting);
        break;
    case KeyTopView:
        ShowSubPage(SubTopButtons);
        break;
    case KeySideView:
        ShowSubPage(SubSideButtons);
        break;
    case KeyReset:
        ResetProfile();
        break;
    default:
        break;
    }
}

qintptr CProfilePage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::WM_COMMAND: {
        const int id = gm::CommandId(wParam);
        if (lParam == 0) {
            // Menu choices.
            switch (id) {
            case CmdCopy:
                CopyProfile();
                break;
            case CmdImport:
                ImportProfile();
                break;
            case CmdExport:
                ExportProfile();
                break;
            case CmdPrograms:
                if (m_pid != 0 && !m_editing) {
                    emit programsRequested(m_pid);
                }
                break;
            default:
                break;
            }
            return 0;
        }
        if (gm::IsSender(lParam, m_list)) {
            OnListNotify(gm::CommandCode(wParam));
            return 0;
        }
        const int key = KeyOfControl(reinterpret_cast<const QObject*>(lParam));
        if (key > 0) {
            OnButton(key);
        }
        return 0;
    }
    case gm::MSG_SETTINGS_STORED:
        if (m_ready) {
            m_lastChange = static_cast<int>(wParam);
            UploadSelected();
        }
        return 0;
    default:
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
}

quint64 CProfilePage::StoreFailures() const {
    return m_s.store.Database().FailureCount();
}

bool CProfilePage::TellStoreFailure(quint64 failuresBefore) {
    if (StoreFailures() == failuresBefore) {
        return false;
    }
    const CDatabase& db = m_s.store.Database();
    qCWarning(lcApp) << "a change was not stored in the profile database" << db.FilePath();
    // The windows show what the database holds, then the user learns why.
    LoadList();
    ApplyProfileToSubPages();
    m_s.messageBox.Show(CStoreFailureText::ForLastFailure(Language(), db));
    return true;
}

void CProfilePage::PaintPage(QPainter& p) {
    // The name field shows the selected profile's name until it is edited.
    if (!m_editing) {
        DrawLabel(p, KeyRect(KeyName).adjusted(6, 0, -6, 0), m_name, 0x34, 15, 0xC8C8C8);
    }
}
