/*
 * Resolves the program's folders, each returned with a trailing '/'. The program folder comes from
 * the test override or the executable's folder, and the asset folder is found by probing for a
 * skins subfolder. The per-user folder comes from environment variables with fallbacks, and the
 * runtime folder from XDG_RUNTIME_DIR or the temp folder.
 */
#include "CAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
// Empty means no override; only SetProgramFolderForTesting sets it, and an empty argument clears
// it.
QString g_programFolderOverride;

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}
} // namespace

QString CAppPaths::ProgramFolder() {
    if (!g_programFolderOverride.isEmpty()) {
        return g_programFolderOverride;
    }
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString CAppPaths::AssetFolderOf(const QString& programFolder) {
    const QString folder = WithSlash(programFolder);
    // A folder holding skins wins; otherwise the build-recorded relative path is tried. When
    // neither holds skins, the program folder is still returned.
    if (QDir(folder + QStringLiteral("skins")).exists()) {
        return folder;
    }
#ifdef GMOUSE_ASSET_RELPATH
    // Installed: <prefix>/lib/<arch>/gmouse/ -> <prefix>/share/gmouse/.
    const QString installed =
        WithSlash(QDir::cleanPath(folder + QStringLiteral(GMOUSE_ASSET_RELPATH)));
    if (QDir(installed + QStringLiteral("skins")).exists()) {
        return installed;
    }
#endif
    return folder;
}

QString CAppPaths::AssetFolder() {
    return AssetFolderOf(ProgramFolder());
}

QString CAppPaths::SkinFolder() {
    return AssetFolder() + QStringLiteral("skins/");
}

QString CAppPaths::UserDataFolder() {
    QString dir = qEnvironmentVariable("GMOUSE_DATA_DIR");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) {
            base = QDir::homePath() + QStringLiteral("/.local/share");
        }
        dir = base + QStringLiteral("/gmouse");
    }
    // Created on every call, so callers can write into it at once.
    QDir().mkpath(dir);
    return WithSlash(QDir(dir).absolutePath());
}

QString CAppPaths::RuntimeFolder() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or missing runtime folder falls back to the temp folder.
    if (dir.isEmpty() || !QDir(dir).exists()) {
        dir = QDir::tempPath();
    }
    return WithSlash(dir);
}

void CAppPaths::SetProgramFolderForTesting(const QString& folder) {
    g_programFolderOverride = folder.isEmpty() ? QString() : WithSlash(folder);
}
