// gmouse-ctl's requests and replies as the program's socket and gmouse-ctl
// read them: whatever is accepted holds only values a window could store and
// crosses the socket again unchanged.
#include "CCtlReply.h"
#include "CCtlRequest.h"
#include "CFuzzScratch.h"
#include "FuzzEntries.h"

// The same bytes are read both as a request and as a reply. Any broken property aborts through
// FUZZ_CHECK, so the return is 0 whenever the function comes back.
int FuzzEntries::CtlRequest(const uint8_t* data, size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CCtlMessage fault;
    const std::optional<CCtlRequest> request = CCtlRequest::FromJson(line, &fault);
    if (!request) {
        // Every refusal names its reason.
        FUZZ_CHECK(fault.IsSet());
    } else {
        // An accepted request must leave both the caller's fault and its own fault unset.
        FUZZ_CHECK(!fault.IsSet());
        FUZZ_CHECK(!request->Fault().IsSet());
        FUZZ_CHECK(request->profile >= 0 && request->profile <= 5);
        FUZZ_CHECK(request->levels.size() <= 5);
        for (const int level : request->levels) {
            // Levels must be multiples of 100 from 200 to 10000, so 250 or 100 fails.
            FUZZ_CHECK(level % 100 == 0 && level >= 200 && level <= 10000);
        }
        FUZZ_CHECK(request->current >= 0 && request->current <= 5);
        if (!request->levels.empty()) {
            // The bound is inclusive: with three levels, current 3 still passes.
            FUZZ_CHECK(request->current <= static_cast<int>(request->levels.size()));
        }
        if (request->kind == CCtlRequest::Kind::Rate) {
            FUZZ_CHECK(CCtlRequest::RateIndex(request->rate) >= 0);
        }
        FUZZ_CHECK(request->content.size() <= 64 * 1024);

        // Writing the request out and parsing it again must succeed and give back every compared
        // field unchanged.
        CCtlMessage again;
        const std::optional<CCtlRequest> back =
            CCtlRequest::FromJson(request->ToJsonLine(), &again);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(back->kind == request->kind && back->profile == request->profile &&
                   back->levels == request->levels && back->current == request->current &&
                   back->rate == request->rate && back->path == request->path &&
                   back->content == request->content);
    }

    // The same bytes as a reply gmouse-ctl reads.
    if (const std::optional<CCtlReply> reply = CCtlReply::FromJson(line)) {
        // Only exit codes 0 and 2 are accepted, and a non-zero code must carry an error.
        FUZZ_CHECK(reply->exitCode == 0 || reply->exitCode == 2);
        FUZZ_CHECK(reply->exitCode == 0 || reply->error.IsSet());
        // The reply must also survive its own write-and-parse round trip with code, error and
        // notices equal.
        const std::optional<CCtlReply> back = CCtlReply::FromJson(reply->ToJsonLine());
        FUZZ_CHECK(back.has_value() && back->exitCode == reply->exitCode &&
                   back->error == reply->error && back->notices == reply->notices);
    }
    return 0;
}
