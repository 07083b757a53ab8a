/*
 * Clears the host's three pointer threshold values under the registry key when any of them is
 * non-zero, then asks the host pointer to switch acceleration off and to take the given speed.
 * Every failure is only logged.
 */
#include "CHostPointerSettings.h"

#include "CRegistry.h"
#include "IHostPointer.h"
#include "Logging.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
const QString kMouseSpeed = QStringLiteral("MouseSpeed");
const QString kThreshold2 = QStringLiteral("MouseThreshold2");
const QString kThreshold1 = QStringLiteral("MouseThreshold1");
} // namespace

CHostPointerSettings::CHostPointerSettings(CRegistry& registry, IHostPointer& pointer)
    : m_registry(registry), m_pointer(pointer) {}

// strtol stops at the first non-digit and gives 0 when there are no digits. Its long result is
// clamped into int range before the cast, so "99999999999" gives INT_MAX where long is 64 bits.
int CHostPointerSettings::ParseDecimal(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CHostPointerSettings::Apply(int pointerSpeed) {
    // The registry object is shared with its owner: address the pointer key
    // for these reads and writes only.
    const QString previousPath = m_registry.CurrentPath();
    m_registry.SetPath(kRegistryKey);
    // When all three values are already zero, nothing is written.
    const bool anySet = ParseDecimal(m_registry.ReadString(kMouseSpeed)) != 0 ||
                        ParseDecimal(m_registry.ReadString(kThreshold2)) != 0 ||
                        ParseDecimal(m_registry.ReadString(kThreshold1)) != 0;
    if (anySet) {
        const QString zero = QStringLiteral("0");
        bool written = true;
        for (const QString& name : {kMouseSpeed, kThreshold2, kThreshold1}) {
            // The write comes first in the expression, so one failed write does not skip the later
            // ones.
            written = m_registry.WriteString(name, zero) && written;
        }
        if (!written) {
            qCDebug(lcDevice) << "pointer threshold values could not be cleared";
        }
    }
    m_registry.SetPath(previousPath);

    if (!m_pointer.SetAccelerationOff()) {
        qCDebug(lcDevice) << "host pointer acceleration not changed";
    }
    if (!m_pointer.SetPointerSpeed(pointerSpeed)) {
        qCDebug(lcDevice) << "host pointer speed not changed to" << pointerSpeed;
    }
}
