// gmouse-icongen: draws the program's icon into an icon theme tree.
//   gmouse-icongen --name NAME --out <folder> [--app-icon <png>]
// writes <folder>/hicolor/scalable/apps/NAME.svg and
// <folder>/hicolor/<n>x<n>/apps/NAME.png for the usual sizes; --app-icon also
// writes the 64-pixel icon the program shows in its window and tray.
#include "CAppIconArtist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kAppIconSize = 64;

bool WritePng(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}
} // namespace

int main(int argc, char** argv) {
    // Drawing only: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString name;
    QString out;
    QString appIcon;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--name")) {
            name = args[i + 1];
        } else if (args[i] == QLatin1String("--out")) {
            out = args[i + 1];
        } else if (args[i] == QLatin1String("--app-icon")) {
            appIcon = args[i + 1];
        }
    }
    if (name.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: gmouse-icongen --name NAME --out folder [--app-icon png]\n");
        return 2;
    }
    const CAppIconArtist artist;
    const QString scalable = out + QStringLiteral("/hicolor/scalable/apps/");
    QDir().mkpath(scalable);
    QFile svg(scalable + name + QStringLiteral(".svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(artist.Svg()) < 0 ||
        !svg.flush()) {
        std::fprintf(stderr, "gmouse-icongen: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    for (const int size : kSizes) {
        const QString path =
            out + QStringLiteral("/hicolor/%1x%1/apps/").arg(size) + name + QStringLiteral(".png");
        if (!WritePng(artist.Render(size), path)) {
            std::fprintf(stderr, "gmouse-icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    if (!appIcon.isEmpty() && !WritePng(artist.Render(kAppIconSize), appIcon)) {
        std::fprintf(stderr, "gmouse-icongen: cannot write %s\n", qPrintable(appIcon));
        return 1;
    }
    return 0;
}
