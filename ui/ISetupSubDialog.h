#pragma once
// One function dialog shown inside the Setup dialog (the function chooser of
// a mouse button): the restore-default, key, mouse, DPI, macro, profile,
// launch, media and shortcut dialogs. The Setup dialog makes a fresh one each
// time its category is chosen, hands it a copy of the button's assignment
// record and, on OK, takes the record back from it.
#include "ButtonAssignment.h"

#include <functional>
#include <memory>

class QWidget;

class ISetupSubDialog {
public:
    virtual ~ISetupSubDialog() = default;
    // The dialog's widget, a child of the Setup dialog.
    virtual QWidget* Widget() = 0;
    // The Setup dialog that owns this dialog and the function kind it edits
    // (FunctionKind as int); called once, right after creation.
    virtual void SetOwner(QWidget* owner, int kind) = 0;
    // Replaces the dialog's working record as a whole (fields in record order).
    virtual void SetRecord(const ButtonAssignment& record) = 0;
    // Shows the working record again; itemCommand is 1001 + the record's
    // iClick (the item command of dialogs that choose from a menu).
    virtual void Refresh(int itemCommand) = 0;
    // The record the Setup dialog takes back on OK.
    virtual ButtonAssignment Record() const = 0;
};

// Makes the function dialog of one kind as a child of parent. The Setup dialog
// is given one for the kinds it does not make itself (the macro kind lives
// with the macro subsystem); an empty factory or a null result leaves that
// category's frame empty.
using SetupSubDialogFactory =
    std::function<std::unique_ptr<ISetupSubDialog>(int kind, QWidget* parent)>;
