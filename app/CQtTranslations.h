#pragma once
// Qt's own texts (the standard buttons OK, Yes, No, Cancel, the file
// dialogs) in the user's language: loads Qt's translation catalogue
// "qtbase_<locale>.qm" from Qt's translations folder and installs it on the
// application. English needs none; a missing catalogue leaves Qt's English
// texts (logged once).
#include <QString>
#include <QTranslator>

class CQtTranslations {
public:
    // locale: the name the program's own texts were loaded for ("zh_CN").
    // True when a catalogue was loaded and installed.
    bool Install(const QString& locale);
    // Removes the catalogue again (also done on destruction).
    void Remove();
    ~CQtTranslations() { Remove(); }

    bool IsInstalled() const { return m_installed; }
    // The file that was loaded; empty when none.
    QString FilePath() const { return m_translator.filePath(); }

    // Qt's translations folder (QLibraryInfo::TranslationsPath).
    static QString Folder();

private:
    QTranslator m_translator;
    bool m_installed = false;
};
