#pragma once
// What the button pages, the Setup dialog and its function dialogs use from
// the rest of the program. Everything is borrowed and must outlive them.
#include "ISetupSubDialog.h"

#include <QtGlobal>

#include <functional>

class CLanguage;
class CProfileStore;
class IFileDialogs;
class IMessageBox;

struct AssignServices {
    const CLanguage* language = nullptr;
    CProfileStore* store = nullptr;
    // The device key code of a virtual-key code (0 for none); the key dialog
    // stores it in byID.
    std::function<int(int)> deviceKeyCode;
    // The launch dialog's file chooser and messages.
    IFileDialogs* fileDialogs = nullptr;
    IMessageBox* messageBox = nullptr;
    // Makes the dialogs of the kinds the Setup dialog does not make itself
    // (the macro kind); may be empty.
    SetupSubDialogFactory otherDialogs;
    // Waits between the rows of the main page's factory reset; empty: no wait.
    std::function<void(int ms)> pause;
    // Tells the user that a write failed since the given failure count.
    std::function<void(quint64 failuresBefore)> tellFailure;
};
