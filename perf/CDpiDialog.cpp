/*
 * Edits the DPI level count, the value of each level and the current level in a modal floating
 * skinned dialog, keeping all of them in m_values. Clicks on a level frame and choices from the
 * count menu go through PickLevel and ChooseCount, which write only the current level to the
 * profile store and refresh the slider, caption and frames. Slider moves change the current
 * level's value in m_values only. A 200 ms timer reads the stored current level back through
 * PollCurrentLevel. OnMessage dispatches menu commands, button commands and slider notifications.
 */
#include "CDpiDialog.h"

#include "CBitmapBtn.h"
#include "CClickHSlider.h"
#include "CDatabase.h"
#include "CProfileStore.h"
#include "CValueRanges.h"
#include "ControlNotify.h"
#include "Logging.h"
#include "Messages.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// With five levels, the frame, name and value rectangles use keys 4 to 18, just below the slider's
// key 19.
enum Key {
    KeyCount = 3,
    KeyFirstFrame = 4, // frame, name and value rectangles of level i: 4 + 3i, 5 + 3i, 6 + 3i
    KeySlider = 19,
    KeyOk = 20,
    KeyCancel = 21,
    KeyClose = 22,
};
constexpr quint32 kCurrentFrame = 0x9B157F; // COLORREF
constexpr quint32 kOtherFrame = 0x191214;
// The row of level frames, repainted when the current level moves.
const QRect kLevelRow(20, 140, 391, 76);

int Clamp(int value, ValueRange range) {
    return std::clamp(value, range.min, range.max);
}
} // namespace

CDpiDialog::CDpiDialog(const CLanguage* language, CProfileStore& store, int pid,
                       const Values& values, FailureTeller tellFailure, QWidget* parent)
    : CSkinPage(language, parent, Kind::Floating), m_store(store), m_pid(pid),
      m_values(Clamped(values)), m_tellFailure(std::move(tellFailure)) {
    CentreOnFirstShow();
    setObjectName(QStringLiteral("dpiDialog"));
    setModal(true);
    BuildSkin(QStringLiteral("Skin_configDPI.ini"));
    NameButtons(
        {{KeyCount, "levelCount"}, {KeyOk, "ok"}, {KeyCancel, "cancel"}, {KeyClose, "close"}});
    if (CClickHSlider* s = Slider(KeySlider)) {
        s->setObjectName(QStringLiteral("dpiSlider"));
    }
    UpdateCountCaption();
    ShowCurrentLevelOnSlider();

    m_pollTimer.setObjectName(QStringLiteral("timer%1").arg(kPollTimerId));
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CDpiDialog::PollCurrentLevel);
    m_pollTimer.start();
}

CDpiDialog::~CDpiDialog() = default;

CDpiDialog::Values CDpiDialog::Clamped(const Values& values) {
    Values out;
    out.count = Clamp(values.count, CValueRanges::kDpiLevelCount);
    // The current index is clamped to the level index range alone, not to the clamped count.
    out.current = Clamp(values.current, CValueRanges::kDpiLevelIndex);
    for (size_t i = 0; i < out.levels.size(); ++i) {
        out.levels[i] = Clamp(values.levels[i], CValueRanges::kDpiLevel);
    }
    return out;
}

std::vector<CSkinPage::MenuItem> CDpiDialog::CountMenuItems() {
    std::vector<MenuItem> items;
    for (int n = 1; n <= kLevels; ++n) {
        // Item ids run from 1001 to 1005 with captions "1" to "5"; OnMessage maps an id back as id
        // - 1001 + 1.
        items.push_back({kCountMenuFirst - 1 + n, QString::number(n), 0});
    }
    return items;
}

QRect CDpiDialog::LevelFrame(int index) const {
    return KeyRect(KeyFirstFrame + 3 * index);
}

QString CDpiDialog::LevelText(int index) const {
    // An index outside 0..4 is clamped, so 7 shows level 4. The value is scaled by kDpiUnit: for
    // example, 32 with a unit of 100 reads 3200.
    return QString::number(m_values.levels[static_cast<size_t>(std::clamp(index, 0, kLevels - 1))] *
                           CValueRanges::kDpiUnit);
}

void CDpiDialog::PickLevel(int index) {
    // Only levels within the count can become current, so a click on a hidden frame does nothing.
    if (index < 0 || index >= m_values.count) {
        return;
    }
    m_values.current = index;
    WriteCurrentLevel();
    ShowCurrentLevelOnSlider();
    update(kLevelRow);
}

