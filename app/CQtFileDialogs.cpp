/*
 * Shows Qt's file dialog to pick one file for saving or opening and returns its path, or an empty
 * string when the user cancels or selects nothing.
 */
#include "CQtFileDialogs.h"

#include <QFileDialog>

QString CQtFileDialogs::SaveFileName(QWidget* parent, const QString& proposed,
                                     const QString& filter) {
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets ".gmps" appended.
    dialog.setDefaultSuffix(QStringLiteral("gmps"));
    // The proposed path serves both as the starting directory and as the preselected file name.
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

QString CQtFileDialogs::OpenFileName(QWidget* parent, const QString& proposed,
                                     const QString& filter) {
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user confirm only a file that exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}
