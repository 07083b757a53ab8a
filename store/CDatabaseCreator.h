#pragma once
// Builds the profile database on first start, from the SQL files shipped
// with the program ("sql/*.sql" in the program folder, run in name order):
// the seven tables and the factory rows. The first profile is then added by
// the same statements the profile page uses to add one.
//
// The file is built under a temporary name through the registered data
// source (with the database path and creation allowed in the connection
// string), all statements in one transaction, and renamed into place only
// when every statement succeeded. So the database file is either complete or
// absent; a failed build leaves no file behind.
#include "CStoreSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CDatabaseCreator {
public:
    explicit CDatabaseCreator(CStoreSettings settings);

    static inline const QString kFirstProfileName = QStringLiteral("Profile 000");

    // True when the database file exists afterwards (already there, or built).
    bool CreateIfMissing() const;

    // Splits a script into statements at semicolons outside quotes; "--"
    // comments are dropped, empty statements skipped.
    static QList<QByteArray> SplitStatements(const QByteArray& script);

private:
    bool Build(const QString& path) const;

    CStoreSettings m_settings;
};
