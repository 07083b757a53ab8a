// Test helper: takes the single-instance lock for the given folders, says
// "locked" and keeps it until killed or until a line arrives on its input.
// With "--silent" it holds the lock without listening on the socket, as
// gmouse-ctl does while it works on its own.
#include "CSingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    const bool silent = argc > 3 && std::strcmp(argv[3], "--silent") == 0;
    CSingleInstance instance(QStringLiteral("Vorak Game Mouse Driver Normal_configure"),
                             QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (instance.TryClaim(!silent) != CSingleInstance::Claim::First) {
        std::puts("busy");
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        instance.Release();
        app.quit();
    });
    return app.exec();
}
