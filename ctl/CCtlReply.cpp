/*
 * Writes a command's reply as one compact JSON line and reads such a line back. Reading accepts
 * only exit codes 0 and 2, drops messages with unknown text numbers, and insists that a refusal
 * carries a known reason.
 */
#include "CCtlReply.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray CCtlReply::ToJsonLine() const {
    QJsonArray notes;
    for (const CCtlMessage& n : notices) {
        notes.append(n.ToJson());
    }
    QJsonObject o{{QStringLiteral("exit"), exitCode},
                  {QStringLiteral("data"), data},
                  {QStringLiteral("notices"), notes}};
    if (error.IsSet()) {
        o.insert(QStringLiteral("error"), error.ToJson());
    }
    // Compact output holds no inner newlines, so the added '\n' marks the end of the whole reply.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<CCtlReply> CCtlReply::FromJson(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    CCtlReply r;
    // A missing "exit" or one that is not a whole number reads as -1, which the next check
    // rejects.
    r.exitCode = o.value(QStringLiteral("exit")).toInt(-1);
    if (r.exitCode != 0 && r.exitCode != 2) {
        return std::nullopt;
    }
    r.data = o.value(QStringLiteral("data")).toObject();
    r.error = CCtlMessage::FromJson(o.value(QStringLiteral("error")).toObject());
    // A notice with an unknown text number is dropped rather than failing the whole reply.
    for (const QJsonValue& v : o.value(QStringLiteral("notices")).toArray()) {
        const CCtlMessage m = CCtlMessage::FromJson(v.toObject());
        if (m.IsSet()) {
            r.notices << m;
        }
    }
    // Exit 2 without a valid error message is not accepted as a reply at all.
    if (r.exitCode == 2 && !r.error.IsSet()) {
        return std::nullopt;
    }
    return r;
}
