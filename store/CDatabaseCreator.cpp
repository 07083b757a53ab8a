/*
 * Builds the profile database at a temporary path and moves it into place only when it is
 * complete. CreateIfMissing clears any leftover ".new" file and its companions, calls Build,
 * renames the result and applies the umask mode. Build connects its own CDatabase through a
 * connection string, runs every readable *.sql file of the settings' folder in name order inside
 * one CTransaction, adds the first profile through CProfileStore and commits. SplitStatements cuts
 * each script into single statements for Execute.
 */
#include "CDatabaseCreator.h"

#include "CDatabase.h"
#include "CDatabaseFiles.h"
#include "COdbcConfig.h"
#include "CProfileStore.h"
#include "CTransaction.h"
#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CDatabaseCreator::CDatabaseCreator(CStoreSettings settings) : m_settings(std::move(settings)) {}

// A one-pass scanner whose only state is the quote it is inside. Inside quotes every character is
// copied until the same quote closes, so a doubled quote in 'it''s' closes and reopens and the
// text survives whole. Outside quotes, "--" skips to the line end and leaves a newline so the
// words around it stay apart, and ';' ends a statement. Example: "a;;b -- c" gives a and b.
QList<QByteArray> CDatabaseCreator::SplitStatements(const QByteArray& script) {
    QList<QByteArray> out;
    QByteArray current;
    char quote = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const char c = script.at(i);
        if (quote != 0) {
            current += c;
            if (c == quote) {
                quote = 0; // a doubled quote simply reopens on the next char
            }
            continue;
        }
        if (c == '-' && i + 1 < script.size() && script.at(i + 1) == '-') {
            while (i < script.size() && script.at(i) != '\n') {
                ++i;
            }
            current += '\n';
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            current += c;
            continue;
        }
        if (c == ';') {
            const QByteArray statement = current.trimmed();
            if (!statement.isEmpty()) {
                out.append(statement);
            }
            current.clear();
            continue;
        }
        current += c;
    }
    const QByteArray tail = current.trimmed();
    if (!tail.isEmpty()) {
        out.append(tail);
    }
    return out;
}

// Any existing entry at the path counts as done; its contents are not checked.
bool CDatabaseCreator::CreateIfMissing() const {
    const QString path = m_settings.DatabasePath();
    if (QFileInfo::exists(path)) {
        return true;
    }
    const QString building = path + QStringLiteral(".new");
    // Clears a ".new" file left by an earlier interrupted build, with its companions, so the
    // driver starts a fresh file.
    CDatabaseFiles::Remove(building);
    const bool built = Build(building);
    // Build's CDatabase is destroyed by now, so its connection to the new file is closed before
    // the rename.
    if (built && QFile::rename(building, path)) {
        // SQLite creates files with a fixed mode; ours follow the umask.
        CDatabaseFiles::ApplyUserMode(path);
        qCInfo(lcStore, "created the profile database %s", qUtf8Printable(path));
        return true;
    }
    // Nothing of a failed build stays behind, the log and index files included.
    CDatabaseFiles::Remove(building);
    if (built) {
        qCWarning(lcStore, "cannot move the new database to %s", qUtf8Printable(path));
    }
    return false;
}

// Every early return leaves the transaction open when db is destroyed. Disconnect then rolls it
// back, and CreateIfMissing removes the partial file.
bool CDatabaseCreator::Build(const QString& path) const {
    const QDir sqlDir(m_settings.sqlFolder);
    const QStringList scripts =
        sqlDir.entryList({QStringLiteral("*.sql")}, QDir::Files | QDir::Readable, QDir::Name);
    if (scripts.isEmpty()) {
        qCWarning(lcStore, "no database scripts in %s", qUtf8Printable(m_settings.sqlFolder));
        return false;
    }
    // As a URI the path reaches the driver whole, whatever characters it
    // holds (a ';' would end the value in a connection string).
    CDatabase db;
    const QByteArray connection = QByteArray("DSN=") + COdbcConfig::kDataSource +
                                  ";Database=" + CDatabaseFiles::UriOf(path) + ";NoCreat=0;";
    if (db.DriverConnect(connection) != CDatabase::ConnectResult::Connected) {
        return false;
    }
    // Lets this thread's statements through without FinishOpen. This CDatabase watches no file, so
    // Execute does no file check.
    db.EnableStatements(true);
    CTransaction transaction(db);
    if (!transaction.Active()) {
        return false;
    }
    for (const QString& name : scripts) {
        QFile file(sqlDir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcStore, "cannot read %s", qUtf8Printable(file.fileName()));
            return false;
        }
        for (const QByteArray& statement : SplitStatements(file.readAll())) {
            if (!db.Execute(statement)) {
                qCWarning(lcStore, "database script %s failed", qUtf8Printable(name));
                return false;
            }
        }
    }
    // The first profile, made the way the profile page adds one.
    if (CProfileStore(db).AddProfile(kFirstProfileName, 0, QString()) <= 0) {
        qCWarning(lcStore, "the first profile could not be added");
        return false;
    }
    return transaction.Commit();
}
