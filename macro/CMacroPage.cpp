/*
 * Drives the macro page, which has two lists. A library list is used to choose, create, copy,
 * delete, rename, import and export stored macros. A lines list shows the current macro's words,
 * and it is changed by recording, insert captures, delay and key edits, and deleting and moving
 * lines. An application-wide event filter hands key and button events inside the page to a
 * recorder while a capture runs. Edits are written back through Save, which stores the whole list
 * and reloads the stored lines when the store refuses. The flags m_recording, m_inserting and
 * m_modifying gate the actions, and m_filling marks list changes made by the page so that their
 * notifications are ignored.
 */
#include "CMacroPage.h"

#include "CBitmapBtn.h"
#include "CBmpEdit.h"
#include "CDatabase.h"
#include "CInsertCapturePage.h"
#include "CInsertMacroDialog.h"
#include "CLanguage.h"
#include "CMacroDelay.h"
#include "CMacroEventNames.h"
#include "CMacroFile.h"
#include "CMacroLines.h"
#include "CMacroListRules.h"
#include "CMessageEvent.h"
#include "COwnerListBox.h"
#include "CSteadyMacroClock.h"
#include "CStoreFailureText.h"
#include "CVirtualKeyOfEvent.h"
#include "ControlNotify.h"
#include "IFileDialogs.h"
#include "IMessageBox.h"
#include "Logging.h"
#include "MacroMessages.h"
#include "MacroWord.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace {
// Keys into the page's skin, passed to KeyRect and Button; KeyRecorded, KeyFixed and KeyNoDelay
// must stay consecutive because a delay mode is computed as its key minus KeyRecorded.
enum Key {
    KeyMacroListArea = 0,
    KeyName = 2,
    KeyNew = 3,
    KeyDeleteMacro = 4,
    KeyMore = 5,
    KeyNameEdit = 7,
    KeyRecorded = 8,
    KeyFixed = 9,
    KeyNoDelay = 10,
    KeyRecord = 11,
    KeyDelayEdit = 12,
    KeyModify = 14,
    KeyDeleteLine = 15,
    KeyUp = 16,
    KeyDown = 17,
    KeyLines = 18,
    KeyInsert = 19,
};
// The More menu shows texts 118..120 (copy, import, export).
// language string ids
enum TextId : int {
    kRecordText = 34,
    kStopText = 35,
    kDelayUnitText = 37,
    // Copy, import and export read consecutive ids from here, matched to CmdCopy + i when the More
    // menu is built.
    kCopyText = 118,
    kCannotReadText = 1479,
    kCannotWriteText = 1480,
};

// Passed in this order to SetColors on both lists.
constexpr quint32 kListText = 16514043;
constexpr quint32 kListBack = 2693919;
constexpr quint32 kListSelection = 9781603;
constexpr quint32 kListPartner = 4796471;
constexpr QPoint kInsertDialogPos(529, 85);
constexpr QSize kInsertDialogSize(298, 297);
constexpr int kMoreMenuWidth = 30;
constexpr quint32 kNameColor = 0xC8C8C8;
// Added lines are painted after this pause, once for a burst of them.
constexpr int kLinePauseMs = 10;

// Keys a press of which is kept from the page's controls.
bool IsKeptKey(int vk) {
    // Only presses of these codes are dropped (see Examine); releases always pass.
    return vk == 27 || vk == 13 || vk == 46 || vk == 44 || vk == 112;
}

// The low byte of the button-state flags of a press: the buttons down
// (the pressed one included) and Shift and Ctrl.
int ButtonFlags(const QMouseEvent& e) {
    // e.button() is ORed in so that the pressed button counts even where buttons() leaves it out;
    // for example, a left press with Shift held gives 0x01 | 0x04 = 0x05.
    int flags = 0;
    const Qt::MouseButtons held = e.buttons() | e.button();
    flags |= held.testFlag(Qt::LeftButton) ? 0x01 : 0;
    flags |= held.testFlag(Qt::RightButton) ? 0x02 : 0;
    flags |= e.modifiers().testFlag(Qt::ShiftModifier) ? 0x04 : 0;
    flags |= e.modifiers().testFlag(Qt::ControlModifier) ? 0x08 : 0;
    flags |= held.testFlag(Qt::MiddleButton) ? 0x10 : 0;
    flags |= held.testFlag(Qt::XButton1) ? 0x20 : 0;
    flags |= held.testFlag(Qt::XButton2) ? 0x40 : 0;
    return flags;
}

bool RecordedButton(Qt::MouseButton b) {
    return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}

} // namespace

