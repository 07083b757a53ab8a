/*
 * Draws a skinned picture over a scroll area's own scroll bar and keeps it matched to that bar.
 * The constructor loads seven images for one orientation and wires the bar's signals and both
 * objects' events to repaint or realign. Realign moves the overlay onto the bar's rectangle in the
 * list's parent and restacks it just above the list. paintEvent fills a QStyleOptionSlider from
 * the bar, asks the bar's style for the thumb rectangle, then paints track, arrows and a
 * three-part thumb. Any image that failed to load is replaced by a flat fill, so the overlay still
 * draws without its files.
 */
#include "CSkinScrollBar.h"

#include "CAppPaths.h"
#include "LoadPictureFile.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

// The overlay is a sibling of the list, not its child, so Realign maps the bar into that shared
// parent; any nonzero orientation counts as vertical.
CSkinScrollBar::CSkinScrollBar(QAbstractScrollArea* list, int orientation)
    : QWidget(list->parentWidget()), m_list(list), m_orientation(orientation != 0 ? 1 : 0) {
    setObjectName(QStringLiteral("skinScrollBar"));
    // Without this the overlay would take the clicks and drags meant for the real bar beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    static const char* const vertical[7] = {
        "scroll_v_up",        "scroll_v_down",         "scroll_v_track", "scroll_v_thumb_top",
        "scroll_v_thumb_mid", "scroll_v_thumb_bottom", "scroll_v_grip"};
    static const char* const horizontal[7] = {
        "scroll_h_left",      "scroll_h_right",       "scroll_h_track", "scroll_h_thumb_left",
        "scroll_h_thumb_mid", "scroll_h_thumb_right", "scroll_h_grip"};
    // A file that cannot be read leaves its image null; HasImages reports that, and painting falls
    // back to a plain fill for that part.
    for (int i = 0; i < 7; ++i) {
        const char* name = m_orientation == 1 ? vertical[i] : horizontal[i];
        QSize size;
        LoadPictureFile(CAppPaths::SkinFolder() + QLatin1String(name) + QStringLiteral(".png"),
                        &m_images[i], &size);
    }
    QScrollBar* bar = Bar();
    // A value change moves only the thumb, so a repaint is enough; a range change goes through
    // Realign, which rechecks visibility and geometry and repaints too.
    connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { Realign(); });
    // Both objects are watched because either one can move, resize, show or hide without the other
    // doing so.
    bar->installEventFilter(this);
    list->installEventFilter(this);
    Realign();
}

// True only when all seven images loaded.
bool CSkinScrollBar::HasImages() const {
    for (const QImage& img : m_images) {
        if (img.isNull()) {
            return false;
        }
    }
    return true;
}

QScrollBar* CSkinScrollBar::Bar() const {
    return m_orientation == 1 ? m_list->verticalScrollBar() : m_list->horizontalScrollBar();
}

void CSkinScrollBar::Realign() {
    // m_list is a QPointer and becomes null once the list is destroyed.
    if (m_list.isNull() || parentWidget() == nullptr) {
        return;
    }
    QScrollBar* bar = Bar();
    // A hidden or zero-sized bar hides the overlay, so no stale picture is left over the list.
    if (!m_list->isVisible() || !bar->isVisible() || bar->width() <= 0 || bar->height() <= 0) {
        hide();
        return;
    }
    const QPoint topLeft = bar->mapTo(parentWidget(), QPoint(0, 0));
    setGeometry(QRect(topLeft, bar->size()));
    // The overlay sits directly above the list, which keeps its place among
    // its siblings: a list raised over other widgets (a drop-down list over
    // full-size pages) stays above them.
    stackUnder(m_list);
    // The first call puts the overlay next to the list in the sibling order; the second then moves
    // the list below it, leaving the overlay directly above the list.
    m_list->stackUnder(this);
    show();
    update();
}

