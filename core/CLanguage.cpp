#include "CLanguage.h"

#include "Logging.h"

#include <QFile>
#include <QLocale>

#include <cstdio>

namespace {

// The locale's files to try, best first: the full name ("zh_CN"), then the
// language alone ("zh"). Chinese written in simplified characters (zh_SG,
// plain "zh") reads the zh_CN file; traditional Chinese (zh_TW, zh_HK) has no
// file of its own and therefore stays English rather than showing the other
// script.
QStringList LocaleFileNames(const QString& name) {
    QStringList names{name};
    const QLocale locale(name);
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::SimplifiedHanScript) {
        names << QStringLiteral("zh_CN");
    }
    names << name.section(QLatin1Char('_'), 0, 0);
    names.removeDuplicates();
    return names;
}

} // namespace

bool CLanguage::ParseFile(const QString& path, QHash<int, QString>* out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    // Editors on other systems like to start UTF-8 files with a byte-order
    // mark; it would otherwise hide the first line's number.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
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
    // "zh_CN.UTF-8", "zh-CN" and "zh_CN" all name the same file.
    m_locale = (locale.isEmpty() ? QLocale::system().name() : locale)
                   .section(QLatin1Char('.'), 0, 0)
                   .section(QLatin1Char('@'), 0, 0)
                   .replace(QLatin1Char('-'), QLatin1Char('_'));

    const bool haveEnglish = ParseFile(programFolder + QStringLiteral("lan_en.txt"), &m_strings);
    if (!haveEnglish) {
        std::fprintf(stderr, "gmouse: language file %s not found; texts stay empty\n",
                     qPrintable(programFolder + QStringLiteral("lan_en.txt")));
    }
    if (!m_locale.startsWith(QLatin1String("en"))) {
        QHash<int, QString> local;
        for (const QString& name : LocaleFileNames(m_locale)) {
            if (ParseFile(programFolder + QStringLiteral("lan_%1.txt").arg(name), &local)) {
                break;
            }
        }
        for (auto it = local.cbegin(); it != local.cend(); ++it) {
            m_strings.insert(it.key(), it.value());
        }
    }
    qCDebug(lcApp) << "language" << m_locale << m_strings.size() << "texts";
    return haveEnglish;
}
