#pragma once
// What the configuration upload reads, from the shared connection: the
// profile list, a profile's button rows ordered by keyID, its performance row
// and the events of a macro.
#include "IProfileSource.h"

class CDatabase;

class CProfileSource : public IProfileSource {
public:
    explicit CProfileSource(CDatabase& db);

    std::vector<int> ListProfileIds() override;
    std::vector<ButtonAssignment> LoadButtons(int pid) override;
    std::optional<PerformanceRow> LoadPerformance(int pid) override;
    std::vector<uint32_t> LoadMacroWords(int macroId) override;

private:
    CDatabase& m_db;
};