// Never consumes an event: the base result is always returned, so the list and bar still handle
// everything they receive.
bool CSkinScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (m_list.isNull()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_list.data() || watched == Bar()) {
            Realign();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CSkinScrollBar::paintEvent(QPaintEvent*) {
    if (m_list.isNull()) {
        return;
    }
    QPainter p(this);
    QScrollBar* bar = Bar();
    // The option mirrors the bar's state, so the style's thumb rectangle matches the real bar; it
    // is in bar coordinates, which equal the overlay's because both have the same size and
    // position.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (opt.orientation == Qt::Horizontal) {
        opt.state |= QStyle::State_Horizontal;
    }
    QStyle* st = bar->style();
    const QRect thumb =
        st->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    const bool vertical = m_orientation == 1;
    const int length = vertical ? height() : width();
    // Arrow length: the style's, or half the bar when it is too short for two.
    int arrow = st->pixelMetric(QStyle::PM_ScrollBarExtent, &opt, bar);
    // Example: a 30-pixel bar with a 16-pixel extent gives 30 < 33, so each arrow becomes 14
    // pixels and the track keeps 2.
    if (length < 2 * arrow + 1) {
        arrow = (length - 1) / 2;
    }
    const QRect full = rect();
    auto fill = [&](const QImage& img, const QRect& r) {
        if (!r.isEmpty()) {
            if (img.isNull()) {
                p.fillRect(r, QColor(31, 27, 41));
            } else {
                p.drawImage(r, img);
            }
        }
    };
    // The track is filled first and the arrows after it.
    if (vertical) {
        fill(m_images[2], QRect(0, arrow, full.width(), length - 2 * arrow));
        fill(m_images[0], QRect(0, 0, full.width(), arrow));
        fill(m_images[1], QRect(0, length - arrow, full.width(), arrow));
    } else {
        fill(m_images[2], QRect(arrow, 0, length - 2 * arrow, full.height()));
        fill(m_images[0], QRect(0, 0, arrow, full.height()));
        fill(m_images[1], QRect(length - arrow, 0, arrow, full.height()));
    }
    // No thumb is drawn on a bar of 45 pixels or less, when the style gives no slider rectangle,
    // or when the range is empty.
    if (length <= 45 || thumb.isEmpty() || bar->maximum() <= bar->minimum()) {
        return;
    }
    if (vertical) {
        // Cap sizes come from the cap images, 3 pixels each when an image is missing. Example:
        // thumb top 50, height 40, caps 5 and 5: top cap 50-54, middle 30 pixels from 55, bottom
        // cap from 85 (bottom 89 + 1 - 5).
        const int capA = m_images[3].isNull() ? 3 : m_images[3].height();
        const int capB = m_images[5].isNull() ? 3 : m_images[5].height();
        fill(m_images[3], QRect(0, thumb.top(), full.width(), capA));
        fill(m_images[4], QRect(0, thumb.top() + capA, full.width(), thumb.height() - capA - capB));
        fill(m_images[5], QRect(0, thumb.bottom() + 1 - capB, full.width(), capB));
        const QImage& grip = m_images[6];
        // The grip is drawn only when it fits strictly between the two caps.
        if (!grip.isNull() && thumb.height() > grip.height() + capA + capB) {
            p.drawImage((full.width() - grip.width()) / 2, thumb.center().y() - grip.height() / 2,
                        grip);
        }
    } else {
        // The same layout as the vertical case, with widths in place of heights.
        const int capA = m_images[3].isNull() ? 3 : m_images[3].width();
        const int capB = m_images[5].isNull() ? 3 : m_images[5].width();
        fill(m_images[3], QRect(thumb.left(), 0, capA, full.height()));
        fill(m_images[4],
             QRect(thumb.left() + capA, 0, thumb.width() - capA - capB, full.height()));
        fill(m_images[5], QRect(thumb.right() + 1 - capB, 0, capB, full.height()));
        const QImage& grip = m_images[6];
        if (!grip.isNull() && thumb.width() > grip.width() + capA + capB) {
            p.drawImage(thumb.center().x() - grip.width() / 2, (full.height() - grip.height()) / 2,
                        grip);
        }
    }
}
