// End to end: the first profile of a real database (real ODBC stack) is
// uploaded through the real HID driver library to a running gmouse-sim,
// whose decoded state must equal the device image the upload built.
#include "CDeviceImage.h"
#include "CFakeHostPointer.h"
#include "CHidLibrary.h"
#include "CHidWindowBridge.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CMessageTarget.h"
#include "CProfileSource.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CSql.h"
#include "CTestDatabase.h"
#include "CThreadSleeper.h"
#include "CXkbKeyLayout.h"
#include "DeviceCommands.h"
#include "MacroWord.h"
#include "Messages.h"
#include "SimHarness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

QString Hex(const Payload128& payload) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(payload.data()), payload.size()).toHex());
}

// Stands in for the main window: counts connection messages.
class ConnectionWatcher : public QObject, public CMessageTarget {
public:
    bool event(QEvent* e) override { return DispatchEvent(e) || QObject::event(e); }
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr) override {
        if (message == gm::MSG_DEVICE_CONNECTION && wParam == 1) {
            ++connected;
        }
        return 0;
    }
    int connected = 0;
};

class UploadToSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.Open()) << "database did not open";
        ASSERT_TRUE(m_sim.Start()) << qPrintable(m_sim.ErrorString());
        qputenv("GMOUSE_SIM_SOCKET", m_sim.SocketPath().toLocal8Bit());
        ASSERT_TRUE(m_library.Bind(QStringLiteral(GMOUSE_BIN_DIR "libhiddriver.so")));
        m_library.OpenDevice(m_bridge.Window());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.connected > 0; }, 10000));
        m_layout = CXkbKeyLayout::FromNames("us");
        ASSERT_NE(m_layout, nullptr);
        m_keys = std::make_unique<CKeyTranslator>(m_layout.get());
        m_registry = std::make_unique<CRegistry>(m_db.dir.filePath(u"registry.ini"_s));
        m_pointerSettings = std::make_unique<CHostPointerSettings>(*m_registry, m_pointer);
        m_uploader = std::make_unique<CProfileUploader>(m_source, m_library, m_sleeper, *m_keys,
                                                        *m_pointerSettings);
        const std::vector<int> ids = m_source.ListProfileIds();
        ASSERT_FALSE(ids.empty());
        m_firstPid = ids.front();
    }
    void TearDown() override {
        m_library.Unbind();
        qunsetenv("GMOUSE_SIM_SOCKET");
    }

    // Uploads the first profile and checks that the mouse holds exactly what
    // the device image says, and the image exactly what the database holds.
    void UploadAndCompare(int expectedMacroBlocks) {
        ASSERT_TRUE(m_uploader->Upload(0));
        const CDeviceImage& image = m_uploader->Image();

        // The image holds the stored rows.
        const std::vector<ButtonAssignment> stored = m_source.LoadButtons(m_firstPid);
        ASSERT_EQ(stored.size(), 9u);
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(image.ProfileAt(0).buttons[i], stored[i]) << "button " << i + 1;
        }
        const std::optional<PerformanceRow> performance = m_source.LoadPerformance(m_firstPid);
        ASSERT_TRUE(performance.has_value());
        EXPECT_EQ(image.ProfileAt(0).performance, *performance);

        // The mouse holds the image.
        const QJsonObject dump = m_sim.Dump();
        ASSERT_FALSE(dump.isEmpty());
        EXPECT_EQ(dump.value(u"errors"_s).toInt(), 0);
        EXPECT_EQ(dump.value(u"uploads"_s).toInt(), 1);
        EXPECT_EQ(dump.value(u"activeProfile"_s).toInt(), 1);
        const QJsonObject profile = dump.value(u"profiles"_s).toArray().at(0).toObject();
        EXPECT_EQ(profile.value(u"interval"_s).toInt(),
                  DeviceCommands::ReportInterval(performance->iRat));
        EXPECT_EQ(profile.value(u"dpiLevel"_s).toInt(), performance->iDPI);
        EXPECT_EQ(profile.value(u"config"_s).toString(), Hex(image.BuildConfigBlock(0)));
        EXPECT_EQ(profile.value(u"buttonMap"_s).toString(), Hex(image.ButtonMap()));
        for (int other = 1; other < 5; ++other) {
            EXPECT_TRUE(dump.value(u"profiles"_s)
                            .toArray()
                            .at(other)
                            .toObject()
                            .value(u"config"_s)
                            .isNull());
        }

        const QJsonObject macros = dump.value(u"macros"_s).toObject();
        std::set<QString> expectedSlots;
        for (int index = 0; index < CDeviceImage::kMacroBlocks; ++index) {
            if (image.IsMacroBlockSet(index)) {
                const QString slot = QString::number(index + 1);
                expectedSlots.insert(slot);
                EXPECT_EQ(macros.value(slot).toString(), Hex(image.MacroBlock(index)))
                    << "macro slot " << slot.toStdString();
            }
        }
        EXPECT_EQ(static_cast<int>(expectedSlots.size()), expectedMacroBlocks);
        const QStringList keys = macros.keys();
        EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()), expectedSlots);
        // Six commands, one per macro block, and two reports for each of the
        // 2 + n blocks.
        EXPECT_EQ(dump.value(u"reports"_s).toInt(),
                  6 + expectedMacroBlocks + 2 * (2 + expectedMacroBlocks));
    }

    CTestDatabase m_db;
    CProfileSource m_source{m_db.db};
    SimHarness m_sim;
    ConnectionWatcher m_window;
    CHidWindowBridge m_bridge{&m_window};
    CHidLibrary m_library;
    CThreadSleeper m_sleeper;
    CFakeHostPointer m_pointer;
    std::unique_ptr<CXkbKeyLayout> m_layout;
    std::unique_ptr<CKeyTranslator> m_keys;
    std::unique_ptr<CRegistry> m_registry;
    std::unique_ptr<CHostPointerSettings> m_pointerSettings;
    std::unique_ptr<CProfileUploader> m_uploader;
    int m_firstPid = 0;
};