// Without an injected clock, the page owns a steady clock; m_clock points at whichever clock is
// used and is read for every captured input.
CMacroPage::CMacroPage(const CLanguage* language, Services services, QWidget* owner)
    : CSkinPage(language, owner, Kind::Child), m_s(services), m_owner(owner), m_store(services.db) {
    setObjectName(QStringLiteral("macroPage"));
    if (m_s.clock == nullptr) {
        m_ownClock = std::make_unique<CSteadyMacroClock>();
    }
    m_clock = m_s.clock != nullptr ? m_s.clock : m_ownClock.get();
    BuildSkin(QStringLiteral("skin_Macros.ini"));
    NameButtons({{KeyName, "nameButton"},
                 {KeyNew, "newButton"},
                 {KeyDeleteMacro, "deleteMacroButton"},
                 {KeyMore, "moreButton"},
                 {KeyRecorded, "recordedButton"},
                 {KeyFixed, "fixedButton"},
                 {KeyNoDelay, "noDelayButton"},
                 {KeyRecord, "recordButton"},
                 {KeyModify, "modifyButton"},
                 {KeyDeleteLine, "deleteLineButton"},
                 {KeyUp, "upButton"},
                 {KeyDown, "downButton"},
                 {KeyInsert, "insertButton"}});
    const CMacroListRules* rules = &CMacroListRules::Instance();
    m_macroList = new COwnerListBox(this, kMacroListId, &m_s.messages, rules);
    // The library list sits in the macro-list area, shifted 2 pixels left, and stays hidden until
    // the name button opens it.
    m_macroList->setGeometry(KeyRect(KeyMacroListArea).translated(-2, 0));
    m_macroList->SetColors(kListText, kListBack, kListSelection, kListPartner);
    m_macroList->hide();
    m_lines = new COwnerListBox(this, kLinesId, &m_s.messages, rules);
    m_lines->setGeometry(KeyRect(KeyLines));
    m_lines->SetColors(kListText, kListBack, kListSelection, kListPartner);
    m_lines->SetDelayUnit(CSkinPage::Text(kDelayUnitText));

    m_nameEdit = new CBmpEdit(this);
    m_nameEdit->Create(0, KeyRect(KeyNameEdit), this, kNameEditId);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // The length is limited in UTF-8 bytes rather than in characters.
    m_nameEdit->SetMaxUtf8Bytes(CMacroFile::kMaxNameLength);
    m_nameEdit->hide();
    m_delayEdit = new CBmpEdit(this);
    m_delayEdit->Create(0x10000000, KeyRect(KeyDelayEdit), this, kDelayEditId);
    m_delayEdit->setObjectName(QStringLiteral("delayEdit"));
    m_delayEdit->SetIsNumber(1);
    // m_filling brackets the initial text so that an EN_UPDATE it may raise is ignored in
    // OnMessage; SetDelayMode then reads 0.050 as the fixed delay.
    m_filling = true;
    m_delayEdit->setText(QStringLiteral("0.050"));
    m_filling = false;
    SetDelayMode(DelayMode::Fixed);

    // The timer is single-shot, and each restart in ShowLines pushes it back, so a burst of
    // captured lines is painted once, 10 ms after the last one.
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(kLinePauseMs);
    connect(&m_repaint, &QTimer::timeout, this, [this] {
        m_lines->viewport()->setUpdatesEnabled(true);
        m_lines->viewport()->update();
    });
    // The filter sees events for every widget in the application; eventFilter narrows them to this
    // page's widgets, and the destructor removes the filter.
    qApp->installEventFilter(this);
}

CMacroPage::~CMacroPage() {
    qApp->removeEventFilter(this);
}

// Without a language, a shared default CLanguage supplies the texts, so line texts can still be
// built.
QString CMacroPage::LineText(uint32_t word) const {
    const CLanguage* language = Language();
    if (language == nullptr) {
        static const CLanguage empty;
        return CMacroLines::LineText(word, empty);
    }
    return CMacroLines::LineText(word, *language);
}

// Rebuilds the macro's words from the list's stored values in display order; Save writes these
// words, and partner search and insert captures start from them.
std::vector<uint32_t> CMacroPage::Words() const {
    std::vector<uint32_t> words;
    words.reserve(static_cast<size_t>(m_lines->count()));
    for (int i = 0; i < m_lines->count(); ++i) {
        words.push_back(m_lines->LineValue(i));
    }
    return words;
}

// Replaces every line. A select that is out of range picks the last line, so -1 selects the end,
// or nothing when the list is empty.
void CMacroPage::ShowLines(const std::vector<uint32_t>& words, int select) {
    m_filling = true;
    if (m_recording || m_inserting) {
        // While capturing, the added lines are painted after a short pause,
        // once for a burst; the window never waits for it.
        m_lines->viewport()->setUpdatesEnabled(false);
        m_repaint.start();
    }
    m_lines->clear();
    for (uint32_t w : words) {
        m_lines->AddLine(LineText(w), w);
    }
    m_lines->setCurrentRow(select >= 0 && select < m_lines->count() ? select
                                                                    : m_lines->count() - 1);
    m_filling = false;
}

void CMacroPage::ShowRecorderLines() {
    ShowLines(m_rec.Lines(), m_rec.LastLine());
}

