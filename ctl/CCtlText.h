#pragma once
// gmouse-ctl's output for people: a command's data in words of the user's
// language (the same texts the windows show).
#include <QJsonObject>
#include <QString>

class CLanguage;

class CCtlText {
public:
    explicit CCtlText(const CLanguage& language) : m_language(language) {}

    // The profile list: one line per profile, the selected one marked "*".
    QString List(const QJsonObject& data) const;
    // One profile: buttons, DPI levels, report rate, lighting.
    QString Show(const QJsonObject& data) const;

private:
    QString Word(int id) const;

    const CLanguage& m_language;
};
