#pragma once
// Applies a profile's pointer settings to the host: clears the three pointer
// threshold values kept in the registry, switches pointer acceleration off and
// sets the pointer speed. Failures are logged and otherwise ignored.
#include <QString>

class CRegistry;
class IHostPointer;

class CHostPointerSettings {
public:
    // The registry key that holds the pointer values.
    static inline const QString kRegistryKey = QStringLiteral("Control Panel\\Mouse");

    CHostPointerSettings(CRegistry& registry, IHostPointer& pointer);

    void Apply(int pointerSpeed);

    // Leading decimal integer of a registry string ("10", " 6 ", "-1"); 0 when
    // there is none.
    static int ParseDecimal(const QString& text);

private:
    CRegistry& m_registry;
    IHostPointer& m_pointer;
};