void CMacroPage::LoadLines() {
    ShowLines(m_id != 0 ? m_store.LoadEvents(m_id) : std::vector<uint32_t>{}, -1);
}

void CMacroPage::SetCurrent(int id, const QString& name) {
    m_id = id;
    m_name = name;
    if (CBitmapBtn* b = Button(KeyName)) {
        b->SetCaption(name);
        b->update();
    }
    m_nameEdit->setText(name);
    update();
}

// Shows the text for the store's last failure; when the failure count has not moved since
// failuresBefore, the store recorded no new failure of its own and a warning is logged as well.
bool CMacroPage::TellStoreFailure(quint64 failuresBefore) {
    if (m_s.db.FailureCount() == failuresBefore) {
        qCWarning(lcMacro) << "a macro change was not stored";
    }
    m_s.messages.Show(CStoreFailureText::ForLastFailure(Language(), m_s.db));
    return true;
}

// Stores the whole list as the macro's lines. On failure the list is reloaded from the store, so
// the shown lines match the stored ones. On success the owner gets WM_MACRO_CHANGED with the macro
// id, and m_saves is incremented.
bool CMacroPage::Save() {
    if (m_id == 0) {
        return false;
    }
    const quint64 failures = m_s.db.FailureCount();
    if (!m_store.Save(m_id, Words())) {
        qCWarning(lcMacro) << "macro" << m_id << "not saved; it keeps its stored lines";
        TellStoreFailure(failures);
        LoadLines();
        return false;
    }
    ++m_saves;
    if (m_owner != nullptr) {
        gm::PostMessage(m_owner, gm::WM_MACRO_CHANGED, static_cast<quintptr>(m_id), 0);
    }
    if (CBitmapBtn* b = Button(KeyRecord)) {
        b->update();
    }
    return true;
}

// The button whose press runs the current capture or edit; clicks on it are not recorded.
CBitmapBtn* CMacroPage::CaptureButton() const {
    if (m_recording) {
        return Button(KeyRecord);
    }
    if (m_inserting) {
        return Button(KeyInsert);
    }
    return m_modifying ? Button(KeyModify) : nullptr;
}

// With idle false, every button except the one running the current state is disabled, and outside
// recording and modifying that button is Insert. Of the delay-mode buttons, only the checked one
// stays usable while busy, and the delay field is usable only when idle in fixed mode.
void CMacroPage::SetButtonsForState(bool idle) {
    CBitmapBtn* active = nullptr;
    if (m_recording) {
        active = Button(KeyRecord);
    } else if (m_modifying) {
        active = Button(KeyModify);
    } else if (!idle) {
        active = Button(KeyInsert);
    }
    for (int key : {KeyName, KeyNew, KeyDeleteMacro, KeyMore, KeyRecord, KeyModify, KeyDeleteLine,
                    KeyUp, KeyDown, KeyInsert}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setEnabled(idle || b == active);
        }
    }
    m_nameEdit->setEnabled(idle);
    const int current = KeyRecorded + static_cast<int>(m_mode);
    for (int key = KeyRecorded; key <= KeyNoDelay; ++key) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetCheck(key == current ? 1 : 0);
            b->setEnabled(idle || key == current);
        }
    }
    m_delayEdit->setEnabled(idle && m_mode == DelayMode::Fixed);
    update();
}

// --- the macro library -----------------------------------------------------

void CMacroPage::OpenMacroList(bool open) {
    // Each row stores the entry's list value so that ChooseMacro can recover the id; m_filling
    // keeps the selection changes made here from choosing a macro.
    if (open) {
        m_filling = true;
        m_macroList->clear();
        int row = -1;
        for (const MacroEntry& e : m_store.List()) {
            const int at =
                m_macroList->AddLine(e.name, static_cast<quint32>(CMacroStore::ListValue(e.id)));
            if (e.id == m_id) {
                row = at;
            }
        }
        // Opening the list changes nothing: the current macro stays current.
        m_macroList->setCurrentRow(row);
        m_filling = false;
        m_listOpen = true;
        m_macroList->show();
        m_macroList->raise();
        m_macroList->setFocus(Qt::OtherFocusReason);
    } else {
        m_listOpen = false;
        m_macroList->hide();
    }
    // New, Delete and More are hidden while the list is open, and the name button stays checked to
    // show that state.
    for (int key : {KeyNew, KeyDeleteMacro, KeyMore}) {
        if (CBitmapBtn* b = Button(key)) {
            b->setVisible(!open);
        }
    }
    if (CBitmapBtn* b = Button(KeyName)) {
        b->SetCheck(open ? 1 : 0);
    }
}

// The row becomes the current macro: its name is taken from the row text and its lines from the
// store.
void CMacroPage::ChooseMacro(int row) {
    if (row < 0 || row >= m_macroList->count()) {
        return;
    }
    const int id = CMacroStore::IdFromListValue(m_macroList->LineValue(row));
    SetCurrent(id, m_macroList->LineText(row));
    LoadLines();
}

