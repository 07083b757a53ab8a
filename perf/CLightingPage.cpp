/*
 * Shows and edits the lighting columns of a profile row: an effect word that packs the effect and
 * two options, plus seven colours. Load unpacks the word into m_effect, m_optionA and m_optionB,
 * pushes the first five colours to the buttons, and writes a corrected word back when the stored
 * one held values out of range. Each Choose method changes one value, copies m_row into
 * m_snapshot, repacks the word and calls Save. Save writes only when m_row differs from the
 * snapshot and then tells the owner. ShowEffect decides which colour buttons are visible and which
 * option buttons are enabled and captioned for the current effect.
 */
#include "CLightingPage.h"

#include "CBitmapBtn.h"
#include "CBitmapCBtn.h"
#include "CDatabase.h"
#include "CMessageEvent.h"
#include "CProfileStore.h"
#include "CValueRanges.h"
#include "ControlNotify.h"
#include "IColorChooser.h"
#include "Logging.h"
#include "Messages.h"

#include <algorithm>

namespace {
// Skin keys of the controls on this page.
enum Key {
    KeyEffect = 2,
    KeyOptionA = 4,
    KeyOptionB = 5,
    KeyColoursLabel = 6,
    KeyFirstColour = 7, // colour buttons 1..5: keys 7..11
};
// Language texts.
constexpr int kEffectText = 126;  // 126..130: effects 0..4
constexpr int kOptionAText = 132; // 132..135
constexpr int kDimText = 136;     // 136..138: option B of effect 1
constexpr int kSlowText = 139;    // 139..141: option B of effects 2..4
// Number of effects, 0..4; it bounds both the effect menu and ChooseEffect.
constexpr int kEffects = 5;
// Swatches before the first load (COLORREF).
constexpr quint32 kInitialSwatches[CLightingPage::kColourButtons] = {0x0000FF, 0x00FF00, 0xFF0000,
                                                                     0x00FFFF, 0xFF00FF};

// Only effects 1 and 2 use the colour buttons; for other effects the buttons and their label are
// hidden.
bool HasColours(int effect) {
    return effect == 1 || effect == 2;
}
} // namespace

CLightingPage::CLightingPage(const CLanguage* language, CProfileStore& store,
                             IColorChooser& colours, FailureTeller tellFailure, QWidget* parent)
    : CSkinPage(language, parent, Kind::Child), m_store(store), m_colours(colours),
      m_tellFailure(std::move(tellFailure)), m_owner(parent) {
    setObjectName(QStringLiteral("lightingPage"));
    BuildSkin(QStringLiteral("skin_Light.ini"));
    // Every button named here is used for lookup later.
    NameButtons({{KeyEffect, "effectButton"},
                 {KeyOptionA, "optionAButton"},
                 {KeyOptionB, "optionBButton"}});
    for (int k = 1; k <= kColourButtons; ++k) {
        if (CBitmapCBtn* c = ColorButton(KeyFirstColour + k - 1)) {
            c->setObjectName(QStringLiteral("colour%1").arg(k));
            c->SetCurColor(kInitialSwatches[k - 1]);
        }
    }
    // What the page shows before the first load (stored form of the colours).
    m_row.iBrDrSp = PackEffect(m_effect, m_optionA, m_optionB);
    m_row.iCr = {0xFF0000, 0, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0xFFFFFF};
    // Neither ShowEffect nor anything else writes here, because m_initialised is still false.
    m_snapshot = m_row;
    ShowEffect();
    // From here on a real change is written.
    m_initialised = true;
}

void CLightingPage::SetProfile(int pid, int, int) {
    Load(pid);
}

