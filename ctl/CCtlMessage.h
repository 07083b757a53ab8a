#pragma once
// A message of gmouse-ctl for its user: a language text number and the
// values that fill its %1, %2, ... Carried between the running program and
// gmouse-ctl as numbers, so each side shows it in its own user's language.
#include <QJsonObject>
#include <QStringList>

class CLanguage;

struct CCtlMessage {
    int id = 0; // 0: no message
    QStringList args;

    bool IsSet() const { return id != 0; }
    QString Text(const CLanguage& language) const;
    QJsonObject ToJson() const;
    // Nothing (id 0) unless the object is a message with a known text number.
    static CCtlMessage FromJson(const QJsonObject& object);

    bool operator==(const CCtlMessage&) const = default;
};
