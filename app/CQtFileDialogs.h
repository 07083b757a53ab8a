#pragma once
// File choosers shown with Qt's standard dialogs.
#include "IFileDialogs.h"

class CQtFileDialogs : public IFileDialogs {
public:
    QString SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) override;
    QString OpenFileName(QWidget* parent, const QString& proposed, const QString& filter) override;
};