void CMacroPage::SelectMacro(int id) {
    for (const MacroEntry& e : m_store.List()) {
        if (e.id == id) {
            SetCurrent(e.id, e.name);
            LoadLines();
            return;
        }
    }
    SetCurrent(0, QString());
    LoadLines();
}

void CMacroPage::NewMacro() {
    const quint64 failures = m_s.db.FailureCount();
    const int count = static_cast<int>(m_store.List().size());
    // The default name gets the stored count plus one; with three stored macros it gets 4.
    const QString name = CMacroStore::NewMacroName(count + 1);
    const int id = m_store.Create(name);
    if (id == 0) {
        TellStoreFailure(failures);
        return;
    }
    SetCurrent(id, name);
    LoadLines();
}

void CMacroPage::DeleteMacro() {
    if (m_id == 0) {
        return;
    }
    const quint64 failures = m_s.db.FailureCount();
    if (!m_store.DeleteFromEditor(m_id)) {
        TellStoreFailure(failures);
        LoadLines();
        return;
    }
    SetCurrent(0, QString());
    LoadLines();
}

void CMacroPage::CopyMacro() {
    if (m_name.isEmpty() || m_id == 0) {
        return;
    }
    const quint64 failures = m_s.db.FailureCount();
    const int id = m_store.Copy(m_id, m_name);
    if (id == 0) {
        TellStoreFailure(failures);
        return;
    }
    SetCurrent(id, CMacroStore::CopyName(m_name));
    LoadLines();
}

void CMacroPage::ExportMacro() {
    if (m_id == 0 || m_s.files == nullptr) {
        return;
    }
    // The lines come from the store rather than the list, so the export holds what was last saved.
    const QString proposed =
        CMacroFile::FileName(m_name) + QLatin1Char('.') + QLatin1String(CMacroFile::kSuffix);
    const QString path = m_s.files->SaveFileName(this, proposed, QString::fromLatin1(kFileFilter));
    if (path.isEmpty()) {
        return;
    }
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
    // file as it was.
    QSaveFile file(path);
    const QByteArray bytes = CMacroFile::Write({m_name, m_store.LoadEvents(m_id)});
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcMacro) << "macro file not written:" << path << file.errorString();
        m_s.messages.Show(CSkinPage::Text(kCannotWriteText).arg(path));
    }
}

void CMacroPage::ImportMacro() {
    if (m_s.files == nullptr) {
        return;
    }
    const QString proposed = QLatin1String("*.") + QLatin1String(CMacroFile::kSuffix);
    const QString path = m_s.files->OpenFileName(this, proposed, QString::fromLatin1(kFileFilter));
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcMacro) << "macro file not read:" << path << file.errorString();
        m_s.messages.Show(CSkinPage::Text(kCannotReadText).arg(path));
        return;
    }
    // Reading one byte over kMaxFileBytes lets Read see whether the file goes beyond the limit.
    const QByteArray bytes = file.read(CMacroFile::kMaxFileBytes + 1);
    const CMacroFile::ReadResult read = CMacroFile::Read(bytes);
    switch (read.error) {
    case CMacroFile::Error::None:
        break;
    case CMacroFile::Error::NotAMacroFile:
        m_s.messages.Show(CSkinPage::Text(TextNotMacroFile).arg(path));
        return;
    case CMacroFile::Error::DamagedLine:
        m_s.messages.Show(CSkinPage::Text(TextDamagedFile).arg(read.line));
        return;
    case CMacroFile::Error::TooManyActions:
        m_s.messages.Show(CSkinPage::Text(TextTooManyActions).arg(CMacroFile::kMaxActions));
        return;
    }
    const quint64 failures = m_s.db.FailureCount();
    // The import becomes a new macro under the file's name; the current macro changes only after
    // both Create and Save succeed.
    const int id = m_store.Create(read.macro.name);
    if (id == 0) {
        TellStoreFailure(failures);
        return;
    }
    if (!m_store.Save(id, read.macro.words)) {
        // Nothing half imported: the empty macro goes again.
        m_store.DeleteFromEditor(id);
        TellStoreFailure(failures);
        return;
    }
    SetCurrent(id, read.macro.name);
    LoadLines();
}

// The rename happens in place: the edit is shown over the name area, focused, with its text
// selected, and PaintPage stops drawing the name while it is shown.
void CMacroPage::BeginRename() {
    if (m_id == 0 || m_renaming) {
        return;
    }
    m_oldName = m_name;
    m_renaming = true;
    m_nameEdit->setText(m_name);
    m_nameEdit->show();
    m_nameEdit->raise();
    m_nameEdit->setFocus(Qt::MouseFocusReason);
    m_nameEdit->selectAll();
}