// The first profile exactly as the new database holds it.
TEST_F(UploadToSimTest, MouseHoldsTheFirstProfileAsStored) {
    UploadAndCompare(0);
    // Independent of the image: the factory left click sits in slot 0 and
    // the level count in byte 70 of the configuration block.
    const QJsonObject profile = m_sim.Dump().value(u"profiles"_s).toArray().at(0).toObject();
    EXPECT_TRUE(profile.value(u"buttonMap"_s).toString().startsWith(QStringLiteral("0100f000")));
    const std::optional<PerformanceRow> row = m_source.LoadPerformance(m_firstPid);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(profile.value(u"config"_s).toString().mid(140, 2),
              QStringLiteral("%1").arg(row->i5Cnt & 0xFF, 2, 16, QLatin1Char('0')));
    EXPECT_EQ(m_pointer.calls,
              (std::vector<std::string>{"acceleration off", "speed " + std::to_string(row->iAcc)}));
}

// With a stored user macro on button 5 and a built-in shortcut on button 8,
// both macro blocks reach the mouse in their slots.
TEST_F(UploadToSimTest, MouseHoldsTheMacroBlocksOfTheProfile) {
    ASSERT_TRUE(m_db.Exec("insert into imacro(UserID,macroname,Action,MacroLen,DataTime) "
                          "values(1,'Macro 001',2,3,now())"));
    const int macroId = m_db.Scalar("select max(ID) from imacro").toInt();
    ASSERT_GT(macroId, 0);
    const uint32_t words[] = {MacroWord::MakeEvent(MacroEventType::KeyDown, 0x41, 0),
                              MacroWord::MakeDelay(30),
                              MacroWord::MakeEvent(MacroEventType::KeyUp, 0x41, 1)};
    for (uint32_t word : words) {
        ASSERT_TRUE(m_db.Exec(CSql::Format("insert into imacros(parentID,macroInfo,datatime) "
                                           "values(%d,%d,now())",
                                           macroId, static_cast<int>(word))
                                  .constData()));
    }
    ASSERT_TRUE(m_db.Exec(CSql::Format("update iprofs_button set iButton=4,byFun=16,byVKey=%d,"
                                       "byID=%d,iMode=1,iCount=3 where pID=%d and keyID=5",
                                       macroId, macroId, m_firstPid)
                              .constData()));
    ASSERT_TRUE(m_db.Exec(CSql::Format("update iprofs_button set iButton=8,iClick=7,byFun=54 "
                                       "where pID=%d and keyID=8",
                                       m_firstPid)
                              .constData()));
    UploadAndCompare(2);
    // Button 5 sits in map slot 6 (macro slot 7), button 8 in slot 4 (macro
    // slot 5).
    const QJsonObject macros = m_sim.Dump().value(u"macros"_s).toObject();
    EXPECT_EQ(macros.value(u"7"_s).toString().left(12), QStringLiteral("000303048104"));
    EXPECT_EQ(macros.value(u"5"_s).toString().left(20), QStringLiteral("000101e00106810681e0"));
}

// The whole stored profile or nothing: a missing button row, a row that does
// not fetch cleanly (a key name longer than its column's buffer) or a
// missing performance row sends nothing to the mouse and fails the upload,
// even after an earlier upload left complete records in the image.
TEST_F(UploadToSimTest, IncompleteStoredProfileSendsNothing) {
    ASSERT_TRUE(m_uploader->Upload(0));
    const int before = m_sim.Dump().value(QStringLiteral("reports")).toInt();
    ASSERT_GT(before, 0);
    struct Case {
        const char* name;
        const char* change;
    };
    const Case cases[] = {
        {"button row of key 5 missing", "delete from iprofs_button where pID=%d and keyID=5"},
        {"key name of key 3 too long for its buffer",
         "update iprofs_button set keyName='"
         "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk' where pID=%d and keyID=3"},
        {"performance row missing", "delete from iprofs_dpi where pID=%d"},
    };
    for (const Case& c : cases) {
        // Each case starts from the complete profile.
        ASSERT_TRUE(m_db.Exec("drop table if exists saved_button"));
        ASSERT_TRUE(m_db.Exec("drop table if exists saved_dpi"));
        ASSERT_TRUE(m_db.Exec("create table saved_button as select * from iprofs_button"));
        ASSERT_TRUE(m_db.Exec("create table saved_dpi as select * from iprofs_dpi"));
        ASSERT_TRUE(m_db.Exec(CSql::Format(c.change, m_firstPid).constData())) << c.name;
        EXPECT_FALSE(m_uploader->Upload(0)) << c.name;
        EXPECT_EQ(m_sim.Dump().value(QStringLiteral("reports")).toInt(), before) << c.name;
        ASSERT_TRUE(m_db.Exec("delete from iprofs_button"));
        ASSERT_TRUE(m_db.Exec("insert into iprofs_button select * from saved_button"));
        ASSERT_TRUE(m_db.Exec("delete from iprofs_dpi"));
        ASSERT_TRUE(m_db.Exec("insert into iprofs_dpi select * from saved_dpi"));
    }
    EXPECT_TRUE(m_uploader->Upload(0)) << "the restored profile is sent again";
}

} // namespace
