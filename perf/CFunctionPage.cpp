/*
 * Shows and edits the performance settings (DPI levels, acceleration, report rate) of one profile
 * row held by CProfileStore, through skin controls built from skin_function.ini. Load reads and
 * clamps the row into m_row and redraws every control; each user action first copies m_row into
 * m_snapshot, changes m_row and then calls Save, which writes through the store and posts
 * MSG_SETTINGS_STORED to the owner. While the page is shown, a timer compares the stored current
 * level with m_storedLevel and reloads when they differ. The modal DPI dialog is owned through
 * m_dialog and deleted once it returns.
 */
#include "CFunctionPage.h"

#include "CBitmapBtn.h"
#include "CClickHSlider.h"
#include "CDatabase.h"
#include "CMessageEvent.h"
#include "CProfileStore.h"
#include "CValueRanges.h"
#include "ControlNotify.h"
#include "Logging.h"
#include "Messages.h"

#include <QPainter>

#include <algorithm>

namespace {
// Skin keys of the controls this page uses; Button, Slider and KeyRect look controls up by these
// numbers.
enum Key {
    KeyDpiLabel = 2,
    KeyLevelBox = 5,
    KeyDpiSlider = 6,
    KeyDpiButton = 7,
    KeyAccelerationSlider = 10,
    KeyRate = 13,
};
// Outline colour of the box around the current level number, in COLORREF byte order.
constexpr quint32 kLevelBoxFrame = 0x954163; // COLORREF
constexpr int kRateText = 121;               // texts 121..124: 125..1000

// Keeps a stored value inside a CValueRanges range, so a control is never given a position it
// cannot show.
int Clamp(int value, ValueRange range) {
    return std::clamp(value, range.min, range.max);
}
} // namespace

// The skin builds every control, so the setObjectName calls only name controls that the skin file
// actually created.
CFunctionPage::CFunctionPage(const CLanguage* language, CProfileStore& store,
                             CDpiDialog::FailureTeller tellFailure, QWidget* parent)
    : CSkinPage(language, parent, Kind::Child), m_store(store),
      m_tellFailure(std::move(tellFailure)), m_owner(parent) {
    setObjectName(QStringLiteral("functionPage"));
    BuildSkin(QStringLiteral("skin_function.ini"));
    if (CBitmapBtn* b = Button(KeyDpiButton)) {
        b->setObjectName(QStringLiteral("dpiButton"));
    }
    if (CBitmapBtn* b = Button(KeyRate)) {
        b->setObjectName(QStringLiteral("rateButton"));
    }
    if (CClickHSlider* s = Slider(KeyDpiSlider)) {
        s->setObjectName(QStringLiteral("dpiSlider"));
    }
    if (CClickHSlider* s = Slider(KeyAccelerationSlider)) {
        s->setObjectName(QStringLiteral("accelerationSlider"));
    }
    // Polls only while shown: a hidden page has nothing to bring up to date,
    // and it reads the level once when it is shown again.
    m_pollTimer.setObjectName(QStringLiteral("timer%1").arg(kPollTimerId));
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CFunctionPage::PollCurrentLevel);
    // Set only after the skin and timer are ready.
    m_initialised = true;
}

// m_dialog is a QPointer, so this is null unless a dialog is still open; deleting null does
// nothing.
CFunctionPage::~CFunctionPage() {
    delete m_dialog.data();
}

// A slider step of 3 is stored as 6, step 0 as 1 rather than 0, and a step of 12 is first clamped
// to 10 and stored as 20.
int CFunctionPage::StoredAcceleration(int step) {
    const int stored = Clamp(step, {0, 10}) * 2;
    return stored == 0 ? 1 : stored;
}

// Halves after clamping to the acceleration range, rounding down, so a stored 1 shows as step 0
// and a stored 7 as step 3.
int CFunctionPage::AccelerationStep(int stored) {
    return Clamp(stored, CValueRanges::kAcceleration) / 2;
}

void CFunctionPage::SetProfile(int pid, int, int) {
    Load(pid);
}

