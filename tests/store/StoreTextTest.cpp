// Filling statements: texts fitted to their column buffers on a character
// boundary and quotes doubled; scripts split into statements.
#include "CDatabaseCreator.h"
#include "CSql.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    QString text;
    int bufferSize;
    QString expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class SqlFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(SqlFitTest, CutsOnCharacterBoundaryWithinBuffer) {
    const FitCase& c = GetParam();
    const QByteArray fitted = CSql::FitUtf8(c.text, c.bufferSize);
    EXPECT_LE(fitted.size(), c.bufferSize - 1);
    EXPECT_EQ(QString::fromUtf8(fitted), c.expected);
    // Never a broken character: decoding and encoding again gives the same bytes.
    EXPECT_EQ(QString::fromUtf8(fitted).toUtf8(), fitted);
}

const QString k29 = QString(29, QLatin1Char('n'));
// "配" is three bytes in UTF-8: 29 bytes hold nine of them and two spare bytes.
const QString kChinese = QString(12, QChar(0x914D));
// U+1F600 is four bytes (a surrogate pair in QString).
const QString kEmoji = QString(QStringLiteral("abcdefghijklmnopqrstuvwxyz")) +
                       QString::fromUcs4(U"\U0001F600\U0001F600");

INSTANTIATE_TEST_SUITE_P(
    Texts, SqlFitTest,
    testing::Values(FitCase{"short", QStringLiteral("Work"), 30, QStringLiteral("Work")},
                    FitCase{"exactly29", k29, 30, k29},
                    FitCase{"thirty", k29 + QLatin1Char('x'), 30, k29},
                    FitCase{"multibyte", kChinese, 30, QString(9, QChar(0x914D))},
                    FitCase{"surrogates", kEmoji, 30, kEmoji.left(26)},
                    FitCase{"embeddedNul", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
                            30, QStringLiteral("ab")},
                    FitCase{"keyName50", QString(60, QLatin1Char('k')), 50,
                            QString(49, QLatin1Char('k'))}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(SqlTextTest, DoublesQuotesAfterFitting) {
    EXPECT_EQ(CSql::Text(QStringLiteral("O'Neil's"), 30), QByteArray("O''Neil''s"));
    // The cut applies to the stored text, not to the escaped form: 29
    // quotes are kept whole and become 58 characters in the statement.
    EXPECT_EQ(CSql::Text(QString(29, QLatin1Char('\'')), 30), QByteArray(58, '\''));
}

TEST(SqlTextTest, FormatFillsPrintfStyle) {
    EXPECT_EQ(CSql::Format("update t set a='%s' where id=%d ", "x''y", -5),
              QByteArray("update t set a='x''y' where id=-5 "));
    EXPECT_EQ(CSql::Format("%s", ""), QByteArray());
}

TEST(DatabaseScriptTest, SplitsAtSemicolonsOutsideQuotesAndDropsComments) {
    const QByteArray script = "-- a comment; with a semicolon\n"
                              "create table a (x text);\n"
                              "insert into a values('semi;colon');  -- trailing\n"
                              "insert into a values('it''s');\n"
                              "  ;\n"
                              "select 1";
    const QList<QByteArray> statements = CDatabaseCreator::SplitStatements(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QByteArray("create table a (x text)"));
    EXPECT_EQ(statements[1], QByteArray("insert into a values('semi;colon')"));
    EXPECT_EQ(statements[2], QByteArray("insert into a values('it''s')"));
    EXPECT_EQ(statements[3], QByteArray("select 1"));
}

} // namespace
