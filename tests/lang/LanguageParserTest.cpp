// Reading language files and choosing them by locale.
#include "CLanguage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Creates or truncates the file and writes all of content; a failed ASSERT here returns only from
// this helper, so the calling test goes on and then fails on what it reads.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(content), content.size());
}

// One expectation on kParserFile: what labels a failure, id is the number looked up, and text is
// what that number must read after parsing.
struct LineCase {
    const char* what;
    int id;
    std::optional<QString> text; // nullopt: the number must not be loaded
};

// One file holds all lines; each case names a number and what it must read.
const QByteArray kParserFile = "\xEF\xBB\xBF"
                               "1=first line after a byte-order mark\n"
                               "# 2=a comment\n"
                               "3=line\\nbreak\n"
                               "4=tab\\there\n"
                               "5=back\\\\slash\n"
                               "6=a=b\n"
                               " 7 = spaced\n"
                               "8=\n"
                               "9=windows line end\r\n"
                               "10=trailing backslash\\\n"
                               "11=unknown \\q escape\n"
                               "12=first\n"
                               "12=second\n"
                               "13=中文\n"
                               "abc=no number\n"
                               "=no number either\n"
                               "14\n"
                               "15x=number with junk\n"
                               "\n"
                               "16=last line without a line end";

// Thirteen cases expect a text (numbers 1, 3 to 13 and 16) and three expect none (2, 14 and 15);
// that split is where the size of thirteen checked after the loop comes from, so a new numbered
// line in kParserFile needs a case here and a new count.
const std::vector<LineCase> kLineCases = {
    {"a byte-order mark does not hide the first number", 1,
     QStringLiteral("first line after a byte-order mark")},
    {"a comment is skipped", 2, std::nullopt},
    {"\\n is a line break", 3, QStringLiteral("line\nbreak")},
    {"\\t is a tab", 4, QStringLiteral("tab\there")},
    {"\\\\ is one backslash", 5, QStringLiteral("back\\slash")},
    {"only the first '=' separates", 6, QStringLiteral("a=b")},
    {"blanks around the number are ignored, the text is kept as written", 7,
     QStringLiteral(" spaced")},
    {"an empty text is a text", 8, QString()},
    {"CR LF line ends", 9, QStringLiteral("windows line end")},
    {"a backslash at the end stays", 10, QStringLiteral("trailing backslash\\")},
    {"an unknown escape gives the character", 11, QStringLiteral("unknown q escape")},
    {"a repeated number keeps the last text", 12, QStringLiteral("second")},
    {"UTF-8", 13, QStringLiteral("中文")},
    {"a line without '=' is ignored", 14, std::nullopt},
    {"a number followed by junk is ignored", 15, std::nullopt},
    {"the last line needs no line end", 16, QStringLiteral("last line without a line end")},
};

// Parses one file holding every line form at once, so each case also shows that an odd or bad line
// does not disturb the lines that follow it.
TEST(LanguageParserTest, ReadsEscapesAndSkipsCommentsAndBadLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lan_en.txt"));
    WriteFile(path, kParserFile);

    QHash<int, QString> texts;
    ASSERT_TRUE(CLanguage::ParseFile(path, &texts));
    for (const auto& c : kLineCases) {
        if (c.text) {
            // The contains check must come first: value() of a missing number gives an empty
            // QString, which would pass case 8 even if the "8=" line had been dropped.
            ASSERT_TRUE(texts.contains(c.id)) << c.what;
            // Comparing through toStdString treats a null and an empty QString alike, so case 8
            // expects QString() and still matches the empty text read from "8=".
            EXPECT_EQ(texts.value(c.id).toStdString(), c.text->toStdString()) << c.what;
        } else {
            EXPECT_FALSE(texts.contains(c.id)) << c.what;
        }
    }
    // Nothing but the numbered cases came in (the bad lines added no number).
    EXPECT_EQ(texts.size(), 13);
}

// The folder exists but no file was written in it; ParseFile then reports false and adds nothing
// to the hash.
TEST(LanguageParserTest, MissingFileIsReported) {
    QTemporaryDir dir;
    QHash<int, QString> texts;
    EXPECT_FALSE(CLanguage::ParseFile(dir.filePath(QStringLiteral("lan_en.txt")), &texts));
    EXPECT_TRUE(texts.isEmpty());
}

