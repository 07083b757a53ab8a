#pragma once
// The file choosers as a host effect: the program shows Qt's dialogs, tests
// answer with prepared paths. An empty result means the user cancelled.
#include <QString>

class QWidget;

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // Asks for a file to write; the dialog asks before replacing one.
    virtual QString SaveFileName(QWidget* parent, const QString& proposed,
                                 const QString& filter) = 0;
    // Asks for an existing file to read.
    virtual QString OpenFileName(QWidget* parent, const QString& proposed,
                                 const QString& filter) = 0;
};
