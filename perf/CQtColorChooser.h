#pragma once
// The colour chooser of the program: the toolkit's colour dialog, modal,
// without a parent window, starting from the button's colour.
#include "IColorChooser.h"

class CQtColorChooser : public IColorChooser {
public:
    std::optional<quint32> ChooseColor(quint32 initial) override;
};
