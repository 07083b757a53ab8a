/*
 * Adapts an IFileDialogs to IMacroFileChooser by forwarding both calls unchanged; because it holds
 * a reference, the dialogs object must outlive it.
 */
#pragma once
// The macro editor's file choosers: the program's own file dialogs.
#include "IFileDialogs.h"
#include "IMacroFileChooser.h"

class CMacroFileDialogs : public IMacroFileChooser {
public:
    explicit CMacroFileDialogs(IFileDialogs& dialogs) : m_dialogs(dialogs) {}
    QString SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) override {
        return m_dialogs.SaveFileName(parent, proposed, filter);
    }
    QString OpenFileName(QWidget* parent, const QString& proposed, const QString& filter) override {
        return m_dialogs.OpenFileName(parent, proposed, filter);
    }

private:
    IFileDialogs& m_dialogs;
};