void CLightingPage::Load(int pid) {
    m_pid = pid;
    const std::optional<PerformanceRow> row = pid != 0 ? m_store.LoadLighting(pid) : std::nullopt;
    if (!row) {
        // Nothing to show for this profile; no change may reach another
        // profile's row.
        m_row.IDs = 0;
        update();
        return;
    }
    // Starts from the current row, so only the lighting columns and the ids come from the
    // database.
    PerformanceRow stored = m_row;
    stored.IDs = row->IDs;
    stored.pID = pid;
    stored.iBrDrSp = row->iBrDrSp;
    stored.iCr = row->iCr;

    m_row = stored;
    const int effect = CValueRanges::LightingEffect(stored.iBrDrSp);
    // An effect outside the menu, such as 7, is shown as effect 0. Both options are clamped to
    // their menu ranges.
    m_effect = CValueRanges::kLightingEffect.Contains(effect) ? effect : 0;
    m_optionA = std::clamp(CValueRanges::LightingOptionA(stored.iBrDrSp),
                           CValueRanges::kLightingOptionA.min, CValueRanges::kLightingOptionA.max);
    m_optionB = std::clamp(CValueRanges::LightingOptionB(stored.iBrDrSp),
                           CValueRanges::kLightingOptionB.min, CValueRanges::kLightingOptionB.max);
    for (size_t i = 0; i < m_row.iCr.size(); ++i) {
        // Colours are cut to 24 bits, and each one shown on a button is converted from 0xRRGGBB to
        // COLORREF order.
        m_row.iCr[i] = static_cast<int>(static_cast<quint32>(m_row.iCr[i]) & 0xFFFFFF);
        if (i < static_cast<size_t>(kColourButtons)) {
            if (CBitmapCBtn* c = ColorButton(KeyFirstColour + static_cast<int>(i))) {
                c->SetCurColor(SwapRedBlue(static_cast<quint32>(m_row.iCr[i])));
            }
        }
    }
    ShowEffect();
    // Rebuilding the word from the checked values is what makes an out-of-range word differ from
    // the stored one.
    Repack();
    // A word or colour no control can show is written back corrected; a
    // well-formed row writes nothing.
    m_snapshot = stored;
    if (!(m_row == stored)) {
        qCInfo(lcPerf) << "lighting of profile" << pid
                       << "held values no control can show:" << Qt::hex << stored.iBrDrSp
                       << "- written back as" << m_row.iBrDrSp;
        if (m_initialised && m_row.IDs != 0 && !m_store.UpdateLighting(m_row)) {
            // Told with the next change the user makes; reloading here would
            // only repeat the same write.
            qCWarning(lcPerf) << "corrected lighting of profile" << pid << "not stored";
        } else if (m_initialised && m_owner != nullptr) {
            gm::PostMessage(m_owner, gm::MSG_SETTINGS_STORED, kStoredWhat, 0);
        }
    }
    // The checked row becomes the baseline, so the same correction is not written again by the
    // next Save.
    m_snapshot = m_row;
    update();
}

void CLightingPage::RestoreFactory() {
    if (m_pid == 0) {
        return;
    }
    // The factory columns are written for the profile; the page then shows
    // what was stored. Nothing is announced: the owner uploads after the reset.
    if (!m_store.ResetLighting(m_pid)) {
        qCWarning(lcPerf) << "factory lighting of profile" << m_pid << "not stored";
    }
    Load(m_pid);
}

void CLightingPage::ShowEffect() {
    const bool colours = HasColours(m_effect);
    for (int k = 0; k < kColourButtons; ++k) {
        if (CBitmapCBtn* c = ColorButton(KeyFirstColour + k)) {
            c->setVisible(colours);
        }
    }
    SetLabelShown(KeyColoursLabel, colours);
    if (CBitmapBtn* b = Button(KeyEffect)) {
        b->SetCaption(Text(kEffectText + m_effect));
        b->update();
    }
    // Option A exists only for effects 3 and 4, and option B for every effect except off (0).
    m_optionAEnabled = m_effect == 3 || m_effect == 4;
    m_optionBEnabled = m_effect >= 1;
    if (CBitmapBtn* b = Button(KeyOptionA)) {
        b->setEnabled(m_optionAEnabled);
        b->SetCaption(m_optionAEnabled ? Text(kOptionAText + m_optionA) : QString());
        b->update();
    }
    if (CBitmapBtn* b = Button(KeyOptionB)) {
        b->setEnabled(m_optionBEnabled);
        b->SetCaption(m_optionBEnabled
                          ? Text(OptionBText(kOptionBMenuFirst + 10 * (m_effect - 1) + m_optionB))
                          : QString());
        b->update();
    }
    update();
}

int CLightingPage::OptionBText(int menuId) const {
    // Ids in 3000..3009 belong to effect 1 and use the dim texts; higher ids use the slow texts.
    // The last digit picks the text, capped at 2.
    const int index = std::min(menuId % 10, 2);
    return (menuId < kOptionBMenuFirst + 10 ? kDimText : kSlowText) + index;
}

void CLightingPage::Repack() {
    m_row.iBrDrSp = PackEffect(m_effect, m_optionA, m_optionB);
}

void CLightingPage::Save() {
    // Skips while the constructor runs and when nothing changed.
    if (!m_initialised || m_row == m_snapshot) {
        return;
    }
    if (m_row.IDs == 0) {
        qCWarning(lcPerf) << "profile" << m_pid << "has no lighting row; change not stored";
        return;
    }
    // The failure count is read before the write, so the failure teller can tell which failures
    // this write added.
    const quint64 failures = m_store.Database().FailureCount();
    if (!m_store.UpdateLighting(m_row)) {
        qCWarning(lcPerf) << "lighting of profile" << m_pid << "not stored";
        if (m_tellFailure) {
            m_tellFailure(failures);
        }
        return;
    }
    update();
    if (m_owner != nullptr) {
        gm::PostMessage(m_owner, gm::MSG_SETTINGS_STORED, kStoredWhat, 0);
    }
}

void CLightingPage::ChooseEffect(int menuId) {
    // Menu id 8003 selects effect 2.
    const int effect = menuId - kEffectMenuFirst;
    if (effect < 0 || effect >= kEffects) {
        return;
    }
    m_effect = effect;
    // Captions and buttons of both options follow the effect; the options
    // themselves are kept. One write for the whole change.
    ShowEffect();
    // The snapshot still holds the old word, because Repack only runs after it, so Save sees the
    // change.
    m_snapshot = m_row;
    Repack();
    Save();
}

