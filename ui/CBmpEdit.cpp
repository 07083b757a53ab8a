/*
 * A QLineEdit set up through skin-style setters. The colours go into a style sheet that ApplyStyle
 * rebuilds on each change. Notify reports text and focus changes to the parent as WM_COMMAND with
 * the control id. SetIsNumber and SetMaxUtf8Bytes each install a validator in place of the current
 * one.
 */
#include "CBmpEdit.h"

#include "CMessageEvent.h"
#include "CSkinFont.h"
#include "CUtf8LengthValidator.h"
#include "ControlNotify.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QRegularExpressionValidator>

CBmpEdit::CBmpEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(CSkinFont::Arial(15));
    ApplyStyle();
    // textChanged fires for setText as well as typing, so changes made by the program also reach
    // the parent as EN_UPDATE.
    connect(this, &QLineEdit::textChanged, this, [this] { Notify(gm::EN_UPDATE); });
}

bool CBmpEdit::Create(quint32 style, const QRect& rect, QWidget* parent, int id) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    m_id = id;
    // The object name is "edit" followed by the id, for example edit1005.
    setObjectName(QStringLiteral("edit%1").arg(id));
    setGeometry(rect);
    setVisible((style & 0x10000000U) != 0);
    return true;
}

void CBmpEdit::SetMyFont(const QFont& font) {
    setFont(font);
}

void CBmpEdit::SetFontHeight(int height) {
    setFont(CSkinFont::Arial(height < 12 ? 15 : height));
}

void CBmpEdit::SetAlign(int align) {
    Qt::Alignment a = Qt::AlignVCenter;
    // Code 1 centres and 2 right-aligns. Every other value, 0 included, aligns left.
    a |= align == 1 ? Qt::AlignHCenter : (align == 2 ? Qt::AlignRight : Qt::AlignLeft);
    setAlignment(a);
}

void CBmpEdit::SetIsNumber(int number) {
    if (number != 0) {
        // Accepts "", "12", ".5" and "3.", but not "1.2.3". The expression is built once and
        // shared by all edits.
        static const QRegularExpression re(QStringLiteral("[0-9]*\\.?[0-9]*"));
        setValidator(new QRegularExpressionValidator(re, this));
    } else {
        setValidator(nullptr);
    }
}

void CBmpEdit::SetMaxUtf8Bytes(int maxBytes) {
    const QValidator* old = validator();
    setValidator(maxBytes > 0 ? new CUtf8LengthValidator(maxBytes, this) : nullptr);
    // The previous validator is deleted only when this edit is its parent, so a validator owned
    // elsewhere survives.
    if (old != nullptr && old->parent() == this) {
        delete old;
    }
}

void CBmpEdit::SetColors(quint32 text, quint32 background) {
    m_text = text;
    m_back = background;
    ApplyStyle();
}

void CBmpEdit::ApplyStyle() {
    const QColor t = SkinColors::FromColorRef(m_text);
    const QColor b = SkinColors::FromColorRef(m_back);
    const QColor accent = SkinColors::FromColorRef(SkinColors::kAccent);
    // Disabled text uses the text colour darkened by darker(220), not a separate colour.
    setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: %2; border: none; padding: 0 4px; "
                       "selection-background-color: %3; selection-color: #ffffff; }"
                       "QLineEdit:disabled { color: %4; }")
            .arg(t.name(), b.name(), accent.name(), t.darker(220).name()));
}

void CBmpEdit::Notify(int code) {
    if (parentWidget() != nullptr) {
        gm::SendMessage(parentWidget(), gm::WM_COMMAND, gm::MakeCommandWParam(m_id, code),
                        gm::SenderParam(this));
    }
}

void CBmpEdit::focusInEvent(QFocusEvent* event) {
    // The base handler runs first, so the edit already has the focus when the parent is notified.
    QLineEdit::focusInEvent(event);
    Notify(gm::EN_SETFOCUS);
}

void CBmpEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Notify(gm::EN_KILLFOCUS);
}
