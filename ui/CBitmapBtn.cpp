/*
 * A skinned push button widget. The setters (Create, CopyFrom or SetStateImages, colours, caption,
 * alignment) store state and call update(). paintEvent draws the face, then the caption, and both
 * pick one of four states from the enabled flag, m_status and m_check. Mouse events move m_status
 * through ChangeStatus, which repaints and may notify the parent. A left press followed by a
 * release inside the button calls Clicked, and m_pressed ties each release to an earlier press in
 * this same button.
 */
#include "CBitmapBtn.h"

#include "CMessageEvent.h"
#include "CSkinFont.h"
#include "CSkinStateImages.h"
#include "ControlNotify.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

CBitmapBtn::CBitmapBtn(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool CBitmapBtn::Create(const QString& text, quint32 style, const QRect& rect, QWidget* parent,
                        int id) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    m_caption = text;
    m_id = id;
    setGeometry(rect);
    // Only bit 0x10000000 of the style is read. For example, 0x50000000 contains it and shows the
    // button, while 0x40000000 leaves it hidden.
    setVisible((style & 0x10000000U) != 0);
    return true;
}

void CBitmapBtn::CopyFrom(const QRect& rect, const QImage& normal, const QImage& over,
                          const QImage& down, const QImage& disable) {
    // Each state image is cut out of a page-sized image at `rect`. A null source gives a null
    // state image, so PaintFace draws the plain face for that state.
    const QImage* sources[4] = {&normal, &over, &down, &disable};
    for (int i = 0; i < 4; ++i) {
        m_images[i] = sources[i]->isNull() ? QImage() : sources[i]->copy(rect);
    }
    // The copied images and a shared set are alternatives, and each setter clears the other,
    // because PaintFace prefers m_stateImages whenever it is set.
    m_stateImages.reset();
    m_piece = -1;
    update();
}

void CBitmapBtn::SetStateImages(std::shared_ptr<CSkinStateImages> images, int piece) {
    m_images = {};
    m_stateImages = std::move(images);
    m_piece = piece;
    update();
}

void CBitmapBtn::SetCheck(int check) {
    if (m_check != check) {
        m_check = check;
        update();
    }
}

void CBitmapBtn::SetTooltipText(const QString& text, int activate) {
    setToolTip(activate != 0 ? text : QString());
}

void CBitmapBtn::SetCaption(const QString& text) {
    if (m_caption != text) {
        m_caption = text;
        update();
    }
}

void CBitmapBtn::SetFontHeight(int height, int bold) {
    // A zero or negative height falls back to the 15-pixel default.
    m_fontHeight = height > 0 ? height : 15;
    m_bold = bold != 0;
    update();
}

void CBitmapBtn::SetAlign(int align) {
    m_align = align;
    update();
}

void CBitmapBtn::SetButtonColor(quint32 normal, quint32 over, quint32 down, quint32 disabled) {
    m_colors = {normal, over, down, disabled};
    update();
}

void CBitmapBtn::SetMouseStatus(int status) {
    if (m_status != status) {
        m_status = status;
        update();
    }
}

// The early return means the parent hears only about real changes. Repeated moves inside the
// button send nothing.
void CBitmapBtn::ChangeStatus(int status) {
    if (m_status == status) {
        return;
    }
    m_status = status;
    update();
    if (m_notify != 0 && parentWidget() != nullptr) {
        gm::SendMessage(parentWidget(), gm::MSG_BUTTON_MOUSE_STATUS, static_cast<quintptr>(status),
                        m_notify);
    }
}

QColor CBitmapBtn::CurrentTextColor() const {
    if (!isEnabled()) {
        // Half strength over the dark face keeps a disabled caption readable
        // but clearly dimmer than an active one.
        QColor c = SkinColors::FromColorRef(m_colors[3]);
        // With the default disabled colour 0x969696, each channel goes from 150 to 75.
        return QColor(c.red() / 2, c.green() / 2, c.blue() / 2);
    }
    // Precedence is disabled, then pressed or checked, then hover. A checked button under the
    // pointer (status 1, check 1) still uses the down colour.
    if (m_status == 2 || m_check != 0) {
        return SkinColors::FromColorRef(m_colors[2]);
    }
    if (m_status == 1) {
        return SkinColors::FromColorRef(m_colors[1]);
    }
    return SkinColors::FromColorRef(m_colors[0]);
}

