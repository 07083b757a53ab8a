/*
 * A one-line label showing its value, or its status text in the shared text colour while the value
 * is empty. Each setter stores its value and schedules a repaint.
 */
#include "CTextLabel.h"

#include "CSkinFont.h"
#include "SkinColors.h"

#include <QPainter>

CTextLabel::CTextLabel(QWidget* parent) : QWidget(parent) {}

void CTextLabel::SetValue(const QString& value) {
    m_value = value;
    update();
}

void CTextLabel::SetFormat(int format) {
    m_format = format;
    update();
}

void CTextLabel::SetTextGColor(quint32 colorRef) {
    m_text = colorRef;
    update();
}

void CTextLabel::SetBackGColor(quint32 colorRef) {
    m_back = colorRef;
    update();
}

void CTextLabel::SetStatusText(const QString& text) {
    m_status = text;
    update();
}

void CTextLabel::SetFontHeight(int height) {
    // Zero or negative heights fall back to 15.
    m_fontHeight = height > 0 ? height : 15;
    update();
}

void CTextLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), SkinColors::FromColorRef(m_back));
    p.setFont(CSkinFont::Arial(m_fontHeight));
    const bool showStatus = m_value.isEmpty();
    QColor color = SkinColors::FromColorRef(m_text);
    if (showStatus) {
        color = SkinColors::FromColorRef(SkinColors::kText);
    }
    p.setPen(color);
    // An 8-pixel margin on each side; the text is elided to the width that remains.
    const QRect r = rect().adjusted(8, 0, -8, 0);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    // Only the low two bits count: 1 centres, 2 right-aligns, 0 and 3 align left.
    flags |= (m_format & 3) == 1 ? Qt::AlignHCenter
                                 : ((m_format & 3) == 2 ? Qt::AlignRight : Qt::AlignLeft);
    const QString text = showStatus ? m_status : m_value;
    p.drawText(r, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}
