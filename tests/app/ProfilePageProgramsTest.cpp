// The profile page's own copy, rename, export and import keep the programs a
// profile follows.
#include "AppTestFixture.h"
#include "CMessageEvent.h"
#include "COwnerListBox.h"
#include "Messages.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TEST_F(AppFixture, ThePageKeepsAProfilesPrograms) {
    CProfilePage page(&lang, Services());
    const int first = page.CurrentProfileId();
    ASSERT_TRUE(store.SetProfileMatch(first, u"firefox\nsteam_app_*"_s));

    page.StartRename();
    page.NameEdit()->setText(u"Browser"_s);
    page.EndRename();
    ASSERT_EQ(page.CurrentName(), u"Browser"_s);
    EXPECT_EQ(store.LoadProfileMatch(first), u"firefox\nsteam_app_*"_s) << "rename";

    page.CopyProfile();
    ASSERT_EQ(page.ProfileCount(), 2);
    // The list line's value keeps the profile id above the low eight bits, so shifting by eight
    // gives the copy's id.
    const int copy = static_cast<int>(page.List()->LineValue(1) >> 8);
    EXPECT_EQ(store.LoadProfileMatch(copy), u"firefox\nsteam_app_*"_s) << "copy";

    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    dialogs.savePath = files.filePath(u"browser.gmps"_s);
    gm::SendMessage(&page, gm::WM_COMMAND, CProfilePage::CmdExport, 0);
    // The copy's patterns are changed after the export. Importing the file over the copy, selected
    // at position 1, must bring the exported patterns back.
    ASSERT_TRUE(store.SetProfileMatch(copy, u"kate"_s));
    page.ChooseFromList(1);
    dialogs.openPath = dialogs.savePath;
    gm::SendMessage(&page, gm::WM_COMMAND, CProfilePage::CmdImport, 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(store.LoadProfileMatch(copy), u"firefox\nsteam_app_*"_s) << "export and import";
}

} // namespace
