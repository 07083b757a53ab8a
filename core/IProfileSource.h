#pragma once
// What the configuration upload reads from the profile store: the profile
// list, and per profile its button rows, its performance row and the events of
// the macros its buttons play. The store implements it on the shared
// database connection; tests may pass rows directly.
#include "ButtonAssignment.h"
#include "PerformanceRow.h"

#include <cstdint>
#include <optional>
#include <vector>

class IProfileSource {
public:
    virtual ~IProfileSource() = default;

    // Profile ids in list order ("order by pid").
    virtual std::vector<int> ListProfileIds() = 0;
    // Button rows of a profile ordered by keyID; empty when it has none.
    virtual std::vector<ButtonAssignment> LoadButtons(int pid) = 0;
    // The profile's performance row, if any.
    virtual std::optional<PerformanceRow> LoadPerformance(int pid) = 0;
    // The macroinfo words of a macro in event order.
    virtual std::vector<uint32_t> LoadMacroWords(int macroId) = 0;
};
