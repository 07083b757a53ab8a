#include "CKeyTranslator.h"

#include "IKeyLayout.h"
#include "KeyCodeTable.h"

CKeyTranslator::CKeyTranslator(const IKeyLayout* layout) : m_layout(layout) {}

bool CKeyTranslator::Translate(int virtualKey, int& deviceCode) const {
    deviceCode = 0;
    const int row = KeyCodeTable::FindVirtualKey(virtualKey);
    if (row < 0) {
        return false;
    }
    deviceCode = KeyCodeTable::kRows[row].deviceCode;
    if (m_layout == nullptr || deviceCode < KeyCodeTable::kLayoutFirst ||
        deviceCode > KeyCodeTable::kLayoutLast) {
        return true;
    }
    // A layout without a key for this virtual key reports 0. Looking 0 up
    // would land on the first row without a scan code (Print Screen), so the
    // table's own code is kept instead.
    const int scan = m_layout->ScanCodeForVirtualKey(virtualKey);
    if (scan == 0) {
        return true;
    }
    const int physical = KeyCodeTable::FindScanCode(scan);
    if (physical >= 0) {
        deviceCode = KeyCodeTable::kRows[physical].deviceCode;
    }
    return true;
}

int CKeyTranslator::DeviceCode(int virtualKey) const {
    int code = 0;
    Translate(virtualKey, code);
    return code;
}
