/*
 * Builds the multi-line message shown when a store change or the connection fails, from the
 * language table's texts. ForLastFailure starts with the not-stored line, then adds lines chosen
 * by the connection's last failure; every case includes the database file path in native
 * separators. ForConnectFailure gives the connect-failed line, a blank line, then the file line
 * and the folder and damaged-file hints.
 */
#include "CStoreFailureText.h"

#include "CDatabase.h"
#include "CLanguage.h"

#include <QDir>
#include <QStringList>

namespace {
QString String(const CLanguage* language, int id) {
    // Without a language, each text is empty.
    return language != nullptr ? language->String(id) : QString();
}
} // namespace

QString CStoreFailureText::ForLastFailure(const CLanguage* language, const CDatabase& db) {
    const auto text = [language](int id) { return String(language, id); };
    const QString file = text(DatabaseFile).arg(QDir::toNativeSeparators(db.FilePath()));
    QStringList lines{text(NotStored)};
    switch (db.LastFailure()) {
    // Each case puts the reason first, then the file, then what the user can do.
    case CDatabase::Failure::ReadOnly:
        lines << text(ReadOnly) << file << text(MakeWritable);
        break;
    case CDatabase::Failure::Busy:
        lines << text(Busy) << file << text(CloseOther);
        break;
    case CDatabase::Failure::Gone:
        lines << text(Gone) << text(NotWrittenBack) << file << text(KeptUntilEnd)
              << text(MakeWritable);
        break;
    case CDatabase::Failure::Replaced:
        // Replaced also names the path of the saved copy.
        lines << text(Replaced) << file << text(UsesNewFile)
              << text(SavedIn).arg(QDir::toNativeSeparators(db.SavedCopyPath()));
        break;
    case CDatabase::Failure::None:
    // None and Other share the generic lines: the file, then a pointer to the log.
    case CDatabase::Failure::Other:
        lines << file << text(SeeLog);
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

QString CStoreFailureText::ForConnectFailure(const CLanguage* language,
                                             const QString& databasePath) {
    return String(language, ConnectFailed) + QStringLiteral("\n\n") +
           QStringList{String(language, DatabaseFile).arg(QDir::toNativeSeparators(databasePath)),
                       String(language, CheckFolder), String(language, MoveDamaged)}
               .join(QLatin1Char('\n'));
}