void CFunctionPage::Load(int pid) {
    // Counts every reload, including reloads triggered by the poll and by RestoreFactory.
    ++m_loads;
    m_pid = pid;
    const std::optional<PerformanceRow> row =
        pid != 0 ? m_store.LoadPerformance(pid) : std::nullopt;
    if (!row) {
        // Nothing to show for this profile: the page keeps its look, but no
        // change may reach another profile's row.
        m_row.IDs = 0;
        qCDebug(lcPerf) << "no performance row for profile" << pid;
        return;
    }
    // Keeps the raw value, before clamping, because PollCurrentLevel compares raw stored levels
    // against it.
    m_storedLevel = row->iDPI;
    m_row.IDs = row->IDs;
    m_row.pID = pid;
    m_row.iDPI = Clamp(row->iDPI, CValueRanges::kDpiLevelIndex);
    for (size_t i = 0; i < m_row.iDPIx.size(); ++i) {
        m_row.iDPIx[i] = Clamp(row->iDPIx[i], CValueRanges::kDpiLevel);
    }
    m_row.i5Cnt = Clamp(row->i5Cnt, CValueRanges::kDpiLevelCount);
    m_row.iRat = Clamp(row->iRat, CValueRanges::kReportRate);
    m_row.iAcc = Clamp(row->iAcc, CValueRanges::kAcceleration);
    // Compares the clamped copy with the raw row, so a difference means at least one field was out
    // of range. The clamped values are written only with the next Save.
    if (!(m_row == *row)) {
        qCInfo(lcPerf) << "performance row of profile" << pid
                       << "holds values no control can show; shown within range";
    }
    // The loaded row becomes the baseline for the next change.
    m_snapshot = m_row;
    UpdateControls();
}

void CFunctionPage::RestoreFactory() {
    if (m_pid == 0) {
        return;
    }
    // The factory row is written for the profile; the page then shows what
    // was stored. Nothing is announced: the owner uploads after the reset.
    if (!m_store.ResetPerformance(m_pid)) {
        qCWarning(lcPerf) << "factory performance settings of profile" << m_pid << "not stored";
    }
    // Reloads even when the reset failed, so the page shows whatever the store now holds.
    Load(m_pid);
    update();
}

int CFunctionPage::CurrentLevelValue() const {
    const int current = m_row.iDPI;
    // Any iDPI outside 0..3, including 4, reads slot 4, so the index never leaves the five-slot
    // array.
    return m_row.iDPIx[static_cast<size_t>(current >= 0 && current <= 3 ? current : 4)];
}

void CFunctionPage::ShowCurrentLevelOnSlider() {
    if (CClickHSlider* s = Slider(KeyDpiSlider)) {
        s->SetPos(CurrentLevelValue());
        s->update();
    }
}

void CFunctionPage::UpdateControls() {
    ShowCurrentLevelOnSlider();
    if (CClickHSlider* s = Slider(KeyAccelerationSlider)) {
        s->SetPos(AccelerationStep(m_row.iAcc));
        s->update();
    }
    if (CBitmapBtn* b = Button(KeyRate)) {
        // The report-rate index picks its caption text: iRat 2 gives text 123.
        b->SetCaption(Text(kRateText + m_row.iRat));
        b->update();
    }
    update();
}

void CFunctionPage::Save() {
    if (!m_initialised && m_row == m_snapshot) {
        return;
    }
    if (m_row.IDs == 0) {
        qCWarning(lcPerf) << "profile" << m_pid << "has no performance row; change not stored";
        return;
    }
    // The failure count is read before the write, so the failure teller can tell which failures
    // this write added.
    const quint64 failures = m_store.Database().FailureCount();
    if (!m_store.UpdatePerformance(m_row)) {
        qCWarning(lcPerf) << "performance settings of profile" << m_pid << "not stored";
        if (m_tellFailure) {
            m_tellFailure(failures);
        }
        return;
    }
    // Records the level just written, so the next poll does not reload the page for its own
    // change.
    m_storedLevel = m_row.iDPI;
    update();
    if (m_owner != nullptr) {
        // wParam 3 (kStoredWhat) tells the owner that this page stored something.
        gm::PostMessage(m_owner, gm::MSG_SETTINGS_STORED, kStoredWhat, 0);
    }
}

void CFunctionPage::OpenDpiDialog() {
    if (m_dialog != nullptr) {
        return;
    }
    // exec runs a local event loop, and the page can be destroyed during it; the QPointer self
    // detects that before any member is touched.
    m_snapshot = m_row;
    CDpiDialog::Values values;
    values.count = m_row.i5Cnt;
    values.current = m_row.iDPI;
    values.levels = m_row.iDPIx;
    QPointer<CFunctionPage> self(this);
    m_dialog = new CDpiDialog(Language(), m_store, m_pid, values, m_tellFailure, this);
    const int result = m_dialog->exec();
    if (self.isNull()) {
        return; // the program ended while the dialog was open
    }
    CDpiDialog* dialog = m_dialog.data();
    // Cleared before the dialog is deleted, so ActiveDpiDialog returns null and a repeated call
    // may open a new dialog.
    m_dialog = nullptr;
    // The dialog can already be gone, for example if its parent destroyed it while it was open.
    if (dialog == nullptr) {
        return;
    }
    // The values are copied out before the delete; they are applied only when the user accepted.
    const CDpiDialog::Values chosen = dialog->CurrentValues();
    delete dialog;
    if (result != QDialog::Accepted) {
        return;
    }
    m_row.i5Cnt = chosen.count;
    m_row.iDPI = chosen.current;
    m_row.iDPIx = chosen.levels;
    ShowCurrentLevelOnSlider();
    update();
    Save();
}

