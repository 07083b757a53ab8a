// gmouse-skingen: draws the skin images of the program from the skin files
// and the theme, into the program's skin folder.
//   gmouse-skingen --theme theme.ini --out <skin folder> skin_a.ini skin_b.ini ...
// Each skin file is also copied into the output folder.
#include "CSkinArtist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString theme;
    QString out;
    QStringList inis;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--theme") && i + 1 < args.size()) {
            theme = args[++i];
        } else if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else {
            inis << args[i];
        }
    }
    if (out.isEmpty() || inis.isEmpty()) {
        std::fprintf(stderr, "usage: gmouse-skingen --theme theme.ini --out folder skin.ini...\n");
        return 2;
    }
    QDir().mkpath(out);
    CSkinArtist artist(theme);
    QString error;
    if (!artist.DrawSharedImages(out, &error)) {
        std::fprintf(stderr, "gmouse-skingen: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& ini : inis) {
        if (!artist.DrawSkin(ini, out, &error)) {
            std::fprintf(stderr, "gmouse-skingen: %s\n", qPrintable(error));
            return 1;
        }
        const QString target = QDir(out).filePath(QFileInfo(ini).fileName());
        QFile::remove(target);
        if (!QFile::copy(ini, target)) {
            std::fprintf(stderr, "gmouse-skingen: cannot copy %s\n", qPrintable(ini));
            return 1;
        }
    }
    return 0;
}