// The rename ends on focus loss or on a click elsewhere. Blank or unchanged text keeps the old
// name, and a refused store rename puts the old text back; the page shows the new name only after
// the store accepts it.
void CMacroPage::EndRename() {
    if (!m_renaming) {
        return;
    }
    m_renaming = false;
    m_nameEdit->hide();
    update();
    const QString text = m_nameEdit->text();
    if (text.trimmed().isEmpty() || text == m_oldName) {
        m_nameEdit->setText(m_name);
        return;
    }
    const quint64 failures = m_s.db.FailureCount();
    if (!m_store.Rename(m_id, text)) {
        TellStoreFailure(failures);
        m_nameEdit->setText(m_name);
        return;
    }
    SetCurrent(m_id, text);
}

// --- recording ---------------------------------------------------------------

void CMacroPage::SetDelayMode(DelayMode mode) {
    // The fixed delay is read from the edit only when fixed mode is chosen, and typing there
    // selects fixed mode again, which reads it anew; zero and negative values also become 0.
    m_mode = mode;
    const int current = KeyRecorded + static_cast<int>(mode);
    for (int key = KeyRecorded; key <= KeyNoDelay; ++key) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetCheck(key == current ? 1 : 0);
        }
    }
    m_delayEdit->setEnabled(mode == DelayMode::Fixed);
    if (mode == DelayMode::Fixed) {
        // The recorder's fixed delay is taken as typed; no number reads as 0.
        bool ok = false;
        const double seconds = m_delayEdit->text().toDouble(&ok);
        m_fixedSeconds = ok && seconds > 0 ? seconds : 0.0;
    }
}

// A start needs an idle page and a current named macro; a refused start only sets the Record check
// back to match m_recording. A start closes the library list and any rename, empties the shown
// lines, turns input methods off on the list and focuses it.
void CMacroPage::SetRecording(bool on) {
    CBitmapBtn* record = Button(KeyRecord);
    if (on) {
        if (m_recording || m_modifying || m_inserting || m_name.isEmpty() || m_id == 0) {
            if (record != nullptr) {
                record->SetCheck(m_recording ? 1 : 0);
            }
            return;
        }
        OpenMacroList(false);
        EndRename();
        m_lines->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_rec.StartRecording(m_mode, m_fixedSeconds, m_clock->NowNs());
        m_recording = true;
        ShowLines({}, -1);
        m_lines->SetCaptureFlag(true);
        m_lines->setFocus(Qt::OtherFocusReason);
        if (record != nullptr) {
            record->SetCheck(1);
            record->SetCaption(CSkinPage::Text(kStopText));
        }
        SetButtonsForState(false);
        qCDebug(lcMacro) << "recording macro" << m_id;
        return;
    }
    if (m_recording) {
        FinishRecording();
    } else if (record != nullptr) {
        record->SetCheck(0);
    }
}

// The recorder stops first, then repainting is switched back on with the pending timer stopped, so
// the final lines show at once; Save then writes what the list holds.
void CMacroPage::FinishRecording() {
    m_rec.Stop();
    m_recording = false;
    if (CBitmapBtn* record = Button(KeyRecord)) {
        record->SetCheck(0);
        record->SetCaption(CSkinPage::Text(kRecordText));
    }
    m_lines->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_lines->SetCaptureFlag(false);
    m_repaint.stop();
    m_lines->viewport()->setUpdatesEnabled(true);
    SetButtonsForState(true);
    qCDebug(lcMacro) << "recorded" << m_rec.Actions() << "actions in macro" << m_id;
    Save();
}

// At the recorder's limit, a recording finishes and saves; an insert capture only stops and tells
// the capture page with WM_MACRO_CHANGED, so the dialog stays open.
void CMacroPage::AfterInput() {
    if (!m_rec.LimitReached()) {
        return;
    }
    if (m_recording) {
        FinishRecording();
    } else if (m_inserting) {
        StopCapture();
        if (m_insert != nullptr && m_insert->CapturePage() != nullptr) {
            gm::SendMessage(m_insert->CapturePage(), gm::WM_MACRO_CHANGED, 0, 0);
        }
    }
}

// Only kinds 2 and 3 start a capture. The param carries the delay mode in its low byte, clamped to
// 0..2, and the milliseconds above it: 0x1F401 gives mode 1 and 500 ms. The recorder starts from
// the current words and the selected line.
void CMacroPage::StartCapture(int kind, qintptr param) {
    if (kind != 2 && kind != 3) {
        return;
    }
    const auto mode = static_cast<DelayMode>(std::clamp<int>(static_cast<int>(param & 0xFF), 0, 2));
    const auto ms = static_cast<uint32_t>(static_cast<quintptr>(param) >> 8);
    m_rec.StartInsert(static_cast<CMacroRecorder::Kind>(kind), mode, ms, Words(),
                      m_lines->CurrentLine(), m_clock->NowNs());
    m_inserting = true;
    m_lines->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_lines->SetCaptureFlag(true);
    m_lines->setFocus(Qt::OtherFocusReason);
}

