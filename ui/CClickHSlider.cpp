/*
 * A horizontal slider widget. ThumbCentre and PosFromX convert between positions and pixels, both
 * keeping half a thumb width clear at each end. Every user input goes through UserMove, which
 * clamps, records m_nState, repaints and reports to the parent. SetPos and SetRange reset m_nState
 * to 0 and send nothing.
 */
#include "CClickHSlider.h"

#include "CMessageEvent.h"
#include "LoadPictureFile.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CClickHSlider::CClickHSlider(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
}

bool CClickHSlider::Create(const QString& thumbPath, const QRect& rect, QWidget* parent, int id,
                           int) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    m_id = id;
    QSize size;
    LoadPictureFile(thumbPath, &m_thumb, &size);
    setGeometry(rect);
    show();
    return true;
}

void CClickHSlider::SetThumb(const QImage& thumb) {
    m_thumb = thumb;
    update();
}

void CClickHSlider::SetRange(int minimum, int maximum) {
    if (maximum < minimum) {
        // A reversed range is swapped, so SetRange(100, 0) gives 0..100, and the current position
        // is pulled into the new range.
        std::swap(minimum, maximum);
    }
    m_min = minimum;
    m_max = maximum;
    m_pos = qBound(m_min, m_pos, m_max);
    m_nState = 0;
    update();
}

void CClickHSlider::SetPos(int pos) {
    m_pos = qBound(m_min, pos, m_max);
    m_nState = 0;
    update();
}

void CClickHSlider::CopyFrom(const QRect& rect, const QImage& background) {
    m_background = background.isNull() ? QImage() : background.copy(rect);
    update();
}

QSize CClickHSlider::ThumbSize() const {
    if (!m_thumb.isNull()) {
        return m_thumb.size();
    }
    // Without a thumb image the thumb is 12 pixels wide and at most 20 high.
    return QSize(12, qMin(height(), 20));
}

int CClickHSlider::ThumbCentre(int pos) const {
    const int half = ThumbSize().width() / 2;
    // The thumb centre travels from `half` to width minus `half`. With width 112 and a 12-pixel
    // thumb, half is 6 and span is 100. On a 0..50 range, position 25 maps to 6 + 50 = 56.
    const int span = width() - 2 * half;
    if (m_max == m_min || span <= 0) {
        // An empty range or a widget narrower than the thumb puts the thumb at the left end.
        return half;
    }
    return half + static_cast<int>(std::lround(static_cast<double>(pos - m_min) * span /
                                               static_cast<double>(m_max - m_min)));
}

int CClickHSlider::PosFromX(int x) const {
    const int half = ThumbSize().width() / 2;
    const int span = width() - 2 * half;
    if (span <= 0 || m_max == m_min) {
        return m_min;
    }
    // This inverts ThumbCentre. With the same numbers, x = 56 gives f = 0.5 and position 25.
    // Clicks in the end margins are clamped to the range.
    const double f = static_cast<double>(x - half) / span;
    const int pos = m_min + static_cast<int>(std::lround(f * (m_max - m_min)));
    return qBound(m_min, pos, m_max);
}

void CClickHSlider::UserMove(int pos, int state) {
    pos = qBound(m_min, pos, m_max);
    const bool changed = pos != m_pos;
    m_pos = pos;
    m_nState = state;
    update();
    // The end of a drag always reports, so the page sees the final state 1
    // even when the last drag step already reached the position.
    if ((changed || state == 1) && parentWidget() != nullptr) {
        gm::SendMessage(parentWidget(), gm::MSG_SLIDER_MOVED, static_cast<quintptr>(m_pos), m_id);
    }
}

void CClickHSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_background.isNull()) {
        p.drawImage(0, 0, m_background);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    const QSize ts = ThumbSize();
    const int cx = ThumbCentre(m_pos);
    // The filled part of the track, from its start to the thumb.
    const int trackH = 4;
    // The fill is cx minus half wide, so at the minimum it is zero and nothing is drawn.
    const QRectF fill(ts.width() / 2.0, (height() - trackH) / 2.0, cx - ts.width() / 2.0, trackH);
    if (fill.width() > 0) {
        QColor accent = SkinColors::FromColorRef(SkinColors::kAccent);
        if (!isEnabled()) {
            accent = accent.darker(200);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(fill, 2, 2);
    }
    const QPoint topLeft(cx - ts.width() / 2, (height() - ts.height()) / 2);
    if (!m_thumb.isNull()) {
        p.drawImage(topLeft, m_thumb);
    } else {
        p.setBrush(SkinColors::FromColorRef(SkinColors::kAccent));
        p.drawRect(QRect(topLeft, ts));
    }
}

void CClickHSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        return;
    }
    const int x = event->position().toPoint().x();
    const int cx = ThumbCentre(m_pos);
    // A press within half a thumb width of the centre starts a drag without reporting, and keeps
    // the grab offset. A press elsewhere jumps straight to that point as a complete move.
    if (std::abs(x - cx) <= ThumbSize().width() / 2) {
        m_dragging = true;
        m_dragOffset = x - cx;
        m_nState = 2;
        return;
    }
    UserMove(PosFromX(x), 1);
}

void CClickHSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        return;
    }
    // Subtracting the offset keeps the thumb under the same spot it was grabbed at, instead of
    // snapping its centre to the pointer.
    UserMove(PosFromX(event->position().toPoint().x() - m_dragOffset), 2);
}

void CClickHSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        return;
    }
    m_dragging = false;
    UserMove(PosFromX(event->position().toPoint().x() - m_dragOffset), 1);
}

void CClickHSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // Each key moves one unit. UserMove clamps the result to the range.
        UserMove(m_pos - 1, 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        UserMove(m_pos + 1, 1);
        break;
    case Qt::Key_Home:
        UserMove(m_min, 1);
        break;
    case Qt::Key_End:
        UserMove(m_max, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
