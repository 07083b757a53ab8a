#pragma once
// A one-line text field with its own colours.
// SetFormat: 0 left, 1 centred, 2 right (always one line, vertically centred,
// elided when too long). The status text is shown, dimmed, while the value is
// empty.
#include <QWidget>

class CTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit CTextLabel(QWidget* parent = nullptr);

    void SetValue(const QString& value);
    const QString& GetValue() const { return m_value; }
    void SetFormat(int format);
    void SetTextGColor(quint32 colorRef);
    void SetBackGColor(quint32 colorRef);
    void SetStatusText(const QString& text);
    void SetFontHeight(int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_value;
    QString m_status;
    int m_format = 0;
    quint32 m_text = 0xFFFFFF;
    quint32 m_back = 0;
    int m_fontHeight = 15;
};
