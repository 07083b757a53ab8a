// The virtual mouse's checks and decoded state.
#include "CVirtualMouse.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// A report written as hex; "F" lines are feature reports, "O" output reports.
struct Report {
    char kind;
    QByteArray bytes;
};

// Builds an 8-byte feature report: the head bytes, zeros, and at byte 7 0xFF minus the low byte of
// their sum. {0x03, 0x01, 0x08} sums to 0x0C, giving 0xF3, as in the wire test's
// "03010800000000f3". A nonzero fixChecksum shifts it to make a bad checksum.
QByteArray Command(std::initializer_list<uint8_t> head, int fixChecksum = 0) {
    QByteArray bytes(8, '\0');
    int i = 0;
    unsigned sum = 0;
    for (uint8_t b : head) {
        bytes[i++] = static_cast<char>(b);
        sum += b;
    }
    bytes[7] = static_cast<char>(0xFF - (sum & 0xFF) + fixChecksum);
    return bytes;
}

// A 64-byte output data report filled with one byte.
QByteArray Data(char fill) {
    return QByteArray(64, fill);
}

// Returns the answer to the last report only; an empty string means it was accepted.
QString Feed(CVirtualMouse& mouse, const std::vector<Report>& reports) {
    QString last;
    for (const Report& r : reports) {
        last = r.kind == 'F' ? mouse.Feature(r.bytes) : mouse.Output(r.bytes);
    }
    return last;
}

// Profiles are numbered from 1 but stored in the array from index 0.
QJsonObject Profile(const QJsonObject& state, int number) {
    return state.value(u"profiles"_s).toArray().at(number - 1).toObject();
}
} // namespace

TEST(VirtualMouseTest, MalformedReportsAreCountedAndLogged) {
    struct Case {
        const char* name;
        std::vector<Report> reports;
        int errors;
        const char* lastError; // of the last report; "" = accepted
    };
    // A block command with 0x80 takes two 64-byte data reports: a third is data without a command.
    // A feature command after only one counts an error while being accepted itself, and 0x40 as
    // block size is refused.
    const std::vector<Case> cases = {
        {"good command", {{'F', Command({0x03, 0x01, 0x08})}}, 0, ""},
        {"bad checksum", {{'F', Command({0x03, 0x01, 0x08}, 1)}}, 1, "bad checksum"},
        {"short feature", {{'F', Command({0x02, 0x01}).left(7)}}, 1, "wrong length"},
        {"long feature", {{'F', Command({0x02, 0x01}) + '\0'}}, 1, "wrong length"},
        {"unknown command", {{'F', Command({0x05, 0x01})}}, 1, "unknown command"},
        {"unused code 0x0E", {{'F', Command({0x0E, 0x01, 0x80})}}, 1, "unknown command"},
        {"data without command", {{'O', Data(1)}}, 1, "data without command"},
        {"short data",
         {{'F', Command({0x0D, 0x01, 0x80})}, {'O', Data(1).left(63)}},
         1,
         "wrong length"},
        {"block cut short",
         {{'F', Command({0x0D, 0x01, 0x80})}, {'O', Data(1)}, {'F', Command({0x02, 0x01})}},
         1,
         ""},
        {"third data report",
         {{'F', Command({0x0D, 0x01, 0x80})}, {'O', Data(1)}, {'O', Data(2)}, {'O', Data(3)}},
         1,
         "data without command"},
        {"profile 0", {{'F', Command({0x03, 0x00, 0x08})}}, 1, "bad argument"},
        {"profile 6", {{'F', Command({0x04, 0x06, 0x01})}}, 1, "bad argument"},
        {"undefined interval", {{'F', Command({0x03, 0x01, 0x03})}}, 1, "bad argument"},
        {"level 0", {{'F', Command({0x04, 0x01, 0x00})}}, 1, "bad argument"},
        {"macro slot 81", {{'F', Command({0x0F, 81, 0x80})}}, 1, "bad argument"},
        {"block size", {{'F', Command({0x0C, 0x01, 0x40})}}, 1, "bad argument"},
        {"nonzero unused byte", {{'F', Command({0x02, 0x01, 0x00, 0x07})}}, 1, "bad argument"},
        {"activate 6", {{'F', Command({0x02, 0x06})}}, 1, "bad argument"},
    };
    for (const Case& c : cases) {
        // A fresh mouse per case, so counts never carry over.
        CVirtualMouse mouse;
        EXPECT_EQ(Feed(mouse, c.reports), QString::fromLatin1(c.lastError)) << c.name;
        const QJsonObject state = mouse.State();
        EXPECT_EQ(state.value(u"errors"_s).toInt(), c.errors) << c.name;
        // Every report counts, accepted or not.
        EXPECT_EQ(state.value(u"reports"_s).toInt(), static_cast<int>(c.reports.size())) << c.name;
        const QJsonArray log = state.value(u"log"_s).toArray();
        int failed = 0;
        for (const QJsonValue& entry : log) {
            failed += entry.toObject().value(u"ok"_s).toBool() ? 0 : 1;
        }
        // The log's failed entries must match the error count one for one.
        EXPECT_EQ(failed, c.errors) << c.name;
    }
}

TEST(VirtualMouseTest, DecodesAnUpload) {
    CVirtualMouse mouse;
    // Profile 2 gets interval 1 and level byte 3, then a config block, a button-map block and
    // macro slot 20, each two data reports, and is activated last.
    const std::vector<Report> upload = {
        {'F', Command({0x01, 0x88, 0x02})},
        {'F', Command({0x03, 0x02, 0x01})},
        {'F', Command({0x04, 0x02, 0x03})},
        {'F', Command({0x0C, 0x02, 0x80})},
        {'O', Data(0x11)},
        {'O', Data(0x12)},
        {'F', Command({0x0D, 0x02, 0x80})},
        {'O', Data(0x21)},
        {'O', Data(0x00)},
        {'F', Command({0x0F, 20, 0x80})},
        {'O', Data(0x31)},
        {'O', Data(0x32)},
        {'F', Command({0x02, 0x02})},
    };
    Feed(mouse, upload);
    const QJsonObject state = mouse.State();
    EXPECT_EQ(state.value(u"errors"_s).toInt(), 0);
    EXPECT_EQ(state.value(u"uploads"_s).toInt(), 1);
    EXPECT_EQ(state.value(u"activeProfile"_s).toInt(), 2);
    const QJsonObject p2 = Profile(state, 2);
    EXPECT_EQ(p2.value(u"interval"_s).toInt(), 1);
    // The level byte 3 sent above reads back as dpiLevel 2.
    EXPECT_EQ(p2.value(u"dpiLevel"_s).toInt(), 2);
    EXPECT_EQ(p2.value(u"config"_s).toString(),
              QString::fromLatin1((Data(0x11) + Data(0x12)).toHex()));
    EXPECT_EQ(p2.value(u"buttonMap"_s).toString(),
              QString::fromLatin1((Data(0x21) + Data(0x00)).toHex()));
    EXPECT_EQ(state.value(u"macros"_s).toObject().value(u"20"_s).toString(),
              QString::fromLatin1((Data(0x31) + Data(0x32)).toHex()));
    // Profile 1 was never written, so its fields are null.
    EXPECT_TRUE(Profile(state, 1).value(u"buttonMap"_s).isNull());
    EXPECT_TRUE(Profile(state, 1).value(u"interval"_s).isNull());

    // Reset clears the stored profiles and the log.
    mouse.Reset();
    EXPECT_TRUE(Profile(mouse.State(), 2).value(u"config"_s).isNull());
    EXPECT_TRUE(mouse.State().value(u"log"_s).toArray().isEmpty());
}
