#pragma once
// The function (performance) page of the profile page: the resolution of the
// current DPI level (slider), the DPI levels themselves (through the DPI
// dialog), the pointer speed (acceleration slider) and the report rate (menu).
//
// Every change is written to the profile's iprofs_dpi row and announced to the
// owner (the profile page) with MSG_SETTINGS_STORED, wParam 3; the owner
// uploads it, and the upload applies the pointer speed to the host pointer.
// A slider move is saved only once it is complete (the slider's state flag
// reads 1), so a drag writes once, at its end.
//
// While the page is shown it reads the stored current level every 500 ms and
// reloads when it changed (a level picked in the DPI dialog, or changed on the
// mouse); the owner also tells it at once when it stored a level the mouse
// reported. Values no control can show (an old file or database) are shown
// within the ranges of CValueRanges and written so only with the next change.
#include "CDpiDialog.h"
#include "CSkinPage.h"
#include "ISubPage.h"
#include "PerformanceRow.h"

#include <QPointer>
#include <QTimer>

class CProfileStore;

class CFunctionPage : public CSkinPage, public ISubPage {
    Q_OBJECT
public:
    static constexpr int kPollTimerId = 901;
    static constexpr int kPollMs = 500;
    static constexpr int kDpiSliderId = 600;
    static constexpr int kAccelerationSliderId = 602;
    // Report-rate menu: 4001..4004 for 125, 250, 500, 1000 reports per second.
    static constexpr int kRateMenuFirst = 4001;
    static constexpr int kRateMenuLast = 4004;
    // What the page tells its owner with MSG_SETTINGS_STORED.
    static constexpr int kStoredWhat = 3;

    CFunctionPage(const CLanguage* language, CProfileStore& store,
                  CDpiDialog::FailureTeller tellFailure, QWidget* parent);
    ~CFunctionPage() override;

    // ISubPage.
    QWidget* Widget() override { return this; }
    void SetProfile(int pid, int position, int count) override;
    void RestoreFactory() override;
    void CurrentLevelStored() override { PollCurrentLevel(); }

    // Reads the profile's row (the last row wins); a profile without a row
    // leaves the page as it was.
    void Load(int pid);
    const PerformanceRow& Row() const { return m_row; }
    int ProfileId() const { return m_pid; }
    int LoadCount() const { return m_loads; }

    // Pointer speed stored for an acceleration slider step (0..10): twice the
    // step, 1 for step 0.
    static int StoredAcceleration(int step);
    // The slider step that shows a stored pointer speed: half of it, rounded
    // down (1 shows as 0), within the slider's range.
    static int AccelerationStep(int stored);

    // The user's actions.
    void OpenDpiDialog();
    void ChooseRate(int menuId);
    // Timer 901: reloads when the stored current level changed.
    void PollCurrentLevel();
    const QTimer& PollTimer() const { return m_pollTimer; }
    // The DPI dialog while it is open (null otherwise).
    CDpiDialog* ActiveDpiDialog() const { return m_dialog; }

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    void PaintPage(QPainter& p) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateControls();
    void ShowCurrentLevelOnSlider();
    void Save();
    int CurrentLevelValue() const;

    CProfileStore& m_store;
    CDpiDialog::FailureTeller m_tellFailure;
    QPointer<QObject> m_owner;
    PerformanceRow m_row;
    PerformanceRow m_snapshot;
    int m_pid = 0;
    // The current level as last read from the database (raw, before any
    // clamping), so a stored level no control can show does not reload the
    // page at every poll.
    int m_storedLevel = 0;
    bool m_initialised = false;
    int m_loads = 0;
    QTimer m_pollTimer;
    QPointer<CDpiDialog> m_dialog;
};
