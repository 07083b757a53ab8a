#pragma once
// Horizontal wheel steps where no X server is there to take them (Wayland):
// a virtual pointer made through /dev/uinput sends REL_HWHEEL (one notch)
// and REL_HWHEEL_HI_RES (120 units), which the compositor passes to the
// window under the pointer. The device is made by Open() (or at the first
// step) and kept: made ahead, the compositor knows it before the first tilt.
#include "IScrollInjector.h"

#include <QByteArray>

class CUinputScrollInjector : public IScrollInjector {
public:
    explicit CUinputScrollInjector(QByteArray devicePath = QByteArrayLiteral("/dev/uinput"));
    ~CUinputScrollInjector() override;
    CUinputScrollInjector(const CUinputScrollInjector&) = delete;
    CUinputScrollInjector& operator=(const CUinputScrollInjector&) = delete;

    // Makes the virtual pointer now; false (with Reason()) when it cannot be
    // made. A later step tries again.
    bool Open();

    Result Step(int direction) override;
    const char* Reason() const override { return m_reason; }

private:
    QByteArray m_devicePath;
    int m_fd = -1;
    bool m_permissionMissing = false;
    const char* m_reason = "";
};
