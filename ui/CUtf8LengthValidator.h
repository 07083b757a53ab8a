#pragma once
// Accepts text whose UTF-8 form fits a byte limit, so an edit box refuses any
// keystroke, paste or input-method commit that a fixed-size text column could
// not keep whole. What the box shows is then exactly what is stored.
//
// A NUL character is refused too: the stored text would end there.
#include <QValidator>

class CUtf8LengthValidator : public QValidator {
    Q_OBJECT
public:
    CUtf8LengthValidator(int maxBytes, QObject* parent = nullptr);

    int MaxBytes() const { return m_maxBytes; }
    // The UTF-8 length of text, or -1 when it holds a NUL or a lone surrogate
    // (which has no UTF-8 form of its own).
    static qsizetype Utf8Length(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    int m_maxBytes;
};
