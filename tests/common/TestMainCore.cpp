// GoogleTest entry point for tests that need a Qt event loop but no GUI.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A private per-user folder for the whole test process: nothing the
    // program writes may reach the user's real files.
    QTemporaryDir userFolder;
    qputenv("GMOUSE_DATA_DIR", userFolder.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
