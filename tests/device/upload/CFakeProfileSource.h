/*
 * Serves profile rows from public members that a test fills directly. A missing profile or macro
 * id gives an empty vector or std::nullopt, which lets tests stand in for rows the store does not
 * have. The id list is returned exactly as it was set.
 */
#pragma once
// Profile rows held in memory, in the shape the store hands them out.
#include "IProfileSource.h"

#include <map>

class CFakeProfileSource : public IProfileSource {
public:
    std::vector<int> ListProfileIds() override { return ids; }
    std::vector<ButtonAssignment> LoadButtons(int pid) override {
        auto it = buttons.find(pid);
        return it == buttons.end() ? std::vector<ButtonAssignment>{} : it->second;
    }
    std::optional<PerformanceRow> LoadPerformance(int pid) override {
        auto it = performance.find(pid);
        return it == performance.end() ? std::nullopt : std::optional(it->second);
    }
    std::vector<uint32_t> LoadMacroWords(int macroId) override {
        // Each read is logged before the lookup, including reads of ids that are absent, so a test
        // can check which macros were asked for, in what order and how often.
        macroReads.push_back(macroId);
        auto it = macros.find(macroId);
        return it == macros.end() ? std::vector<uint32_t>{} : it->second;
    }

    std::vector<int> ids;
    std::map<int, std::vector<ButtonAssignment>> buttons;
    std::map<int, PerformanceRow> performance;
    std::map<int, std::vector<uint32_t>> macros;
    std::vector<int> macroReads;
};
