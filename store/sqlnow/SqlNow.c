/* SQLite extension giving the statements their now(): the local date and
 * time as "YYYY-MM-DD HH:MM:SS". The SQLite ODBC driver loads it through the
 * data source's LoadExt= attribute. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <time.h>

static void NowFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    (void)argc;
    (void)argv;
    time_t now = time(NULL);
    struct tm local;
    char text[32];
    if (localtime_r(&now, &local) == NULL ||
        strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        sqlite3_result_error(context, "now(): no local time", -1);
        return;
    }
    sqlite3_result_text(context, text, -1, SQLITE_TRANSIENT);
}

__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** errorMessage,
                                                                  const sqlite3_api_routines* api) {
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_function(db, "now", 0, SQLITE_UTF8, NULL, NowFunction, NULL, NULL);
}
