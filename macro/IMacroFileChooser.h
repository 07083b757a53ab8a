#pragma once
// The file choosers the macro editor asks for a macro file to write or read
// (the program shows Qt's dialogs, tests answer with prepared paths). An
// empty result means the user cancelled.
#include <QString>

class QWidget;

class IMacroFileChooser {
public:
    virtual ~IMacroFileChooser() = default;
    virtual QString SaveFileName(QWidget* parent, const QString& proposed,
                                 const QString& filter) = 0;
    virtual QString OpenFileName(QWidget* parent, const QString& proposed,
                                 const QString& filter) = 0;
};
