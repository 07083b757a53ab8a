#pragma once
// Message boxes shown with Qt's standard dialog.
#include "IMessageBox.h"

class CQtMessageBox : public IMessageBox {
public:
    int Show(const QString& text, const QString& caption, Buttons buttons) override;
};
