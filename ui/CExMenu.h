#pragma once
// An owner-drawn popup menu in the skin's colours and font.
//
// AppendMenuA(id, text, flags, height): flags MF_GRAYED (0x1), MF_CHECKED
// (0x8) and MF_SEPARATOR (0x800) as usual; height is the item height in pixels
// (0 = fitted to the font). SetWidth sets the smallest width in pixels; an
// item text wider than that widens the menu so every text fits.
// TrackPopupMenu shows the menu at a screen point and blocks until it closes;
// the chosen id is sent to the owner as gm::WM_COMMAND (wParam = id, lParam 0)
// and also returned (0 when nothing was chosen).
#include <QFont>
#include <QMenu>

class CExMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr unsigned MF_GRAYED = 0x0001;
    static constexpr unsigned MF_CHECKED = 0x0008;
    static constexpr unsigned MF_SEPARATOR = 0x0800;
    static constexpr unsigned TPM_RIGHTBUTTON = 0x0002;

    explicit CExMenu(const QFont& font, QWidget* parent = nullptr);

    bool AppendMenuA(int id, const QString& text, unsigned flags = 0, int itemHeight = 0);
    void SetWidth(int pixels);
    int TrackPopupMenu(unsigned flags, int x, int y, QObject* owner);
    // Ids in menu order (separators left out).
    QList<int> ItemIds() const;
    // Chooses an item as if clicked (for a caller that drives the menu itself).
    bool ChooseId(int id);

    // The style sheet shared by every skinned popup menu.
    static QString SkinStyleSheet(int itemHeight = 0);

private:
    int m_itemHeight = 0;
};
