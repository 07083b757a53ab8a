// The test X server stays the same server while clients come and go: tests
// connect, disconnect and connect again (a helper process, then the code
// under test), and must never meet a server in the middle of a reset.
#include "CXvfbServer.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDeleter>;

Connection Connect(const QString& display) {
    Connection c(xcb_connect(display.toLocal8Bit().constData(), nullptr));
    if (xcb_connection_has_error(c.get()) != 0) {
        return nullptr;
    }
    return c;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The property's text on the root window; empty when it is not there.
QByteArray ReadMark(xcb_connection_t* c) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, Root(c), Atom(c, "GMOUSE_TEST_MARK"), XCB_ATOM_STRING, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

TEST(XvfbServerTest, ClientsComingAndGoingNeverMeetAReset) {
    CXvfbServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
    ASSERT_FALSE(server.Display().isEmpty());

    // The first client leaves a mark on the root window and goes.
    {
        Connection first = Connect(server.Display());
        ASSERT_TRUE(first) << "the server must accept connections once Start() returns";
        const QByteArray mark("still the same server");
        xcb_change_property(first.get(), XCB_PROP_MODE_REPLACE, Root(first.get()),
                            Atom(first.get(), "GMOUSE_TEST_MARK"), XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(mark.size()), mark.constData());
        ASSERT_EQ(ReadMark(first.get()), mark) << "a round trip after the change";
    }
    // Every later client, each the only one, connects and finds the mark: a
    // server that reset after a last client would have dropped it (or refused
    // the connection while resetting).
    for (int i = 0; i < 30; ++i) {
        Connection next = Connect(server.Display());
        ASSERT_TRUE(next) << "connection " << i << " refused";
        ASSERT_EQ(ReadMark(next.get()), QByteArray("still the same server")) << "connection " << i;
    }
}

// Servers started side by side get their own displays.
TEST(XvfbServerTest, ParallelServersPickDifferentDisplays) {
    CXvfbServer a;
    CXvfbServer b;
    ASSERT_TRUE(a.Start()) << a.ErrorString().toStdString();
    ASSERT_TRUE(b.Start()) << b.ErrorString().toStdString();
    EXPECT_NE(a.Display(), b.Display());
    EXPECT_TRUE(Connect(a.Display()));
    EXPECT_TRUE(Connect(b.Display()));
}

} // namespace
