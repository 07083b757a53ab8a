// The byte-limit rule of edit boxes that feed fixed-size text columns.
#include "CUtf8LengthValidator.h"
#include "CBmpEdit.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A text paired with its expected UTF-8 byte count.
struct LengthCase {
    const char* what;
    QString text;
    qsizetype bytes; // -1: no UTF-8 form that could be stored whole
};

TEST(Utf8LengthValidatorTest, CountsUtf8BytesAndRefusesWhatCannotBeStored) {
    // The two halves of one surrogate pair.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    // For example, "mixed" is 1 + 2 + 3 + 4 = 10 bytes: a, é, one Chinese character and the emoji
    // pair.
    const LengthCase cases[] = {
        {"empty", QString(), 0},
        {"ASCII", QStringLiteral("abc"), 3},
        {"two-byte", QString(QChar(0x00E9)), 2},
        {"Chinese", QString(QChar(0x914D)).repeated(3), 9},
        {"emoji pair", QString(high) + low, 4},
        {"mixed", QStringLiteral("a") + QChar(0x00E9) + QChar(0x914D) + high + low, 10},
        {"NUL ends a stored text", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), -1},
        {"lone high surrogate", QStringLiteral("a") + high, -1},
        {"lone low surrogate", QString(low) + QStringLiteral("a"), -1},
        {"pair reversed", QString(low) + high, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUtf8LengthValidator::Utf8Length(c.text), c.bytes) << c.what;
        // Qt's own encoder is checked only for storable texts.
        if (c.bytes >= 0) {
            EXPECT_EQ(c.text.toUtf8().size(), c.bytes) << c.what << ": as Qt encodes it";
        }
        // The limits sit at case sizes: 4 for the emoji pair, 9 for three Chinese characters, 10
        // for "mixed". So "mixed" fails at 9 and passes at 10.
        for (int limit : {0, 4, 9, 10, 29}) {
            CUtf8LengthValidator v(limit);
            QString text = c.text;
            int pos = 0;
            // A text with no storable form (-1) is Invalid at every limit, even 29.
            const bool fits = c.bytes >= 0 && c.bytes <= limit;
            EXPECT_EQ(v.validate(text, pos), fits ? QValidator::Acceptable : QValidator::Invalid)
                << c.what << " limit " << limit;
            // validate takes the text by reference. It must only judge the text, never trim or fix
            // it.
            EXPECT_EQ(text, c.text) << "the validator never rewrites the text";
        }
    }
}

// A limit of 0 removes the byte rule from the edit box.
TEST(Utf8LengthValidatorTest, EditBoxTakesAndDropsTheLimit) {
    CBmpEdit edit;
    edit.SetMaxUtf8Bytes(4);
    // Each key is typed on its own. The fifth key, "e", would make 5 bytes over a limit of 4, so
    // it is refused.
    for (const char* key : {"a", "b", "c", "d", "e"}) {
        QTest::keyClicks(&edit, QString::fromLatin1(key));
    }
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
    // After this, nothing limits the length, and the next "e" is taken.
    edit.SetMaxUtf8Bytes(0);
    EXPECT_EQ(edit.validator(), nullptr);
    QTest::keyClicks(&edit, QStringLiteral("e"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));
    // The validator was a child of the edit box. No child left means it was deleted, not just
    // detached.
    EXPECT_EQ(edit.findChildren<QValidator*>().size(), 0) << "a replaced rule is freed";
}

} // namespace
