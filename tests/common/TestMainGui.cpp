// GoogleTest entry point for widget tests (run with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A private per-user folder for the whole test process: nothing the
    // program writes may reach the user's real files.
    QTemporaryDir userFolder;
    qputenv("GMOUSE_DATA_DIR", userFolder.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
