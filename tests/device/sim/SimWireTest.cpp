// gmouse-sim at its socket and its command line: whatever a client sends,
// the sim answers, counts what was wrong and keeps running.
#include "SimHarness.h"

#include <QJsonArray>
#include <QLocalSocket>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// A raw client of the sim's socket.
class RawClient {
public:
    // Connects asynchronously; Connected waits up to 5 s for it.
    explicit RawClient(const QString& path) { m_socket.connectToServer(path); }
    bool Connected() { return m_socket.waitForConnected(5000); }
    // Sends one line and waits for a whole answer line, up to 5 s per wait, and returns "<no
    // answer>" on timeout. The answer is trimmed of its newline.
    QByteArray Exchange(const QByteArray& line) {
        m_socket.write(line + '\n');
        m_socket.flush();
        while (!m_socket.canReadLine()) {
            if (!m_socket.waitForReadyRead(5000)) {
                return "<no answer>";
            }
        }
        return m_socket.readLine().trimmed();
    }

private:
    QLocalSocket m_socket;
};
} // namespace

TEST(SimWireTest, MalformedDriverLinesAreCountedAndAnswered) {
    SimHarness sim;
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
    RawClient driver(sim.SocketPath());
    ASSERT_TRUE(driver.Connected());
    // The handshake must come first; the sim answers with its own ids.
    EXPECT_EQ(driver.Exchange("HELLO DRIVER 1017 9011"), "WELCOME 1017 9011 1");

    struct Case {
        QByteArray line;
        QByteArray answer; // "" = none
        const char* error;
    };
    // A report with a sequence number is acknowledged even when it is wrong, and the fault is only
    // logged. For example case 2 differs from case 1 only in its checksum, f4 against f3.
    const Case cases[] = {
        {"F 1 03010800000000f3", "A 1 ok", ""},
        {"F 2 03010800000000f4", "A 2 ok", "bad checksum"},
        {"F 3 030108000000f2", "A 3 ok", "wrong length"},
        {"O 4 " + QByteArray(128, '0'), "A 4 ok", "data without command"},
        {"F 5 0501000000000000f9", "A 5 ok", "wrong length"},
        {"F 6 05010000000000f9", "A 6 ok", "unknown command"},
        {"F 7 zz010800000000f3", "A 7 ok", "malformed hex"},
        {"F 8 0301080", "A 8 ok", "malformed hex"},
        {"X 9 00", "", "malformed line"},
        {"F notanumber 03010800000000f3", "", "malformed line"},
    };
    int errors = 0;
    for (const Case& c : cases) {
        if (c.answer.isEmpty()) {
            // No sequence number to answer: the next well-formed report's
            // answer shows the sim read past it.
            EXPECT_EQ(driver.Exchange(c.line + "\nF 100 02010000000000fc"), "A 100 ok")
                << c.line.constData();
        } else {
            EXPECT_EQ(driver.Exchange(c.line), c.answer) << c.line.constData();
        }
        // Counts the cases expected to be logged as errors, for the total checked at the end.
        errors += QByteArray(c.error).isEmpty() ? 0 : 1;
        const QJsonArray log = sim.Dump().value(u"log"_s).toArray();
        // When a good report was sent after the bad line, the bad line's entry is the second to
        // last in the log.
        const qsizetype index = log.size() - (c.answer.isEmpty() ? 2 : 1);
        EXPECT_EQ(log.at(index).toObject().value(u"error"_s).toString().toStdString(), c.error)
            << c.line.constData();
    }
    EXPECT_EQ(sim.Dump().value(u"errors"_s).toInt(), errors);
    EXPECT_TRUE(sim.IsRunning());
}

TEST(SimWireTest, OtherIdsAndStrangersAreNotTheMouse) {
    SimHarness sim;
    ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());

    RawClient stranger(sim.SocketPath());
    ASSERT_TRUE(stranger.Connected());
    EXPECT_EQ(stranger.Exchange("GET / HTTP/1.0"), "ERR expected HELLO");

    RawClient other(sim.SocketPath());
    ASSERT_TRUE(other.Connected());
    // Other ids still get a WELCOME with the sim's own ids.
    EXPECT_EQ(other.Exchange("HELLO DRIVER 046d c077"), "WELCOME 1017 9011 1");
    ASSERT_TRUE(sim.Command({u"plug"_s}));
    EXPECT_EQ(sim.Dump().value(u"drivers"_s).toInt(), 0) << "a driver for other ids is not counted";
    EXPECT_TRUE(sim.IsRunning());
}

TEST(SimWireTest, CommandLineRejectsBadCommands) {
    SimHarness sim;
    // Nothing listening yet.
    EXPECT_FALSE(sim.Command({u"dump"_s}));
    EXPECT_TRUE(sim.ErrorString().contains(u"no gmouse-sim is listening"_s));

    ASSERT_TRUE(sim.Start(false)) << qPrintable(sim.ErrorString());
    struct Case {
        QStringList args;
        bool ok;
    };
    // The first case is refused because the sim was started unplugged; after plug the same command
    // succeeds. Out-of-range, non-numeric and extra arguments and unknown commands are refused.
    const Case cases[] = {
        {{u"dpi"_s, u"2"_s}, false}, // unplugged: nothing is sent
        {{u"plug"_s}, true},
        {{u"dpi"_s, u"2"_s}, true},
        {{u"dpi"_s, u"x"_s}, false},
        {{u"dpi"_s, u"255"_s}, false},
        {{u"launch"_s, u"16"_s}, true},
        {{u"launch"_s, u"-1"_s}, false},
        {{u"tilt"_s, u"up"_s}, false},
        {{u"notify"_s, u"0x07020003"_s}, true},
        {{u"notify"_s, u"0x107020003"_s}, false},
        {{u"notify"_s, u"xyz"_s}, false},
        {{u"jump"_s}, false},
        {{u"next"_s, u"extra"_s}, false},
        {{u"reset"_s}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim.Command(c.args), c.ok) << qPrintable(c.args.join(u' '));
    }
    const QJsonObject dump = sim.Dump();
    EXPECT_TRUE(dump.value(u"plugged"_s).toBool());
    // Refused commands do not add to the report error count.
    EXPECT_EQ(dump.value(u"errors"_s).toInt(), 0) << "commands are not reports";
}