void CDpiDialog::ChooseCount(int count) {
    if (!CValueRanges::kDpiLevelCount.Contains(count)) {
        return;
    }
    m_values.count = count;
    // The last level in use becomes current.
    m_values.current = count - 1;
    WriteCurrentLevel();
    ShowCurrentLevelOnSlider();
    UpdateCountCaption();
    update();
}

void CDpiDialog::PollCurrentLevel() {
    const std::optional<int> stored = m_store.CurrentDpiLevel(m_pid);
    // No row (or a level no control can show): the current level stays.
    if (!stored || !CValueRanges::kDpiLevelIndex.Contains(*stored) || *stored == m_values.current) {
        return;
    }
    qCDebug(lcPerf) << "DPI dialog follows the stored level" << *stored;
    m_values.current = *stored;
    ShowCurrentLevelOnSlider();
    update();
}

void CDpiDialog::WriteCurrentLevel() {
    // The failure count is read before the write so the teller can separate this write's failures
    // from earlier ones.
    const quint64 failures = m_store.Database().FailureCount();
    if (!m_store.SetCurrentDpiLevel(m_pid, m_values.current)) {
        qCWarning(lcPerf) << "current DPI level" << m_values.current << "of profile" << m_pid
                          << "not stored";
        if (m_tellFailure) {
            m_tellFailure(failures);
        }
    }
}

void CDpiDialog::ShowCurrentLevelOnSlider() {
    if (CClickHSlider* s = Slider(KeySlider)) {
        s->SetPos(m_values.levels[static_cast<size_t>(m_values.current)]);
        s->repaint();
    }
}

void CDpiDialog::UpdateCountCaption() {
    if (CBitmapBtn* b = Button(KeyCount)) {
        b->SetCaption(QString::number(m_values.count));
        b->update();
    }
}

void CDpiDialog::mousePressEvent(QMouseEvent* event) {
    // Every frame in use is tested, and the base handler runs afterwards in every case.
    if (event->button() == Qt::LeftButton && m_values.count != 0) {
        for (int i = 0; i < m_values.count; ++i) {
            if (LevelFrame(i).contains(event->pos())) {
                PickLevel(i);
            }
        }
    }
    CSkinPage::mousePressEvent(event);
}

qintptr CDpiDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::WM_COMMAND: {
        const int id = gm::CommandId(wParam);
        // A zero lParam marks a menu command: for example, id 1003 chooses 3 levels. Ids outside
        // 1001 to 1005 are ignored.
        if (lParam == 0) {
            if (id >= kCountMenuFirst && id < kCountMenuFirst + kLevels) {
                ChooseCount(id - kCountMenuFirst + 1);
            }
            return 0;
        }
        switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
        case KeyCount:
            if (CBitmapBtn* b = Button(KeyCount)) {
                // The count button stays checked while the count menu is shown at offset 54, -2,
                // and is unchecked after PopupMenu returns.
                b->SetCheck(1);
                PopupMenu(b, CountMenuItems(), 54, -2);
                b->SetCheck(0);
            }
            break;
        case KeyOk:
            accept();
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
    case gm::MSG_SLIDER_MOVED:
        if (lParam == kSliderId) {
            // The slider position, clamped to the level range, becomes the current level's value
            // in m_values only. Just that level's value rectangle, key 6 + 3 × current, repaints.
            m_values.levels[static_cast<size_t>(m_values.current)] =
                Clamp(static_cast<int>(wParam), CValueRanges::kDpiLevel);
            update(KeyRect(KeyFirstFrame + 3 * m_values.current + 2));
        }
        return 0;
    default:
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
}

void CDpiDialog::PaintPage(QPainter& p) {
    const QString name = Text(50);
    // Only the levels in use are drawn, the current one with its own frame colour; names are
    // numbered from 1.
    for (int i = 0; i < m_values.count; ++i) {
        const int frameKey = KeyFirstFrame + 3 * i;
        DrawFrame(p, KeyRect(frameKey), i == m_values.current ? kCurrentFrame : kOtherFrame);
        DrawLabel(p, KeyRect(frameKey + 1), QStringLiteral("%1 %2").arg(name).arg(i + 1), 0x35);
        DrawLabel(p, KeyRect(frameKey + 2), LevelText(i), 0x35);
    }
}
