/*
 * Fills a message's language text with its arguments, and moves the message through JSON as its
 * text number plus argument strings. Reading back keeps only known text numbers and a bounded
 * number of bounded arguments.
 */
#include "CCtlMessage.h"

#include "CCtlTexts.h"
#include "CLanguage.h"

#include <QJsonArray>

QString CCtlMessage::Text(const CLanguage& language) const {
    QString text = language.String(id);
    // Each arg() call replaces the lowest-numbered %n still left, so the arguments fill %1, %2,
    // ... in list order.
    for (const QString& arg : args) {
        text = text.arg(arg);
    }
    return text;
}

QJsonObject CCtlMessage::ToJson() const {
    return {{QStringLiteral("text"), id},
            {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
}

CCtlMessage CCtlMessage::FromJson(const QJsonObject& object) {
    CCtlMessage m;
    const int id = object.value(QStringLiteral("text")).toInt(0);
    if (!gm::ctl::IsCtlText(id)) {
        return m;
    }
    m.id = id;
    const QJsonArray args = object.value(QStringLiteral("args")).toArray();
    // At most four arguments are kept, each cut to 4096 characters; any further ones are dropped.
    for (qsizetype i = 0; i < args.size() && i < 4; ++i) {
        m.args << args.at(i).toString().left(4096);
    }
    return m;
}
