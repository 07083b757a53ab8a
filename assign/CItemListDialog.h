#pragma once
// The function dialogs that choose one item from a fixed list: mouse (kind
// 2), DPI (3), profile (5), media (7) and shortcut (8). A latching selector
// button shows the chosen item; a click on it opens the item menu (commands
// 1001 + item, width 297). Choosing an item puts its index into iClick and
// its text into keyName and byString. A fresh dialog has chosen item 0, so
// OK without a click stores the first item.
#include "CSubDialogPage.h"

class CBitmapBtn;

class CItemListDialog : public CSubDialogPage {
    Q_OBJECT
public:
    static constexpr int kFirstItemCommand = 1001;
    static constexpr int kMenuWidth = 297;

    // kind: 2, 3, 5, 7 or 8.
    CItemListDialog(const CLanguage* language, int kind, QWidget* parent);

    // Refresh: chooses item itemCommand - 1001 (the record's iClick).
    void Refresh(int itemCommand) override;

    // What choosing item `index` does; an index outside the list is ignored.
    void Select(int index);
    int CurrentItem() const { return m_current; }
    CBitmapBtn* Selector() const;
    std::vector<MenuItem> MenuItems() const;
    // The skin file of a kind's dialog (empty for other kinds).
    static QString SkinFile(int kind);

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    int m_current = 0;
};
