/*
 * Wraps QColorDialog as the colour chooser: the dialog opens modally on the given COLORREF, and
 * the result is returned as a COLORREF only when the user accepts a valid colour.
 */
#include "CQtColorChooser.h"

#include "SkinColors.h"

#include <QColorDialog>

std::optional<quint32> CQtColorChooser::ChooseColor(quint32 initial) {
    QColorDialog dialog(SkinColors::FromColorRef(initial));
    dialog.setObjectName(QStringLiteral("colorDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return SkinColors::ToColorRef(chosen);
}