// This does nothing outside an insert capture, so the OK and Cancel handlers can stop the capture
// before EndInsert stops it again.
void CMacroPage::StopCapture() {
    if (!m_inserting) {
        return;
    }
    m_rec.Stop();
    m_inserting = false;
    m_lines->SetCaptureFlag(false);
    m_lines->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_repaint.stop();
    m_lines->viewport()->setUpdatesEnabled(true);
}

void CMacroPage::EndInsert() {
    StopCapture();
    if (CBitmapBtn* b = Button(KeyInsert)) {
        b->SetCheck(0);
    }
    SetButtonsForState(true);
}

// --- line editing --------------------------------------------------------------

void CMacroPage::SetModifying(bool on) {
    // Modifying starts only on a delay line (type 0) while the page is idle; the list's editor
    // opens holding that delay in seconds. While modifying, key releases on the focused list
    // rewrite key lines. Ending commits a visible edit and then saves.
    CBitmapBtn* modify = Button(KeyModify);
    if (on) {
        const int cur = m_lines->CurrentLine();
        if (m_modifying || m_recording || m_inserting || m_lines->count() == 0 || cur < 0 ||
            MacroWord::Type(m_lines->LineValue(cur)) != 0) {
            if (modify != nullptr) {
                modify->SetCheck(m_modifying ? 1 : 0);
            }
            return;
        }
        m_modifying = true;
        m_lines->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_lines->SetCaptureFlag(true);
        m_lines->OpenEditor(true);
        if (QLineEdit* edit = m_lines->Editor()) {
            edit->setText(CMacroDelay::FormatSeconds(MacroWord::DelayMs(m_lines->LineValue(cur))));
            edit->selectAll();
        }
        if (CBitmapBtn* record = Button(KeyRecord)) {
            record->SetCaption(CSkinPage::Text(kRecordText));
        }
        SetButtonsForState(false);
        return;
    }
    if (!m_modifying) {
        if (modify != nullptr) {
            modify->SetCheck(0);
        }
        return;
    }
    m_lines->SetCaptureFlag(false);
    // The capture flag is dropped first, then an open edit is committed into its line before Save
    // reads the words.
    if (QLineEdit* edit = m_lines->Editor(); edit != nullptr && edit->isVisible()) {
        m_lines->CommitEdit();
    }
    m_lines->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_modifying = false;
    if (modify != nullptr) {
        modify->SetCheck(0);
    }
    SetButtonsForState(true);
    Save();
}

void CMacroPage::ModifyKey(int code) {
    // Gives the selected key line a new code and gives its partner the same code, so the pair
    // still matches. The partner is looked up before the change, while the two words still pair.
    // Lines of other types are left alone.
    const int cur = m_lines->CurrentLine();
    if (cur < 0) {
        return;
    }
    const uint32_t word = m_lines->LineValue(cur);
    if (!CMacroEventNames::IsKeyType(MacroWord::Type(word))) {
        return;
    }
    const std::vector<uint32_t> words = Words();
    const int partner = CMacroLines::FindPartner(words, cur);
    const uint32_t changed = CMacroLines::WithCode(word, code);
    m_lines->SetLine(cur, LineText(changed), changed);
    if (partner >= 0 && partner != cur) {
        const uint32_t other = CMacroLines::WithCode(words[static_cast<size_t>(partner)], code);
        m_lines->SetLine(partner, LineText(other), other);
    }
}

void CMacroPage::DeleteLine() {
    const int cur = m_lines->CurrentLine();
    // Only while idle; m_filling keeps the selection change from being acted on, and delete frees
    // the item that takeItem hands back.
    if (cur < 0 || cur >= m_lines->count() || m_recording || m_modifying || m_inserting) {
        return;
    }
    m_filling = true;
    delete m_lines->takeItem(cur);
    m_lines->setCurrentRow(cur >= 2 ? cur - 1 : m_lines->count() - 1);
    m_filling = false;
    Save();
}

void CMacroPage::MoveLine(int step) {
    // Swaps the text and value of the selected line with the line step rows away, then selects it;
    // moving the first line up or the last line down does nothing, and partners stay where they
    // are.
    const int cur = m_lines->CurrentLine();
    const int target = cur + step;
    if (cur < 0 || target < 0 || target >= m_lines->count() || m_recording || m_modifying ||
        m_inserting) {
        return;
    }
    const QString text = m_lines->LineText(cur);
    const quint32 value = m_lines->LineValue(cur);
    m_lines->SetLine(cur, m_lines->LineText(target), m_lines->LineValue(target));
    m_lines->SetLine(target, text, value);
    m_lines->setCurrentRow(target);
    Save();
}

