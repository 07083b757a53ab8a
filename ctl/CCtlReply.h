#pragma once
// What a gmouse-ctl command gave: its exit code (0 done, 2 refused), the
// reason of a refusal, the data it read (for the text and the JSON output)
// and notes that do not make it fail (the mouse was not connected).
#include "CCtlMessage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>

struct CCtlReply {
    int exitCode = 0;
    CCtlMessage error;
    QJsonObject data;
    QList<CCtlMessage> notices;

    static CCtlReply Refused(CCtlMessage message) {
        CCtlReply r;
        r.exitCode = 2;
        r.error = std::move(message);
        return r;
    }

    QByteArray ToJsonLine() const;
    // Nothing when the line is not a reply.
    static std::optional<CCtlReply> FromJson(const QByteArray& line);
};
