#pragma once
// A horizontal slider over a strip of the page background, with a thumb image.
// A click on the track moves the thumb there at once; the thumb can also be
// dragged, and the arrow keys step it.
//
// Every move made by the user sends the parent gm::MSG_SLIDER_MOVED
// (wParam = new position, lParam = control id). The public state flag
// m_nState tells a page how the last position came about:
//   0  set by the program (SetPos, SetRange), or nothing happened yet;
//   2  the thumb is being dragged (intermediate positions);
//   1  a user move is complete: a click on the track, a key step, or the
//      release that ends a drag. Pages save only when it reads 1, so a drag
//      writes once, at its end.
#include <QImage>
#include <QWidget>

class CClickHSlider : public QWidget {
    Q_OBJECT
public:
    explicit CClickHSlider(QWidget* parent = nullptr);

    // Reads the thumb image from `thumbPath` (none when empty).
    bool Create(const QString& thumbPath, const QRect& rect, QWidget* parent, int id,
                int style = 0);
    // Sets the thumb image (a page reads it once for all its sliders).
    void SetThumb(const QImage& thumb);
    void SetDiscrete(int discrete) { m_discrete = discrete != 0; }
    void SetRange(int minimum, int maximum);
    void SetPos(int pos);
    int GetPos() const { return m_pos; }
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    // Cuts the slider's background from a page-sized image at `rect`.
    void CopyFrom(const QRect& rect, const QImage& background);
    int ControlId() const { return m_id; }
    bool HasThumbImage() const { return !m_thumb.isNull(); }

    // The x centre of the thumb for a position (widget coordinates).
    int ThumbCentre(int pos) const;

    int m_nState = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int PosFromX(int x) const;
    QSize ThumbSize() const;
    void UserMove(int pos, int state);

    QImage m_thumb;
    QImage m_background;
    int m_id = 0;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    bool m_discrete = false;
    bool m_dragging = false;
    int m_dragOffset = 0;
};
