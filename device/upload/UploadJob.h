#pragma once
// One upload, built in full before anything is sent: the reports in order
// with the pauses between them. The profile page's thread builds it from the
// database; the sender thread only plays it back.
#include "IHidLink.h"

#include <vector>

struct UploadStep {
    enum class Kind { Command, Payload, Pause };
    Kind kind = Kind::Command;
    CommandReport command{};
    Payload128 payload{};
    int pauseMs = 0;
};

struct UploadJob {
    int position = -1;
    int profileId = 0;
    int macroBlocks = 0;
    std::vector<UploadStep> steps;

    void Command(const CommandReport& report) {
        steps.push_back({UploadStep::Kind::Command, report, {}, 0});
    }
    void Payload(const Payload128& payload) {
        steps.push_back({UploadStep::Kind::Payload, {}, payload, 0});
    }
    void Pause(int milliseconds) {
        steps.push_back({UploadStep::Kind::Pause, {}, {}, milliseconds});
    }
};