void CFunctionPage::ChooseRate(int menuId) {
    // Menu ids 4001..4004 map to rate indexes 0..3; for example, 4003 stores iRat 2.
    if (menuId < kRateMenuFirst || menuId > kRateMenuLast) {
        return;
    }
    m_snapshot = m_row;
    m_row.iRat = menuId - kRateMenuFirst;
    if (CBitmapBtn* b = Button(KeyRate)) {
        b->SetCaption(Text(kRateText + m_row.iRat));
        b->update();
    }
    Save();
}

void CFunctionPage::PollCurrentLevel() {
    if (m_pid == 0) {
        return;
    }
    // Reads only the stored current level. Load then updates m_storedLevel, so each change in the
    // database causes one reload.
    const std::optional<int> stored = m_store.CurrentDpiLevel(m_pid);
    // No row: the page keeps what it shows.
    if (!stored || *stored == m_storedLevel) {
        return;
    }
    Load(m_pid);
    update();
    qCDebug(lcPerf) << "function page shows the stored DPI level" << *stored << "of profile"
                    << m_pid;
}

void CFunctionPage::showEvent(QShowEvent* event) {
    CSkinPage::showEvent(event);
    // Brings the page up to date immediately when it is shown instead of waiting 500 ms for the
    // first tick.
    PollCurrentLevel();
    m_pollTimer.start();
}

void CFunctionPage::hideEvent(QHideEvent* event) {
    // Stops the timer before the base handling, so a hidden page never polls.
    m_pollTimer.stop();
    CSkinPage::hideEvent(event);
}

qintptr CFunctionPage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::WM_COMMAND: {
        // A zero lParam carries a menu command id, so it is passed to ChooseRate, which ignores
        // ids outside 4001..4004; a non-zero lParam is the control that was clicked.
        if (lParam == 0) {
            ChooseRate(gm::CommandId(wParam));
            return 0;
        }
        switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
        case KeyDpiButton:
            OpenDpiDialog();
            break;
        case KeyRate: {
            std::vector<MenuItem> items;
            // Builds one item per rate, ids 4001..4004, with texts 121..124.
            for (int id = kRateMenuFirst; id <= kRateMenuLast; ++id) {
                items.push_back({id, Text(kRateText + id - kRateMenuFirst), 0});
            }
            PopupMenu(Button(KeyRate), items, 46, -1);
            break;
        }
        default:
            break;
        }
        return 0;
    }
    case gm::MSG_SLIDER_MOVED: {
        // wParam carries the slider's new position and lParam identifies which slider moved.
        const int pos = static_cast<int>(wParam);
        CClickHSlider* slider = nullptr;
        if (lParam == kDpiSliderId) {
            slider = Slider(KeyDpiSlider);
            m_snapshot = m_row;
            const int current = m_row.iDPI;
            // Only the slot of the current level changes; the other four DPI levels stay as they
            // were.
            if (current >= 0 && current <= 4) {
                m_row.iDPIx[static_cast<size_t>(current)] = Clamp(pos, CValueRanges::kDpiLevel);
            }
        } else if (lParam == kAccelerationSliderId) {
            slider = Slider(KeyAccelerationSlider);
            m_snapshot = m_row;
            m_row.iAcc = StoredAcceleration(pos);
        } else {
            return 0;
        }
        update();
        // Saved once the move is complete, not at every step of a drag.
        if (slider != nullptr && slider->m_nState == 1) {
            Save();
        }
        return 0;
    }
    default:
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
}

void CFunctionPage::PaintPage(QPainter& p) {
    const QRect box = KeyRect(KeyLevelBox);
    DrawFrame(p, box, kLevelBoxFrame);
    // The level is shown counting from one: iDPI 0 is drawn as "1".
    DrawLabel(p, box, QString::number(m_row.iDPI + 1), 0x35, 20);
    // The resolution of the current level, at the end of the slider's label.
    DrawLabel(p, KeyRect(KeyDpiLabel),
              QString::number(CurrentLevelValue() * CValueRanges::kDpiUnit), 0x36);
}
