#include "CQtTranslations.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Qt's standard buttons follow the program's language: the catalogue of the
// locale is installed and the buttons of a message box read from it.
TEST(QtTranslationsTest, StandardButtonsSpeakTheChosenLanguage) {
    struct Case {
        const char* locale;
        bool installed;
        const char* yes;
        const char* no;
        const char* ok;
    } cases[] = {
        {"zh_CN", true, "是(&Y)", "否(&N)", "确定"},
        {"zh_SG", true, "是(&Y)", "否(&N)", "确定"}, // simplified Chinese reads zh_CN
        {"de_DE", true, "&Ja", "&Nein", "OK"},
        {"en_US", false, "&Yes", "&No", "OK"},
        {"en_GB", false, "&Yes", "&No", "OK"},
    };
    for (const auto& c : cases) {
        CQtTranslations translations;
        EXPECT_EQ(translations.Install(QString::fromLatin1(c.locale)), c.installed)
            << c.locale << " in " << CQtTranslations::Folder().toStdString()
            << " (scripts/install-deps.sh installs qt6-translations-l10n)";
        EXPECT_EQ(translations.IsInstalled(), c.installed) << c.locale;
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes)) << c.locale;
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QString::fromUtf8(c.no)) << c.locale;
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(c.ok)) << c.locale;
    }
    // Removed with its object: English again.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

} // namespace
