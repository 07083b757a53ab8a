/*
 * Loads Qt's own qtbase catalogue for the program's locale and installs it on the application,
 * replacing whatever this object had installed before. Remove() takes the catalogue off again only
 * if Install() actually installed it.
 */
#include "CQtTranslations.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

QString CQtTranslations::Folder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool CQtTranslations::Install(const QString& locale) {
    // Removing first means a failed or English Install leaves no catalogue of an earlier locale
    // active.
    Remove();
    const QLocale wanted(locale);
    // English and the C locale return false with nothing installed, so Qt's built-in English texts
    // stay.
    if (wanted.language() == QLocale::English || wanted.language() == QLocale::C) {
        return false;
    }
    const QString folder = Folder();
    // The locale's own catalogue ("qtbase_zh_CN", then "qtbase_zh"); Chinese
    // in simplified characters without one of its own reads the zh_CN one,
    // as the program's language files do.
    bool loaded = m_translator.load(wanted, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    if (!loaded && wanted.language() == QLocale::Chinese &&
        wanted.script() == QLocale::SimplifiedHanScript) {
        loaded = m_translator.load(QStringLiteral("qtbase_zh_CN"), folder);
    }
    if (!loaded) {
        qCInfo(lcApp) << "no Qt translation for" << locale << "in" << folder
                      << "- standard buttons stay English";
        return false;
    }
    // The result is kept so Remove() only removes a translator the application really holds.
    m_installed = QCoreApplication::installTranslator(&m_translator);
    qCInfo(lcApp) << "Qt translation" << m_translator.filePath()
                  << (m_installed ? "installed" : "not installed");
    return m_installed;
}

void CQtTranslations::Remove() {
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
}
