/*
 * Tests CRegistry, which keeps values under backslash-separated key paths in an INI file. Values
 * written through one object are read back by another on the same file, and writes fail with no
 * path set or with an unwritable file.
 */
#include "CRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RegistryTest, ValuesLiveUnderTheirKeyPath) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"registry.ini"_s);
    {
        CRegistry reg(file);
        reg.SetPath(
            u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Power"_s);
        ASSERT_TRUE(reg.CreateKey(u"AwayModeEnabled"_s));
        ASSERT_TRUE(reg.WriteInteger(u"AwayModeEnabled"_s, 1));
        reg.SetPath(u"HKEY_CURRENT_USER\\Control Panel\\Mouse"_s);
        ASSERT_TRUE(reg.WriteString(u"MouseSpeed"_s, u"0"_s));
    }
    // The writer is gone before this object opens the file. The read path ends in AwayModeEnabled,
    // the key CreateKey made, so the write after CreateKey landed under it.
    CRegistry reg(file);
    reg.SetPath(u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session "_s
                u"Manager\\Power\\AwayModeEnabled"_s);
    EXPECT_EQ(reg.ReadInteger(u"AwayModeEnabled"_s, -1), 1);
    reg.SetPath(u"HKEY_CURRENT_USER\\Control Panel\\Mouse"_s);
    EXPECT_EQ(reg.ReadString(u"MouseSpeed"_s, u"x"_s), u"0"_s);
    // A value under one path is not seen from another.
    EXPECT_EQ(reg.ReadInteger(u"AwayModeEnabled"_s, -1), -1);
}

TEST(RegistryTest, WritesWithoutPathOrToUnwritableFileFail) {
    CRegistry noPath(QStringLiteral("/tmp/unused-registry.ini"));
    EXPECT_FALSE(noPath.WriteInteger(u"x"_s, 1));
    CRegistry readOnly(QStringLiteral("/proc/gmouse-no/registry.ini"));
    readOnly.SetPath(u"K"_s);
    EXPECT_FALSE(readOnly.WriteInteger(u"x"_s, 1));
}
