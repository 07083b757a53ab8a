#pragma once
// Message boxes as a host effect: the program shows real dialogs, tests pass
// a recorder. Button sets and results keep the usual numbering so callers can
// test for "OK" or "Yes".
#include <QString>

class IMessageBox {
public:
    enum Buttons { Ok = 0, OkCancel = 1, YesNo = 4 };
    enum Result { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

    virtual ~IMessageBox() = default;
    virtual int Show(const QString& text, const QString& caption = {}, Buttons buttons = Ok) = 0;
};
