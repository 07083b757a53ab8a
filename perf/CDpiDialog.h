#pragma once
// The DPI dialog: how many levels the mouse cycles through (1 to 5), the
// resolution of each level (slider units of 100 DPI, 200 to 10000 DPI) and
// which level is current. A floating skinned dialog opened by the function
// page with its values; on OK the page takes all seven values back.
//
// Picking a level (a click on its frame) or a level count writes the current
// level to the profile at once, even when the dialog is then cancelled; the
// count and the level values change only on OK. While open, the dialog reads
// the stored current level every 200 ms, so a level changed on the mouse or
// elsewhere shows here at once.
//
// Values from an old file or database that no control can show are shown
// (and handed back) within the ranges of CValueRanges.
#include "CSkinPage.h"

#include <QTimer>

#include <array>
#include <functional>

class CProfileStore;

class CDpiDialog : public CSkinPage {
    Q_OBJECT
public:
    // Timer 9101: the stored current level is read at this period.
    static constexpr int kPollTimerId = 9101;
    static constexpr int kPollMs = 200;
    static constexpr int kSliderId = 602;
    // Count menu: items 1001..1005 for 1..5 levels.
    static constexpr int kCountMenuFirst = 1001;
    static constexpr int kLevels = 5;

    struct Values {
        int count = 1;
        int current = 0;
        std::array<int, kLevels> levels{};

        bool operator==(const Values&) const = default;
    };

    // Told when a write failed (with the failure count taken before it);
    // shows the reason and the stored state to the user.
    using FailureTeller = std::function<void(quint64 failuresBefore)>;

    CDpiDialog(const CLanguage* language, CProfileStore& store, int pid, const Values& values,
               FailureTeller tellFailure, QWidget* parent);
    ~CDpiDialog() override;

    const Values& CurrentValues() const { return m_values; }
    // Within the ranges the controls can show.
    static Values Clamped(const Values& values);

    // What a click on the frame of level `index` does (ignored outside the
    // levels in use).
    void PickLevel(int index);
    // What choosing `count` from the count menu does.
    void ChooseCount(int count);
    // Timer 9101: follows the stored current level.
    void PollCurrentLevel();
    const QTimer& PollTimer() const { return m_pollTimer; }
    // The count menu's items, as the count button opens it.
    static std::vector<MenuItem> CountMenuItems();
    // Frame rectangle of level `index` (0..4).
    QRect LevelFrame(int index) const;
    // What the value rectangle of level `index` shows: its DPI.
    QString LevelText(int index) const;

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    void PaintPage(QPainter& p) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void WriteCurrentLevel();
    void ShowCurrentLevelOnSlider();
    void UpdateCountCaption();

    CProfileStore& m_store;
    int m_pid;
    Values m_values;
    FailureTeller m_tellFailure;
    QTimer m_pollTimer;
};
