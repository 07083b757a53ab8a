#pragma once
// A progress bar with a caption: the background image (SetBmp1) filled from
// the left by the bar image (SetBmp) in proportion to the position.
#include <QImage>
#include <QWidget>

class CTextProgress : public QWidget {
    Q_OBJECT
public:
    explicit CTextProgress(QWidget* parent = nullptr);

    void SetBarCaption(const QString& caption);
    void SetBmp(const QImage& bar);
    void SetBmp1(const QImage& background);
    void SetRange(int minimum, int maximum);
    void SetPos(int pos);
    int GetPos() const { return m_pos; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bar;
    QImage m_back;
    QString m_caption;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
};
