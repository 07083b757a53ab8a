#pragma once
// A single-line edit in the skin's colours.
//
// Reports to its parent as gm::WM_COMMAND with wParam = (code, control id) and
// lParam = this edit: EN_UPDATE whenever its text changes (typed or set),
// EN_SETFOCUS and EN_KILLFOCUS when it gains or loses the focus.
//
// SetAlign: 0 left, 1 centred, 2 right. SetFontHeight takes a pixel height;
// values under 12 (the compact heights some layouts ask for) give the standard
// 15-pixel edit font, so typed text stays readable.
#include <QLineEdit>

class CBmpEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CBmpEdit(QWidget* parent = nullptr);

    bool Create(quint32 style, const QRect& rect, QWidget* parent, int id);
    void SetMyFont(const QFont& font);
    void SetFontHeight(int height);
    void SetAlign(int align);
    // Accepts only a decimal number (digits and one decimal point).
    void SetIsNumber(int number);
    // Refuses any input after which the text would take more than maxBytes
    // bytes of UTF-8 (0: no limit). Replaces SetIsNumber's rule, and the
    // reverse.
    void SetMaxUtf8Bytes(int maxBytes);
    // Text and background colours (COLORREF), in that order.
    void SetColors(quint32 text, quint32 background);
    int ControlId() const { return m_id; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Notify(int code);
    void ApplyStyle();

    int m_id = 0;
    quint32 m_text = 0xFBFBFB;
    quint32 m_back = 0x291B1F;
};