void CMacroPage::OpenInsertDialog() {
    CBitmapBtn* insert = Button(KeyInsert);
    // A visible dialog keeps Insert checked. With no lines, while recording or modifying, or
    // without a current macro, the press is undone. The dialog is created once, as a child of the
    // page, and reused.
    if (m_insert != nullptr && m_insert->isVisible()) {
        if (insert != nullptr) {
            insert->SetCheck(1); // stays down until the dialog answers
        }
        return;
    }
    if (m_lines->count() == 0 || m_recording || m_modifying || m_id == 0) {
        if (insert != nullptr) {
            insert->SetCheck(0);
        }
        return;
    }
    if (m_insert == nullptr) {
        m_insert = new CInsertMacroDialog(Language(), this);
        m_insert->setGeometry(QRect(kInsertDialogPos, kInsertDialogSize));
    }
    if (insert != nullptr) {
        insert->SetCheck(1);
    }
    m_insert->show();
    m_insert->raise();
    SetButtonsForState(false);
}

// --- input ---------------------------------------------------------------------

bool CMacroPage::Mine(const QObject* object) const {
    const auto* w = qobject_cast<const QWidget*>(object);
    return w != nullptr && (w == this || isAncestorOf(w));
}

// Only key and mouse button events for this page's widgets, while it is visible, are examined; a
// true result drops the event.
bool CMacroPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (!isVisible() || !Mine(watched)) {
        return false;
    }
    return Examine(static_cast<QWidget*>(watched), event);
}

