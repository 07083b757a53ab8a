// ODBC setup library for the SQLite driver: the driver itself has no
// ConfigDSN on Linux, so SQLConfigDataSource() would fail with "General
// installer error". This library is named as Setup= of our driver entry in
// odbcinst.ini; the driver manager loads it and calls ConfigDSN, which writes
// the data source and its attributes to the user's odbc.ini.
#include <odbcinst.h>
#include <sql.h>

#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr BOOL kTrue = 1;
constexpr BOOL kFalse = 0;

// Attributes arrive as "key=value\0key=value\0\0".
const char* FindAttribute(const char* attributes, const char* key) {
    const size_t keyLength = std::strlen(key);
    for (const char* p = attributes; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
        if (strncasecmp(p, key, keyLength) == 0 && p[keyLength] == '=') {
            return p + keyLength + 1;
        }
    }
    return nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL INSTAPI ConfigDSN(HWND, WORD request,
                                                                         LPCSTR driver,
                                                                         LPCSTR attributes) {
    const char* dsn = FindAttribute(attributes, "DSN");
    if (dsn == nullptr || *dsn == '\0') {
        return kFalse;
    }
    switch (request) {
    case ODBC_REMOVE_DSN:
        return SQLRemoveDSNFromIni(dsn);
    case ODBC_ADD_DSN:
    case ODBC_CONFIG_DSN:
        break;
    default:
        return kFalse;
    }
    if (driver == nullptr || !SQLWriteDSNToIni(dsn, driver)) {
        return kFalse;
    }
    for (const char* p = attributes; *p != '\0'; p += std::strlen(p) + 1) {
        const char* eq = std::strchr(p, '=');
        if (eq == nullptr || eq == p) {
            continue;
        }
        const std::string key(p, static_cast<size_t>(eq - p));
        if (strcasecmp(key.c_str(), "DSN") == 0 || strcasecmp(key.c_str(), "Driver") == 0) {
            continue;
        }
        if (!SQLWritePrivateProfileString(dsn, key.c_str(), eq + 1, "odbc.ini")) {
            return kFalse;
        }
    }
    return kTrue;
}
