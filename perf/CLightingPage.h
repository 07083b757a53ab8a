#pragma once
// The lighting page of the profile page: the light effect (off, steady,
// breathing, rainbow wave, colour flow), its two options and five colours.
//
// The values live in the lighting columns of the profile's iprofs_dpi row:
// the effect word iBrDrSp (effect in bits 16-23, option A in bits 8-15,
// option B in bits 0-7) and the colours iCr1..iCr7, stored as 0xRRGGBB, the
// reverse byte order of the COLORREFs the buttons and the colour chooser use.
// Colours 6 and 7 have no button: they are kept and written back unchanged.
//
// Every real change (a value that differs from what was there) is written and
// announced to the owner with MSG_SETTINGS_STORED, wParam 4. A stored word
// that no control can show (an effect above 4, an option beyond its menu) is
// shown within range and the corrected word written back once.
#include "CSkinPage.h"
#include "ISubPage.h"
#include "PerformanceRow.h"

#include <QPointer>

#include <functional>

class CProfileStore;
class IColorChooser;

class CLightingPage : public CSkinPage, public ISubPage {
    Q_OBJECT
public:
    // Effect menu 8001..8005 (effects 0..4), option A menu 2001..2004,
    // option B menus 3000 + 10 * (effect - 1) + 0..2.
    static constexpr int kEffectMenuFirst = 8001;
    static constexpr int kOptionAMenuFirst = 2001;
    static constexpr int kOptionBMenuFirst = 3000;
    static constexpr int kColourButtons = 5;
    // What the page tells its owner with MSG_SETTINGS_STORED.
    static constexpr int kStoredWhat = 4;

    using FailureTeller = std::function<void(quint64 failuresBefore)>;

    CLightingPage(const CLanguage* language, CProfileStore& store, IColorChooser& colours,
                  FailureTeller tellFailure, QWidget* parent);

    // ISubPage.
    QWidget* Widget() override { return this; }
    void SetProfile(int pid, int position, int count) override;
    void RestoreFactory() override;

    // Reads the profile's lighting columns (the last row wins); a profile
    // without a row leaves the page as it was.
    void Load(int pid);
    const PerformanceRow& Row() const { return m_row; }
    int Effect() const { return m_effect; }
    int OptionA() const { return m_optionA; }
    int OptionB() const { return m_optionB; }

    static constexpr int PackEffect(int effect, int optionA, int optionB) {
        return effect * 65536 + optionA * 256 + optionB;
    }
    // 0xRRGGBB <-> COLORREF (0x00BBGGRR).
    static constexpr quint32 SwapRedBlue(quint32 colour) {
        return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    }

    // The user's actions (menu ids as the menus carry them).
    void ChooseEffect(int menuId);
    void ChooseOptionA(int menuId);
    void ChooseOptionB(int menuId);
    // Colour button k (1..5): asks the colour chooser.
    void ChooseColour(int k);
    // The items of each menu for the current effect.
    std::vector<MenuItem> EffectMenuItems() const;
    std::vector<MenuItem> OptionAMenuItems() const;
    std::vector<MenuItem> OptionBMenuItems() const;

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    // Shows the effect: captions, which buttons are shown and enabled.
    void ShowEffect();
    void Repack();
    void Save();
    // Option B's caption text for a menu id.
    int OptionBText(int menuId) const;

    CProfileStore& m_store;
    IColorChooser& m_colours;
    FailureTeller m_tellFailure;
    QPointer<QObject> m_owner;
    PerformanceRow m_row;
    PerformanceRow m_snapshot;
    int m_pid = 0;
    int m_effect = 2;
    int m_optionA = 0;
    int m_optionB = 2;
    bool m_optionAEnabled = false;
    bool m_optionBEnabled = true;
    bool m_initialised = false;
};