bool CMacroPage::Examine(QWidget* receiver, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key event ignored by a widget goes on to its parents: only its
        // first receiver examines it.
        // (isAncestorOf() also holds for the widget itself.)
        if (event == m_lastKeyEvent && m_lastKeyReceiver != nullptr &&
            receiver != m_lastKeyReceiver && receiver->isAncestorOf(m_lastKeyReceiver)) {
            return false;
        }
        // Remembered so that the same event, offered again to an ancestor of this receiver, is
        // skipped.
        m_lastKeyEvent = event;
        m_lastKeyReceiver = receiver;
        const bool press = event->type() == QEvent::KeyPress;
        ExamineKey(key, press);
        const int vk = CVirtualKeyOfEvent::Of(*key);
        const bool capturing = m_recording || m_inserting;
        if ((capturing || m_modifying) && receiver == m_lines) {
            return true; // the list has no use for the keys it records
        }
        if (press && IsKeptKey(vk)) {
            // Enter and Delete still reach a text field being typed in.
            const bool textField = qobject_cast<QLineEdit*>(receiver) != nullptr;
            return !(textField && (vk == 13 || vk == 46));
        }
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A click ignored by a child goes on to its parent as a copy: only the
    // widget under the pointer examines it.
    if (receiver->childAt(mouse->position().toPoint()) != nullptr) {
        return false;
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    // A press anywhere but the name edit ends a rename before the press is examined.
    if (press && m_renaming && receiver != m_nameEdit) {
        EndRename();
    }
    ExamineButton(receiver, mouse, press);
    // Mouse events are never dropped, so a recorded click still acts on its widget.
    return false;
}

void CMacroPage::ExamineKey(QKeyEvent* event, bool press) {
    // During a capture, each key press and release goes to the recorder with a clock time; when
    // the recorder reports a change, the list is redrawn from it and the limit is checked. A key
    // without a virtual-key code is logged and not recorded.
    if (event->isAutoRepeat()) {
        return; // held keys are one press
    }
    const int vk = CVirtualKeyOfEvent::Of(*event);
    if (m_recording || m_inserting) {
        // Input that arrives after the limit ends the capture instead of being recorded.
        if (m_rec.LimitReached()) {
            AfterInput();
            return;
        }
        if (vk == 0) {
            qCDebug(lcMacro) << "key" << event->key() << "has no code; not recorded";
            return;
        }
        const qint64 now = m_clock->NowNs();
        if (press ? m_rec.KeyDown(vk, now) : m_rec.KeyUp(vk, now)) {
            ShowRecorderLines();
            AfterInput();
        }
        return;
    }
    // While modifying, a key release with the list focused rewrites the selected key line with
    // that code.
    if (m_modifying && !press && vk != 0 && QApplication::focusWidget() == m_lines) {
        ModifyKey(vk);
    }
}

void CMacroPage::ExamineButton(QWidget* receiver, QMouseEvent* event, bool press) {
    if (!(m_recording || m_inserting)) {
        return;
    }
    if (m_rec.LimitReached()) {
        AfterInput();
        return;
    }
    // Neither the button that runs the capture nor the insert dialog.
    if (receiver == CaptureButton() ||
        (m_insert != nullptr && (receiver == m_insert || m_insert->isAncestorOf(receiver)))) {
        return;
    }
    if (!RecordedButton(event->button())) {
        return; // extra buttons pass but record nothing
    }
    const qint64 now = m_clock->NowNs();
    // A press only notes the flags and the time; a line comes with the release, when ButtonUp
    // reports one.
    if (press) {
        m_rec.ButtonDown(ButtonFlags(*event), now);
        return;
    }
    if (m_rec.ButtonUp(now)) {
        ShowRecorderLines();
        AfterInput();
    }
}

void CMacroPage::mousePressEvent(QMouseEvent* event) {
    // Any click that reaches the page itself closes the library list, and a click in the name area
    // starts a rename when the page is idle.
    if (m_listOpen) {
        OpenMacroList(false);
    }
    if (KeyRect(KeyNameEdit).contains(event->position().toPoint()) && !m_recording &&
        !m_modifying && !m_inserting) {
        BeginRename();
    }
    CSkinPage::mousePressEvent(event);
}

void CMacroPage::PaintPage(QPainter& p) {
    if (!m_renaming) {
        // The name is drawn only while the edit is hidden, inset 8 pixels on each side.
        DrawLabel(p, KeyRect(KeyNameEdit).adjusted(8, 0, -8, 0), m_name, 0x34, 15, kNameColor);
    }
}

// --- messages ------------------------------------------------------------------

qintptr CMacroPage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::WM_MACRO_INSERT_DELAY: {
        const int cur = m_lines->CurrentLine();
        const int at = wParam == 0 ? std::max(cur, 0) : (cur < 0 ? m_lines->count() : cur + 1);
        const uint32_t word = MacroWord::MakeDelay(static_cast<uint64_t>(lParam));
        m_lines->InsertLine(at, LineText(word), word);
        Save();
        EndInsert();
        return 0;
    }
    case gm::WM_MACRO_CAPTURE_START:
        StartCapture(static_cast<int>(wParam), lParam);
        return 0;
    case gm::WM_MACRO_CAPTURE_STOP:
        StopCapture();
        return 0;
    // OK keeps the captured lines by saving the list, while Cancel reloads the stored lines and so
    // drops the capture.
    case gm::WM_MACRO_INSERT_OK:
        StopCapture();
        Save();
        EndInsert();
        return 0;
    case gm::WM_MACRO_INSERT_CANCEL:
        StopCapture();
        LoadLines();
        EndInsert();
        return 0;
    case gm::WM_COMMAND:
        break;
    default:
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    // A zero lParam marks a command from the More menu.
    if (lParam == 0) {
        switch (gm::CommandId(wParam)) {
        case CmdCopy:
            CopyMacro();
            break;
        case CmdImport:
            ImportMacro();
            break;
        case CmdExport:
            ExportMacro();
            break;
        default:
            break;
        }
        return 0;
    }
    const int id = gm::CommandId(wParam);
    const int code = gm::CommandCode(wParam);
    if (gm::IsSender(lParam, m_macroList)) {
        // These are selection changes made by the page itself, so they do not choose a macro.
        if (m_filling) {
            return 0;
        }
        if (code == gm::LBN_SELCHANGE) {
            ChooseMacro(m_macroList->currentRow());
        } else if ((code == gm::LBN_DBLCLK || code == gm::LBN_KILLFOCUS) && m_listOpen) {
            ChooseMacro(m_macroList->currentRow());
            if (!m_name.isEmpty()) {
                OpenMacroList(false);
            }
        }
        return 0;
    }
    if (gm::IsSender(lParam, m_lines)) {
        return 0;
    }
    if (id == kNameEditId && gm::IsSender(lParam, m_nameEdit)) {
        if (code == gm::EN_KILLFOCUS) {
            EndRename();
        }
        return 0;
    }
    if (id == kDelayEditId && gm::IsSender(lParam, m_delayEdit)) {
        // Typing a delay selects fixed mode and reads the new value; text set by the page itself
        // is ignored.
        if (code == gm::EN_UPDATE && !m_filling) {
            SetDelayMode(DelayMode::Fixed);
        }
        return 0;
    }
    const int key = KeyOfControl(reinterpret_cast<const QObject*>(lParam));
    CBitmapBtn* button = key >= 0 ? Button(key) : nullptr;
    // A button's check state after the click is passed on to the toggles: Name, Record and Modify.
    const bool down = button != nullptr && button->GetCheck() != 0;
    switch (key) {
    case KeyName:
        OpenMacroList(down);
        break;
    case KeyNew:
        NewMacro();
        break;
    case KeyDeleteMacro:
        DeleteMacro();
        break;
    case KeyMore: {
        std::vector<MenuItem> items;
        for (int i = 0; i < 3; ++i) {
            items.push_back({CmdCopy + i, CSkinPage::Text(kCopyText + i), 0});
        }
        PopupMenu(Button(KeyMore), items, kMoreMenuWidth);
        break;
    }
    case KeyRecorded:
    case KeyFixed:
    case KeyNoDelay:
        SetDelayMode(static_cast<DelayMode>(key - KeyRecorded));
        break;
    case KeyRecord:
        SetRecording(down);
        break;
    case KeyModify:
        SetModifying(down);
        break;
    case KeyDeleteLine:
        DeleteLine();
        break;
    case KeyUp:
        MoveLine(-1);
        break;
    case KeyDown:
        MoveLine(1);
        break;
    case KeyInsert:
        OpenInsertDialog();
        break;
    default:
        break;
    }
    return 0;
}
