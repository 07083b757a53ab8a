#include "CLanguage.h"

#include "Logging.h"

#include <QFile>
#include <QLocale>

#include <cstdio>

bool CLanguage::ParseFile(const QString& path, QHash<int, QString>* out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            continue;
        }
        bool ok = false;
        const int id = line.left(eq).trimmed().toInt(&ok);
        if (!ok) {
            continue;
        }
        QString value;
        const QString raw = line.mid(eq + 1);
        value.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar n = raw[++i];
                if (n == QLatin1Char('n')) {
                    value += QLatin1Char('\n');
                } else if (n == QLatin1Char('t')) {
                    value += QLatin1Char('\t');
                } else {
                    value += n;
                }
            } else {
                value += raw[i];
            }
        }
        out->insert(id, value);
    }
    return true;
}

bool CLanguage::Load(const QString& programFolder, const QString& locale) {
    m_strings.clear();
    m_locale = locale.isEmpty() ? QLocale::system().name() : locale;

    const bool haveEnglish = ParseFile(programFolder + QStringLiteral("lan_en.txt"), &m_strings);
    if (!haveEnglish) {
        std::fprintf(stderr, "gmouse: language file %s not found; texts stay empty\n",
                     qPrintable(programFolder + QStringLiteral("lan_en.txt")));
    }
    if (!m_locale.startsWith(QLatin1String("en"))) {
        QHash<int, QString> local;
        // Try the full name ("zh_CN"), then the language alone ("zh").
        if (!ParseFile(programFolder + QStringLiteral("lan_%1.txt").arg(m_locale), &local)) {
            ParseFile(programFolder + QStringLiteral("lan_%1.txt").arg(m_locale.section(QLatin1Char('_'), 0, 0)),
                      &local);
        }
        for (auto it = local.cbegin(); it != local.cend(); ++it) {
            m_strings.insert(it.key(), it.value());
        }
    }
    qCDebug(lcApp) << "language" << m_locale << m_strings.size() << "texts";
    return haveEnglish;
}
