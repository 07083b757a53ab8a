// Test helper: takes the single-instance lock for the given folders, says
// "locked" and waits to be killed.
#include "CSingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    CSingleInstance instance(QStringLiteral("Vorak Game Mouse Driver Normal_configure"),
                             QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!instance.TryBecomeFirst()) {
        std::puts("busy");
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    return app.exec();
}
