#pragma once
// The two button pages of the profile page: the main page (keys 1 to 7 over
// the mouse seen from above, skin "skin_Mouss.ini") and the side page (keys
// 8 and 9, "skin_MousSide.ini"). Each key has a caption button showing its
// function and a twin on the mouse picture; hovering over either lights
// both, a click on either opens the Setup dialog for the key. On OK the page
// derives the device code, stores a changed row and announces it to its owner
// (MSG_SETTINGS_STORED, wParam 1 main, 2 side), which sends the new button
// map to the mouse.
//
// The only button of a profile holding the primary click (left button) is
// marked and cannot be reassigned, so a profile that has one keeps it.
#include "AssignServices.h"
#include "CSetupDialog.h"
#include "CSkinPage.h"
#include "ISubPage.h"

#include <QPointer>

#include <array>
#include <vector>

class CButtonPage : public CSkinPage, public ISubPage {
    Q_OBJECT
public:
    enum class View { Top, Side };
    static constexpr int kRestorePauseMs = 200;
    // Button colours (COLORREF, normal/over/down/disabled).
    static constexpr std::array<quint32, 4> kLoadedColours{0x646464, 0x991580, 0x9B9B9B, 0x969696};
    static constexpr std::array<quint32, 4> kChangedColours{0x646464, 0x991580, 0xFFFFFF, 0x969696};
    static constexpr std::array<quint32, 4> kMarkedColours{0x323232, 0x904267, 0x9B9B9B, 0x969696};

    CButtonPage(View view, const AssignServices& services, QWidget* parent);
    ~CButtonPage() override;

    // ISubPage.
    QWidget* Widget() override { return this; }
    void SetProfile(int pid, int position, int count) override;
    void RestoreFactory() override;

    // Reads the page's rows of the profile (main page, pid 0: the factory
    // rows, keeping the page's profile).
    void Load(int pid);
    // A click on either button of key keyID.
    void Assign(int keyID);

    int FirstKey() const { return m_side == View::Top ? 1 : 8; }
    int KeyCount() const { return m_side == View::Top ? 7 : 2; }
    int ProfileId() const { return m_pid; }
    const ButtonAssignment& Record(int keyID) const;
    CBitmapBtn* CaptionButton(int keyID) const;
    CBitmapBtn* TwinButton(int keyID) const;
    // The Setup dialog while it is open (null otherwise).
    CSetupDialog* ActiveSetupDialog() const { return m_dialog; }
    int StoredWhat() const { return m_side == View::Top ? 1 : 2; }

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    // A page shown again reads its rows again.
    void showEvent(QShowEvent* event) override;

private:
    bool OwnKey(int keyID) const;
    void SetColours(int keyID, const std::array<quint32, 4>& colours);
    void Mark(int keyID);
    // After a load or restore: the sole primary-click key, if it is this
    // page's, is marked.
    void MarkSolePrimaryClick();
    // Whether the page lets key K be reassigned, given the database count.
    bool MayAssign(int keyID, int count, int key) const;
    void ShowCaption(int keyID);

    View m_side;
    AssignServices m_s;
    QPointer<QObject> m_owner;
    int m_pid = 0;
    std::vector<ButtonAssignment> m_records;
    bool m_ready = false;
    QPointer<CSetupDialog> m_dialog;
};
