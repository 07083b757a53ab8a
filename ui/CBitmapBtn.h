#pragma once
// A skinned push button drawn from four state images cut out of the page's
// skin images (normal, over, down, disable), with an optional caption.
//
// A click (press and release inside the button with the left mouse button)
// reaches the parent as gm::WM_COMMAND: wParam = (BN_CLICKED, control id),
// lParam = this button (see ControlNotify.h). A latching button
// (SetCheckedButton(1)) toggles its check state on each click before it
// reports. A button given a notification number sends its parent
// gm::MSG_BUTTON_MOUSE_STATUS (wParam = new mouse status, lParam = the number)
// whenever its mouse status changes.
//
// Mouse status: 0 normal, 1 the pointer is over it, 2 pressed.
// The four colours of SetButtonColor are the caption colours of the four
// states, in CopyFrom's order: normal, over, down (pressed or checked),
// disabled (drawn at half strength over the background).
// SetAlign codes: see ui/SKINS.md (0 centred, 1 left, 2 right, 6 after a
// marker, 10 caption).
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class CSkinStateImages;

class CBitmapBtn : public QWidget {
    Q_OBJECT
public:
    enum Align {
        AlignCentre = 0,
        AlignLeft = 1,
        AlignRight = 2,
        AlignMarker = 6,
        AlignCaption = 10
    };

    explicit CBitmapBtn(QWidget* parent = nullptr);

    // Ordinary creation: caption, window style (0x10000000 visible), rectangle
    // in parent coordinates, parent and control id.
    bool Create(const QString& text, quint32 style, const QRect& rect, QWidget* parent, int id);

    // Cuts the four state images at `rect` out of page-sized images.
    void CopyFrom(const QRect& rect, const QImage& normal, const QImage& over, const QImage& down,
                  const QImage& disable);
    // Takes the state images from a page's shared set instead (piece number
    // from AddPiece): a state's image is read only when the button first
    // shows that state.
    void SetStateImages(std::shared_ptr<CSkinStateImages> images, int piece);

    void SetCheck(int check);
    int GetCheck() const { return m_check; }
    void SetCheckedButton(int latching) { m_latching = latching != 0; }
    bool IsCheckedButton() const { return m_latching; }
    void SetTooltipText(const QString& text, int activate = 1);
    void SetCaption(const QString& text);
    const QString& GetCaption() const { return m_caption; }
    void SetFontHeight(int height, int bold = 0);
    int FontHeight() const { return m_fontHeight; }
    void SetAlign(int align);
    int GetAlign() const { return m_align; }
    void SetButtonColor(quint32 normal, quint32 over, quint32 down, quint32 disabled);
    const std::array<quint32, 4>& ButtonColors() const { return m_colors; }
    void SetMouseStatus(int status);
    int GetMouseStatus() const { return m_status; }
    void SetNotifyNumber(int number) { m_notify = number; }
    int NotifyNumber() const { return m_notify; }
    int ControlId() const { return m_id; }

    // The caption colour for the current state (what paintEvent uses).
    QColor CurrentTextColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Draws the state image (or a plain fallback when the skin has none).
    void PaintFace(QPainter& p);
    void PaintCaption(QPainter& p);
    // Sends the click to the parent.
    virtual void Clicked();

private:
    void ChangeStatus(int status);

    std::array<QImage, 4> m_images;
    std::shared_ptr<CSkinStateImages> m_stateImages;
    int m_piece = -1;
    std::array<quint32, 4> m_colors{0x646464, 0x991580, 0xFFFFFF, 0x969696};
    QString m_caption;
    int m_id = 0;
    int m_check = 0;
    bool m_latching = false;
    int m_fontHeight = 15;
    bool m_bold = false;
    int m_align = AlignCentre;
    int m_status = 0;
    int m_notify = 0;
    bool m_pressed = false;
};
