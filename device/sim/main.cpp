// gmouse-sim: a virtual mouse for gmouse.
//
//   gmouse-sim serve [--socket PATH] [--plugged|--unplugged]
//   gmouse-sim [--socket PATH] plug | unplug | dpi N | next | prev | cycle |
//              launch K | tilt left|right | notify 0xVVVVVVVV | dump | reset | quit
#include "CSimControl.h"
#include "CSimServer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {
// Prints the synopsis to stderr and returns 2, the exit code for a usage error.
int Usage() {
    std::fputs("usage: gmouse-sim serve [--socket PATH] [--plugged|--unplugged]\n"
               "       gmouse-sim [--socket PATH] plug | unplug | dpi N | next | prev | cycle |\n"
               "                  launch K | tilt left|right | notify 0xVVVVVVVV | dump | reset |\n"
               "                  quit\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Options may appear anywhere: --socket consumes the next argument, and the last of --plugged
    // and --unplugged wins. Every other word goes into rest in order.
    QStringList args = app.arguments().mid(1);
    QString socketPath = CSimControl::DefaultSocketPath();
    bool plugged = true;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--socket")) {
            if (i + 1 >= args.size()) {
                return Usage();
            }
            socketPath = args[++i];
        } else if (arg == QLatin1String("--plugged")) {
            plugged = true;
        } else if (arg == QLatin1String("--unplugged")) {
            plugged = false;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Help is a normal exit, so it returns 0 rather than Usage's 2.
            Usage();
            return 0;
        } else {
            rest << arg;
        }
    }
    if (rest.isEmpty()) {
        return Usage();
    }

    // serve must be the only word left. The plug flags matter only here, as the server's starting
    // state.
    if (rest.first() == QLatin1String("serve")) {
        if (rest.size() != 1) {
            return Usage();
        }
        CSimServer server(plugged);
        QString error;
        if (!server.Listen(socketPath, &error)) {
            std::fprintf(stderr, "gmouse-sim: %s\n", qUtf8Printable(error));
            return 1;
        }
        // Queued, so the quit request is handled by the event loop after the server's own handler
        // has returned.
        QObject::connect(&server, &CSimServer::QuitRequested, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        std::printf("gmouse-sim: listening on %s (%s)\n", qUtf8Printable(socketPath),
                    plugged ? "plugged" : "unplugged");
        std::fflush(stdout);
        return app.exec();
    }

    // Any other word is sent as a command to a sim that is already running.
    CSimControl control(socketPath);
    QString reply;
    QString error;
    if (!control.Run(rest, &reply, &error)) {
        std::fprintf(stderr, "gmouse-sim: %s\n", qUtf8Printable(error));
        return 1;
    }
    // On success only dump prints anything; its JSON reply is reindented for reading.
    if (rest.first() == QLatin1String("dump")) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8());
        std::fputs(doc.toJson(QJsonDocument::Indented).constData(), stdout);
    }
    return 0;
}