void CBitmapBtn::PaintFace(QPainter& p) {
    // Same precedence as CurrentTextColor, so the face and the caption always show the same state.
    int index = 0;
    if (!isEnabled()) {
        index = 3;
    } else if (m_status == 2 || m_check != 0) {
        index = 2;
    } else if (m_status == 1) {
        index = 1;
    }
    const QImage img =
        m_stateImages != nullptr ? m_stateImages->Piece(index, m_piece) : m_images[index];
    if (!img.isNull()) {
        p.drawImage(0, 0, img);
        return;
    }
    // No skin image: a plain face in the interface colours.
    static const quint32 faces[4] = {0x201a16, 0x2e1a24, 0x991580, 0x0c0c0c};
    // Only the hover state (index 1) gets an accent outline. The other states get a dark grey one.
    p.fillRect(rect(), SkinColors::FromColorRef(faces[index]));
    p.setPen(SkinColors::FromColorRef(index == 1 ? SkinColors::kAccent : 0x3a3030));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CBitmapBtn::PaintCaption(QPainter& p) {
    if (m_caption.isEmpty()) {
        return;
    }
    QFont font = CSkinFont::Arial(m_fontHeight, m_bold);
    p.setFont(font);
    p.setPen(CurrentTextColor());
    QRect r = rect();
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    switch (m_align) {
    case AlignLeft:
        r.adjust(8, 0, -6, 0);
        flags |= Qt::AlignLeft;
        break;
    case AlignRight:
        r.adjust(6, 0, -8, 0);
        flags |= Qt::AlignRight;
        break;
    case AlignMarker:
        // The left inset is a third of the width, capped at 30. A 60-pixel button gets 20, and a
        // 120-pixel one gets 30.
        r.adjust(qMin(30, r.width() / 3), 0, -6, 0);
        flags |= Qt::AlignLeft;
        break;
    case AlignCaption:
        r.adjust(12, 0, -10, 0);
        flags |= Qt::AlignLeft;
        break;
    default:
        r.adjust(4, 0, -4, 0);
        flags |= Qt::AlignHCenter;
        break;
    }
    // Elided to the inset width, so a long caption ends in an ellipsis instead of running past the
    // face.
    const QString text = p.fontMetrics().elidedText(m_caption, Qt::ElideRight, r.width());
    p.drawText(r, flags, text);
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFace(p);
    PaintCaption(p);
}

void CBitmapBtn::enterEvent(QEnterEvent*) {
    if (isEnabled()) {
        // When the pointer returns while m_pressed is still set (pressed here, dragged out and
        // back), the pressed look comes back.
        ChangeStatus(m_pressed ? 2 : 1);
    }
}

void CBitmapBtn::leaveEvent(QEvent*) {
    if (isEnabled()) {
        ChangeStatus(0);
    }
}

void CBitmapBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        // Ignored events travel on to the parent widget.
        event->ignore();
        return;
    }
    m_pressed = true;
    ChangeStatus(2);
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!isEnabled()) {
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    // Mouse tracking (set in the constructor) delivers moves even with no button held. While
    // pressed, leaving shows 0 and coming back shows 2.
    ChangeStatus(inside ? (m_pressed ? 2 : 1) : 0);
}

void CBitmapBtn::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a left press in this button. m_pressed is cleared before Clicked
    // runs.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    ChangeStatus(inside ? 1 : 0);
    if (inside && isEnabled()) {
        Clicked();
    }
}

void CBitmapBtn::Clicked() {
    if (m_latching) {
        // The toggle happens before the message, so a parent that reads GetCheck while handling
        // the click sees the new state.
        m_check = m_check != 0 ? 0 : 1;
        update();
    }
    // Last statement: the page may destroy this button while it handles the click.
    if (parentWidget() != nullptr) {
        gm::SendMessage(parentWidget(), gm::WM_COMMAND, gm::MakeCommandWParam(m_id, gm::BN_CLICKED),
                        gm::SenderParam(this));
    }
}

void CBitmapBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling drops the press and the hover. A re-enabled button then starts normal, and a
        // release that arrives later is not taken as a click.
        if (!isEnabled()) {
            m_pressed = false;
            m_status = 0;
        }
        update();
    }
    QWidget::changeEvent(event);
}
