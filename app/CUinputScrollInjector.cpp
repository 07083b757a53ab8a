/*
 * Sends horizontal wheel steps through a virtual pointer made on a uinput device. Open makes the
 * device once and keeps its descriptor, and Step calls it on demand before writing a notch, its
 * high-resolution value and a sync report. Failure texts go to m_reason, and m_permissionMissing
 * tells Step whether the device node itself could not be opened.
 */
#include "CUinputScrollInjector.h"

#include "Logging.h"

#include <linux/uinput.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
constexpr int kHiResPerNotch = 120;

// Writes one input event; true only when the whole struct was written.
bool Emit(int fd, unsigned short type, unsigned short code, int value) {
    input_event ev{};
    ev.type = type;
    ev.code = code;
    ev.value = value;
    return write(fd, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev);
}
} // namespace

CUinputScrollInjector::CUinputScrollInjector(QByteArray devicePath)
    : m_devicePath(std::move(devicePath)) {}

CUinputScrollInjector::~CUinputScrollInjector() {
    if (m_fd >= 0) {
        // Removes the virtual pointer before its descriptor is closed.
        ioctl(m_fd, UI_DEV_DESTROY);
        close(m_fd);
    }
}

bool CUinputScrollInjector::Open() {
    if (m_fd >= 0) {
        return true;
    }
    // Cleared on each attempt, so a refusal after the open succeeds reads as Failed rather than
    // NoPermission.
    m_permissionMissing = false;
    const int fd = open(m_devicePath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        m_permissionMissing = true;
        m_reason = error == ENOENT ? "the uinput device does not exist (module uinput not loaded)"
                                   : "no write access to the uinput device";
        qCDebug(lcApp) << m_devicePath << "cannot be opened:" << std::strerror(error);
        return false;
    }
    // A pointer with buttons and motion, so the input stack takes it as a
    // mouse; only the horizontal wheel is ever sent.
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_KEYBIT, BTN_LEFT) == 0 &&
              ioctl(fd, UI_SET_EVBIT, EV_REL) == 0 && ioctl(fd, UI_SET_RELBIT, REL_X) == 0 &&
              ioctl(fd, UI_SET_RELBIT, REL_Y) == 0 && ioctl(fd, UI_SET_RELBIT, REL_HWHEEL) == 0 &&
              ioctl(fd, UI_SET_RELBIT, REL_HWHEEL_HI_RES) == 0;
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = 0x1017;
    setup.id.product = 0x9011;
    std::strncpy(setup.name, "gmouse horizontal wheel", UINPUT_MAX_NAME_SIZE - 1);
    // The && chain stops at the first refused ioctl, so setup and creation run only if every
    // capability bit was set.
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) {
        qCDebug(lcApp) << "uinput device not created:" << std::strerror(errno);
        close(fd);
        m_reason = "the uinput device refused the virtual pointer";
        return false;
    }
    m_fd = fd;
    return true;
}

IScrollInjector::Result CUinputScrollInjector::Step(int direction) {
    if (!Open()) {
        return m_permissionMissing ? Result::NoPermission : Result::Failed;
    }
    // Any direction above zero steps right, and zero or below steps left. For example, -1 sends
    // REL_HWHEEL -1 and REL_HWHEEL_HI_RES -120, then SYN_REPORT closes the frame so both values
    // arrive as one step.
    const int notch = direction > 0 ? 1 : -1;
    const bool sent = Emit(m_fd, EV_REL, REL_HWHEEL, notch) &&
                      Emit(m_fd, EV_REL, REL_HWHEEL_HI_RES, notch * kHiResPerNotch) &&
                      Emit(m_fd, EV_SYN, SYN_REPORT, 0);
    if (!sent) {
        m_reason = "the uinput device did not take the wheel event";
        return Result::Failed;
    }
    return Result::Delivered;
}