void CLightingPage::ChooseOptionA(int menuId) {
    const int option = menuId - kOptionAMenuFirst;
    // A choice for a disabled option is ignored, as is an id such as 2009 that is outside the
    // option's range.
    if (!m_optionAEnabled || !CValueRanges::kLightingOptionA.Contains(option)) {
        return;
    }
    m_optionA = option;
    if (CBitmapBtn* b = Button(KeyOptionA)) {
        b->SetCaption(Text(kOptionAText + option));
        b->update();
    }
    m_snapshot = m_row;
    Repack();
    Save();
}

void CLightingPage::ChooseOptionB(int menuId) {
    // Menus of effects 1..4: 3000..3002, 3010..3012, 3020..3022, 3030..3032.
    const int offset = menuId - kOptionBMenuFirst;
    if (!m_optionBEnabled || offset < 0 || offset >= 40 ||
        !CValueRanges::kLightingOptionB.Contains(offset % 10)) {
        return;
    }
    m_optionB = offset % 10;
    if (CBitmapBtn* b = Button(KeyOptionB)) {
        b->SetCaption(Text(OptionBText(menuId)));
        b->update();
    }
    m_snapshot = m_row;
    Repack();
    Save();
}

void CLightingPage::ChooseColour(int k) {
    if (k < 1 || k > kColourButtons) {
        return;
    }
    CBitmapCBtn* button = ColorButton(KeyFirstColour + k - 1);
    if (button == nullptr) {
        return;
    }
    // The chooser receives the button's COLORREF and returns a COLORREF. The button keeps that
    // value, and the row stores it in 0xRRGGBB order.
    const std::optional<quint32> chosen = m_colours.ChooseColor(button->GetCurColor());
    if (!chosen) {
        return;
    }
    button->SetCurColor(*chosen);
    button->repaint();
    m_snapshot = m_row;
    // Button k writes colour slot k - 1, so button 1 (key 7) writes iCr[0].
    m_row.iCr[static_cast<size_t>(k - 1)] = static_cast<int>(SwapRedBlue(*chosen & 0xFFFFFF));
    Save();
}

std::vector<CSkinPage::MenuItem> CLightingPage::EffectMenuItems() const {
    std::vector<MenuItem> items;
    // The mouse plays all five effects, colour flow among them.
    for (int effect = 0; effect < kEffects; ++effect) {
        items.push_back({kEffectMenuFirst + effect, Text(kEffectText + effect), 0});
    }
    return items;
}

std::vector<CSkinPage::MenuItem> CLightingPage::OptionAMenuItems() const {
    std::vector<MenuItem> items;
    // One item per option value, starting at id 2001.
    for (int i = 0; i <= CValueRanges::kLightingOptionA.max; ++i) {
        items.push_back({kOptionAMenuFirst + i, Text(kOptionAText + i), 0});
    }
    return items;
}

std::vector<CSkinPage::MenuItem> CLightingPage::OptionBMenuItems() const {
    std::vector<MenuItem> items;
    // Effect 0 has no option B, so its menu is empty.
    if (m_effect < 1) {
        return items;
    }
    const int base = kOptionBMenuFirst + 10 * (m_effect - 1);
    for (int i = 0; i <= CValueRanges::kLightingOptionB.max; ++i) {
        items.push_back({base + i, Text(OptionBText(base + i)), 0});
    }
    return items;
}

qintptr CLightingPage::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message != gm::WM_COMMAND) {
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    const int id = gm::CommandId(wParam);
    if (lParam == 0) {
        // Menu ids are routed by their wide range here; each Choose method then checks the exact
        // range.
        if (id >= kEffectMenuFirst && id < kEffectMenuFirst + kEffects) {
            ChooseEffect(id);
        } else if (id >= kOptionAMenuFirst && id <= kOptionAMenuFirst + 9) {
            ChooseOptionA(id);
        } else if (id >= kOptionBMenuFirst && id <= kOptionBMenuFirst + 50) {
            ChooseOptionB(id);
        }
        return 0;
    }
    const int key = KeyOfControl(reinterpret_cast<const QObject*>(lParam));
    switch (key) {
    case KeyEffect:
        PopupMenu(Button(KeyEffect), EffectMenuItems(), 170, -1);
        break;
    case KeyOptionA:
        PopupMenu(Button(KeyOptionA), OptionAMenuItems(), 68, 0);
        break;
    case KeyOptionB:
        PopupMenu(Button(KeyOptionB), OptionBMenuItems(), 77, 1);
        break;
    default:
        // Colour keys 7..11 map to buttons 1..5.
        if (key >= KeyFirstColour && key < KeyFirstColour + kColourButtons) {
            ChooseColour(key - KeyFirstColour + 1);
        }
        break;
    }
    return 0;
}
