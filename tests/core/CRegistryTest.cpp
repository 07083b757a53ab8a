#include "CRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RegistryTest, ValuesLiveUnderTheirKeyPath) {
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.ini");
    {
        CRegistry reg(file);
        reg.SetPath(
            "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Power");
        ASSERT_TRUE(reg.CreateKey("AwayModeEnabled"));
        ASSERT_TRUE(reg.WriteInteger("AwayModeEnabled", 1));
        reg.SetPath("HKEY_CURRENT_USER\\Control Panel\\Mouse");
        ASSERT_TRUE(reg.WriteString("MouseSpeed", "0"));
    }
    CRegistry reg(file);
    reg.SetPath("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session "
                "Manager\\Power\\AwayModeEnabled");
    EXPECT_EQ(reg.ReadInteger("AwayModeEnabled", -1), 1);
    reg.SetPath("HKEY_CURRENT_USER\\Control Panel\\Mouse");
    EXPECT_EQ(reg.ReadString("MouseSpeed", "x"), "0");
    EXPECT_EQ(reg.ReadInteger("AwayModeEnabled", -1), -1);
}

TEST(RegistryTest, WritesWithoutPathOrToUnwritableFileFail) {
    CRegistry noPath(QStringLiteral("/tmp/unused-registry.ini"));
    EXPECT_FALSE(noPath.WriteInteger("x", 1));
    CRegistry readOnly(QStringLiteral("/proc/gmouse-no/registry.ini"));
    readOnly.SetPath("K");
    EXPECT_FALSE(readOnly.WriteInteger("x", 1));
}
