// libFuzzer entry point of one fuzz target: GMOUSE_FUZZ_ENTRY names the
// FuzzEntries function; GMOUSE_FUZZ_GUI is set for targets that build widgets.
#include "FuzzEntries.h"

#include <QLoggingCategory>
#include <QtGlobal>

#ifdef GMOUSE_FUZZ_GUI
#include <QApplication>
using FuzzApplication = QApplication;
#else
#include <QCoreApplication>
using FuzzApplication = QCoreApplication;
#endif

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Refused inputs are logged as warnings by the program; millions of them
    // would only slow the run down.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    static FuzzApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzEntries::GMOUSE_FUZZ_ENTRY(data, size);
}
