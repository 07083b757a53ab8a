/*
 * Shows a modal Qt message box with Yes/No, OK/Cancel or a single OK button and maps the pressed
 * button onto IMessageBox's ids.
 */
#include "CQtMessageBox.h"

#include <QMessageBox>

int CQtMessageBox::Show(const QString& text, const QString& caption, Buttons buttons) {
    QMessageBox box;
    box.setText(text);
    // An empty caption falls back to the program's name.
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("gmouse") : caption);
    switch (buttons) {
    case YesNo:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any answer other than Yes is reported as No; likewise anything but OK below is Cancel.
        return box.exec() == QMessageBox::Yes ? IdYes : IdNo;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok ? IdOk : IdCancel;
    // Ok, and any value not listed in the switch, ends in a single OK button that always returns
    // IdOk.
    case Ok:
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IdOk;
}
