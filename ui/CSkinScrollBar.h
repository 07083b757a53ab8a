#pragma once
// A skinned picture laid over a list's scroll bar. It sits in the list's
// parent exactly over the list's own bar, draws arrows, track and thumb from
// the program's scroll-bar images, and takes no mouse input: clicks and drags
// fall through to the real bar beneath, whose position it follows.
//
// Images (in the skin folder): vertical "scroll_v_up.png", "scroll_v_down.png",
// "scroll_v_track.png", "scroll_v_thumb_top.png", "scroll_v_thumb_mid.png",
// "scroll_v_thumb_bottom.png", "scroll_v_grip.png"; horizontal the same with
// "scroll_h_" and left/right in place of up/down.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>

class QAbstractScrollArea;
class QScrollBar;

class CSkinScrollBar : public QWidget {
    Q_OBJECT
public:
    // orientation: 1 vertical, 0 horizontal.
    CSkinScrollBar(QAbstractScrollArea* list, int orientation);

    // Places the overlay over the list's bar (or hides it while the bar is
    // hidden) and repaints it.
    void Realign();
    int Orientation() const { return m_orientation; }
    bool HasImages() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* Bar() const;

    QPointer<QAbstractScrollArea> m_list;
    int m_orientation;
    // arrow start, arrow end, track, thumb start cap, thumb middle, thumb end cap, grip
    std::array<QImage, 7> m_images;
};
