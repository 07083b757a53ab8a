#pragma once
// A colour swatch button: a skinned button whose face shows a colour.
// Clicks report like CBitmapBtn; the page reads the colour back with
// GetCurColor after a colour chooser changed it.
#include "CBitmapBtn.h"

class CBitmapCBtn : public CBitmapBtn {
    Q_OBJECT
public:
    explicit CBitmapCBtn(QWidget* parent = nullptr);

    void SetCurColor(quint32 colorRef);
    quint32 GetCurColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 m_color = 0;
};
