#include "CBitmapCBtn.h"

#include "SkinColors.h"

#include <QPainter>

CBitmapCBtn::CBitmapCBtn(QWidget* parent) : CBitmapBtn(parent) {}

void CBitmapCBtn::SetCurColor(quint32 colorRef) {
    m_color = colorRef & 0xFFFFFF;
    update();
}

void CBitmapCBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFace(p);
    // The swatch sits inside the frame of the state image; a dark hairline
    // keeps light colours apart from the frame.
    const int inset = qMax(4, qMin(width(), height()) / 7);
    const QRect swatch = rect().adjusted(inset, inset, -inset, -inset);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    QColor fill = SkinColors::FromColorRef(m_color);
    if (!isEnabled()) {
        fill = fill.darker(250);
    }
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    PaintCaption(p);
}
