/*
 * A progress bar painting its background image, then a left part filled in proportion to the
 * position, then a centred caption. Setters store their value and repaint; the position is always
 * kept within the range.
 */
#include "CTextProgress.h"

#include "CSkinFont.h"
#include "SkinColors.h"

#include <QPainter>

CTextProgress::CTextProgress(QWidget* parent) : QWidget(parent) {}

void CTextProgress::SetBarCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void CTextProgress::SetBmp(const QImage& bar) {
    m_bar = bar;
    update();
}

void CTextProgress::SetBmp1(const QImage& background) {
    m_back = background;
    update();
}

// Bounds given in either order are accepted, and the current position is clamped into the new
// range.
void CTextProgress::SetRange(int minimum, int maximum) {
    m_min = qMin(minimum, maximum);
    m_max = qMax(minimum, maximum);
    m_pos = qBound(m_min, m_pos, m_max);
    update();
}

void CTextProgress::SetPos(int pos) {
    m_pos = qBound(m_min, pos, m_max);
    update();
}

void CTextProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_back.isNull()) {
        p.drawImage(rect(), m_back);
    } else {
        p.fillRect(rect(), SkinColors::FromColorRef(SkinColors::kListBack));
    }
    const int span = m_max - m_min;
    // Example: range 0-100, position 25, width 200 gives 50 filled pixels; the 64-bit product
    // avoids overflow, and an empty range fills nothing.
    const int filled =
        span > 0 ? static_cast<int>(static_cast<qint64>(m_pos - m_min) * width() / span) : 0;
    const QRect bar(0, 0, filled, height());
    if (!m_bar.isNull()) {
        // The source is cut to at most the bar image's width and scaled into the filled rectangle.
        p.drawImage(bar, m_bar, QRect(0, 0, qMin(filled, m_bar.width()), m_bar.height()));
    } else {
        p.fillRect(bar, SkinColors::FromColorRef(SkinColors::kAccent));
    }
    p.setFont(CSkinFont::Arial(15));
    p.setPen(SkinColors::FromColorRef(SkinColors::kListText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(m_caption, Qt::ElideRight, width() - 8));
}
