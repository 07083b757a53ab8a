#pragma once
// Asks the user for a colour: the lighting page's colour buttons open it.
// The program passes CQtColorChooser (the toolkit's colour dialog).
#include <QtGlobal>

#include <optional>

class IColorChooser {
public:
    virtual ~IColorChooser() = default;
    // The chosen colour as a COLORREF (0x00BBGGRR), starting from `initial`
    // (also a COLORREF); nothing when the user cancels.
    virtual std::optional<quint32> ChooseColor(quint32 initial) = 0;
};