// A program folder with English and a few other languages, some incomplete.
class LanguageLoadTest : public ::testing::Test {
protected:
    // English holds numbers 1 to 3 and the other files only some of them, while no file holds 4,
    // so number 4 checks a text that is missing everywhere.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Write("lan_en.txt", "1=One\n2=Two\n3=Three\n");
        Write("lan_zh_CN.txt", "1=一\n2=二\n");
        Write("lan_de.txt", "1=Eins\n");
        Write("lan_de_CH.txt", "1=Ein\n");
    }
    void Write(const char* name, const QByteArray& content) {
        WriteFile(m_dir.filePath(QString::fromLatin1(name)), content);
    }
    // The folder handed to Load, with a trailing slash as in each Load call of this file.
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }

    QTemporaryDir m_dir;
};

struct LocaleCase {
    const char* locale;
    const char* one; // text of number 1
    const char* two; // text of number 2
};

// Worked example for de_AT: there is no lan_de_AT.txt, so the language part picks lan_de.txt and 1
// reads "Eins"; lan_de.txt lacks 2, so that number falls back to English "Two". For de_CH the
// full-name file exists and gives "Ein".
const std::vector<LocaleCase> kLocaleCases = {
    {"zh_CN", "一", "二"},       {"zh_SG", "一", "二"},   // simplified script: the zh_CN file
    {"zh", "一", "二"},                                   // plain Chinese is simplified
    {"zh_CN.UTF-8", "一", "二"},                          // encoding suffix as in $LANG
    {"zh-CN", "一", "二"},                                // BCP 47 spelling
    {"zh_TW", "One", "Two"},                              // traditional script: no file, English
    {"zh_HK", "One", "Two"},     {"fr_FR", "One", "Two"}, // no French file
    {"C", "One", "Two"},         {"POSIX", "One", "Two"},
    {"en_US", "One", "Two"},     {"de_AT", "Eins", "Two"}, // language part, then English per number
    {"de_CH", "Ein", "Two"}, // the full name wins over the language part
};

// A fresh CLanguage per locale keeps the texts of an earlier case out; number 3 exists only in
// English, so every locale reads "Three", and Load succeeds each time while lan_en.txt is present.
TEST_F(LanguageLoadTest, FollowsTheLocaleAndFallsBackToEnglishPerNumber) {
    for (const auto& c : kLocaleCases) {
        CLanguage lang;
        EXPECT_TRUE(lang.Load(Folder(), QString::fromLatin1(c.locale))) << c.locale;
        EXPECT_EQ(lang.String(1).toStdString(), c.one) << c.locale;
        EXPECT_EQ(lang.String(2).toStdString(), c.two) << c.locale;
        EXPECT_EQ(lang.String(3).toStdString(), "Three") << c.locale;
        EXPECT_TRUE(lang.String(4).isEmpty()) << c.locale;
        EXPECT_FALSE(lang.Has(4)) << c.locale;
    }
}

// Without lan_en.txt Load fails even for zh_CN, whose own file exists, so its result tells whether
// English was read rather than whether the locale's file was found.
TEST_F(LanguageLoadTest, WithoutEnglishTextsStayEmptyAndLoadFails) {
    QFile::remove(m_dir.filePath(QStringLiteral("lan_en.txt")));

    CLanguage english;
    EXPECT_FALSE(english.Load(Folder(), QStringLiteral("en_US")));
    EXPECT_FALSE(english.IsLoaded());
    EXPECT_TRUE(english.String(1).isEmpty());

    // The locale's own texts still show; numbers it lacks stay empty.
    CLanguage chinese;
    EXPECT_FALSE(chinese.Load(Folder(), QStringLiteral("zh_CN")));
    EXPECT_EQ(chinese.String(1).toStdString(), "一");
    EXPECT_TRUE(chinese.String(3).isEmpty());
}

// Load replaces rather than adds: after zh_CN and then en_GB, number 1 reads the English text, and
// a folder with no files leaves the object unloaded again.
TEST_F(LanguageLoadTest, ReloadingForgetsTheTextsOfTheFirstLoad) {
    CLanguage lang;
    ASSERT_TRUE(lang.Load(Folder(), QStringLiteral("zh_CN")));
    ASSERT_EQ(lang.String(1).toStdString(), "一");

    ASSERT_TRUE(lang.Load(Folder(), QStringLiteral("en_GB")));
    EXPECT_EQ(lang.String(1).toStdString(), "One");

    QTemporaryDir empty;
    EXPECT_FALSE(lang.Load(empty.path() + QLatin1Char('/'), QStringLiteral("en_GB")));
    EXPECT_FALSE(lang.IsLoaded());
}

} // namespace
