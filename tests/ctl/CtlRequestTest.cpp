// gmouse-ctl's checks of what it is asked: the command line (usage faults
// give 1, refused values 2) and the request lines the running program reads
// from its socket, which must pass the same checks and nothing more.
#include "CCtlReply.h"
#include "CCtlRequest.h"
#include "CCtlTexts.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace gm::ctl;

namespace {

// Splits on single spaces and drops empty parts, so "" becomes an empty argument list, while
// "800,,1600" stays one argument and reaches the level parser with its empty item.
QStringList Args(const char* line) {
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One command line with its expected outcome; text is compared with the message id, which is 0 for
// every line that parses.
struct ArgCase {
    const char* line;
    int exitCode; // 0: parsed
    int text;     // the message of a fault
};

// Usage faults (unknown words, missing or extra arguments, a repeated option) give exit code 1,
// and well-formed commands with values outside the stored ranges give 2. For example, "select x"
// is a usage-shaped line but is refused as a missing profile, not as an unknown argument.
TEST(CtlRequestTest, CommandLinesAreParsedOrRefusedWithTheRightExitCode) {
    const ArgCase cases[] = {
        {"list", 0, 0},
        {"--json list", 0, 0},
        {"show", 0, 0},
        {"show 5 --json", 0, 0},
        {"select 2", 0, 0},
        {"dpi --levels 800,1600,3200 --current 2", 0, 0},
        {"dpi --current 1", 0, 0},
        {"dpi --levels 200,10000", 0, 0},
        {"rate 125", 0, 0},
        {"rate 1000", 0, 0},
        {"export 1 out.gmps", 0, 0},
        {"import 5 in.gmps", 0, 0},
        {"upload", 0, 0},
        // Usage: no such command or option, arguments missing or extra.
        {"", 1, kTextUnknownArgument},
        {"frobnicate", 1, kTextUnknownArgument},
        {"list 1", 1, kTextUnknownArgument},
        {"select", 1, kTextUnknownArgument},
        {"show 1 2", 1, kTextUnknownArgument},
        {"rate", 1, kTextUnknownArgument},
        {"rate 500 1000", 1, kTextUnknownArgument},
        {"dpi", 1, kTextUnknownArgument},
        {"dpi --speed 3", 1, kTextUnknownArgument},
        {"dpi --levels", 1, kTextUnknownArgument},
        {"dpi --levels 800 --levels 1600", 1, kTextUnknownArgument},
        {"export 1", 1, kTextUnknownArgument},
        {"import 1 a b", 1, kTextUnknownArgument},
        {"upload now", 1, kTextUnknownArgument},
        // Refused values: each outside what a window could store.
        {"select 0", 2, kTextNoProfile},
        {"select 6", 2, kTextNoProfile},
        {"select x", 2, kTextNoProfile},
        {"select +1", 2, kTextNoProfile},
        {"show 99999999999", 2, kTextNoProfile},
        {"dpi --levels 100", 2, kTextBadLevels},
        {"dpi --levels 10100", 2, kTextBadLevels},
        {"dpi --levels 850", 2, kTextBadLevels},
        {"dpi --levels 800,,1600", 2, kTextBadLevels},
        {"dpi --levels 800,1600,abc", 2, kTextBadLevels},
        {"dpi --levels -800", 2, kTextBadLevels},
        {"dpi --levels 400,800,1200,1600,2000,2400", 2, kTextBadLevels},
        {"dpi --levels 800,1600 --current 3", 2, kTextBadCurrent},
        {"dpi --current 0", 2, kTextBadCurrent},
        {"dpi --current 6", 2, kTextBadCurrent},
        {"rate 300", 2, kTextBadRate},
        {"rate -500", 2, kTextBadRate},
        {"rate 0x1f4", 2, kTextBadRate},
        {"export 7 out.gmps", 2, kTextNoProfile},
        {"import 0 in.gmps", 2, kTextNoProfile},
    };
    // A request is present exactly when the exit code is 0, so a refused line never carries a
    // half-filled request.
    for (const ArgCase& c : cases) {
        SCOPED_TRACE(c.line);
        const CCtlParsed parsed = CCtlRequest::FromArguments(Args(c.line));
        EXPECT_EQ(parsed.request.has_value(), c.exitCode == 0);
        EXPECT_EQ(parsed.exitCode, c.exitCode);
        EXPECT_EQ(parsed.message.id, c.text);
    }
}

// "--json" may come before the command, and "--current" may come before "--levels"; the typed
// values come out unchanged and in their typed order.
TEST(CtlRequestTest, ParsedValuesAreTheOnesTyped) {
    const CCtlParsed dpi =
        CCtlRequest::FromArguments(Args("--json dpi --current 2 --levels 800,1600,3200"));
    ASSERT_TRUE(dpi.request);
    EXPECT_TRUE(dpi.request->json);
    EXPECT_EQ(dpi.request->kind, CCtlRequest::Kind::Dpi);
    EXPECT_EQ(dpi.request->levels, (std::vector<int>{800, 1600, 3200}));
    EXPECT_EQ(dpi.request->current, 2);

    const CCtlParsed exp = CCtlRequest::FromArguments(Args("export 3 rel/out.gmps"));
    ASSERT_TRUE(exp.request);
    EXPECT_EQ(exp.request->profile, 3);
    // A relative path is made absolute during parsing, so it starts with '/' and still ends with
    // what was typed.
    EXPECT_TRUE(exp.request->path.startsWith(QLatin1Char('/')));
    EXPECT_TRUE(exp.request->path.endsWith(QStringLiteral("/rel/out.gmps")));

    // The rate is stored as an index: 500 per second is index 2 and index 3 is 1000 per second,
    // the same index the database row holds.
    EXPECT_EQ(CCtlRequest::RateIndex(500), 2);
    EXPECT_EQ(CCtlRequest::RatePerSecond(3), 1000);
}

// Each request goes through ToJsonLine and back through FromJson, the path it takes to the running
// program, and every field the commands use must match. Export uses an absolute path because a
// socket request with a relative one is refused.
TEST(CtlRequestTest, EveryCommandCrossesTheSocketUnchanged) {
    for (const char* line :
         {"list", "show", "show 4", "select 2", "dpi --levels 800,1600 --current 2",
          "dpi --current 3", "rate 250", "export 1 /tmp/x.gmps", "upload"}) {
        SCOPED_TRACE(line);
        const CCtlParsed parsed = CCtlRequest::FromArguments(Args(line));
        ASSERT_TRUE(parsed.request);
        CCtlMessage fault;
        const std::optional<CCtlRequest> back =
            CCtlRequest::FromJson(parsed.request->ToJsonLine(), &fault);
        ASSERT_TRUE(back) << fault.id;
        EXPECT_EQ(back->kind, parsed.request->kind);
        EXPECT_EQ(back->profile, parsed.request->profile);
        EXPECT_EQ(back->levels, parsed.request->levels);
        EXPECT_EQ(back->current, parsed.request->current);
        EXPECT_EQ(back->rate, parsed.request->rate);
        EXPECT_EQ(back->path, parsed.request->path);
    }
    // Import is built by hand because its content is file bytes. The explicit length 21 keeps the
    // embedded NUL and the 0xff byte, which must both come back byte for byte.
    CCtlRequest import;
    import.kind = CCtlRequest::Kind::Import;
    import.profile = 2;
    import.content = QByteArray("[Setting]\nprofName=A\0B\xff", 21);
    CCtlMessage fault;
    const std::optional<CCtlRequest> back = CCtlRequest::FromJson(import.ToJsonLine(), &fault);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->content, import.content);
}

// Each line breaks one rule: it is not a JSON object, names an unknown command, carries an extra
// key, has a field of the wrong type or a missing field, has a value out of range, has a relative
// or empty path, or gives import a path instead of content.
TEST(CtlRequestTest, SocketRequestsOutsideTheCommandsAreRefused) {
    const char* lines[] = {
        "",
        "not json",
        "[]",
        "{}",
        R"({"cmd":"format-disk"})",
        R"({"cmd":"list","extra":1})",
        R"({"cmd":"select"})",
        R"({"cmd":"select","profile":"2"})",
        R"({"cmd":"select","profile":2.5})",
        R"({"cmd":"select","profile":0})",
        R"({"cmd":"select","profile":6})",
        R"({"cmd":"show","profile":-1})",
        R"({"cmd":"rate","rate":300})",
        R"({"cmd":"rate","rate":5e2,"rate2":1})",
        R"({"cmd":"rate","rate":1e300})",
        R"({"cmd":"dpi","levels":[800,1600],"current":3})",
        R"({"cmd":"dpi","levels":[800.5],"current":0})",
        R"({"cmd":"dpi","levels":[],"current":0})",
        R"({"cmd":"dpi","levels":[800,1600,2400,3200,4000,4800],"current":1})",
        R"({"cmd":"dpi","levels":"800","current":1})",
        R"({"cmd":"dpi","levels":[70000],"current":1})",
        R"({"cmd":"export","profile":1,"path":"relative.gmps"})",
        R"({"cmd":"export","profile":1,"path":""})",
        R"({"cmd":"export","profile":1})",
        R"({"cmd":"import","profile":1,"content":"***"})",
        R"({"cmd":"import","profile":1,"content":1})",
        R"({"cmd":"import","profile":1,"path":"/etc/passwd"})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        CCtlMessage fault;
        // A refusal must also set a fault, so the socket reply always has a reason to show.
        EXPECT_FALSE(CCtlRequest::FromJson(QByteArray(line), &fault));
        EXPECT_TRUE(fault.IsSet());
    }
    // A file larger than any profile file is refused before it is parsed.
    CCtlRequest big;
    big.kind = CCtlRequest::Kind::Import;
    big.profile = 1;
    // The content is 65 KiB, and the fault is the not-a-profile text rather than a format fault.
    big.content = QByteArray(65 * 1024, 'x');
    CCtlMessage fault;
    EXPECT_FALSE(CCtlRequest::FromJson(big.ToJsonLine(), &fault));
    EXPECT_EQ(fault.id, kTextNotProfileFile);
}

// Refused builds a reply with exit code 2 and a reason, and the notices travel beside it. A reply
// whose text id is not a known one, or whose exit code 2 has no reason, parses to nothing.
TEST(CtlRequestTest, RepliesKeepOnlyKnownTexts) {
    CCtlReply refused = CCtlReply::Refused({kTextBadRate, {}});
    refused.notices << CCtlMessage{kTextStoredNotSent, {}};
    const std::optional<CCtlReply> back = CCtlReply::FromJson(refused.ToJsonLine());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->exitCode, 2);
    EXPECT_EQ(back->error.id, kTextBadRate);
    ASSERT_EQ(back->notices.size(), 1);
    // A reply naming another text, or a refusal without a reason, is no reply.
    EXPECT_FALSE(CCtlReply::FromJson(R"({"exit":2,"error":{"text":1004}})"));
    EXPECT_FALSE(CCtlReply::FromJson(R"({"exit":7})"));
    EXPECT_FALSE(CCtlReply::FromJson("garbage"));
}

} // namespace
