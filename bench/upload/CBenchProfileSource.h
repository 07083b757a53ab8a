/*
 * Serves one profile, kPid, from memory: nine buttons with keyIDs 1 to 9, each with byFun 16 and
 * byID 100 plus its index. Each button has one macro, which LoadMacroWords finds by that byID.
 * Each macro has 100 words: 25 rounds of key down, a delay, key up and a 20 ms delay. The loaders
 * ignore the profile id they are given.
 */
#pragma once
// One profile held in memory whose nine buttons all play user macros of 50
// key events.
#include "IProfileSource.h"
#include "MacroWord.h"

class CBenchProfileSource : public IProfileSource {
public:
    static constexpr int kPid = 1;

    CBenchProfileSource() {
        for (int b = 0; b < 9; ++b) {
            ButtonAssignment button;
            button.pID = kPid;
            button.keyID = b + 1;
            button.byFun = 16;
            button.byID = 100 + b;
            button.iMode = 1;
            button.iCount = 3;
            m_buttons.push_back(button);
            std::vector<uint32_t> words;
            for (int e = 0; e < 25; ++e) {
                // Keys run from A to Z, shifted by the button and wrapping: button index 2 in
                // round 25 gives 0x41 + 27 % 26 = 0x42.
                const int vk = 0x41 + (b + e) % 26;
                words.push_back(MacroWord::MakeEvent(MacroEventType::KeyDown, vk, 0));
                // Even rounds hold the key 30 ms, odd rounds 1500 ms.
                words.push_back(MacroWord::MakeDelay(e % 2 == 0 ? 30 : 1500));
                words.push_back(MacroWord::MakeEvent(MacroEventType::KeyUp, vk, 1));
                words.push_back(MacroWord::MakeDelay(20));
            }
            m_macros.push_back(words);
        }
        m_performance.pID = kPid;
        m_performance.iDPIx = {8, 16, 24, 32, 80};
        m_performance.i5Cnt = 5;
        m_performance.iAcc = 10;
        m_performance.iBrDrSp = 0x00010001;
        m_performance.iCr = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x123456, 0};
    }

    std::vector<int> ListProfileIds() override { return {kPid}; }
    std::vector<ButtonAssignment> LoadButtons(int) override { return m_buttons; }
    std::optional<PerformanceRow> LoadPerformance(int) override { return m_performance; }
    std::vector<uint32_t> LoadMacroWords(int macroId) override {
        // byIDs 100 to 108 map to indexes 0 to 8; any other id, such as 99, gives an empty list.
        const int i = macroId - 100;
        return i >= 0 && i < static_cast<int>(m_macros.size()) ? m_macros[static_cast<size_t>(i)]
                                                               : std::vector<uint32_t>{};
    }

private:
    std::vector<ButtonAssignment> m_buttons;
    std::vector<std::vector<uint32_t>> m_macros;
    PerformanceRow m_performance;
};
