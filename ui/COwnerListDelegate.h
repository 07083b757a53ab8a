#pragma once
// Item delegate of COwnerListBox: hands the drawing of each line to the list
// and gives every line the list's fixed height.
#include <QStyledItemDelegate>

class COwnerListBox;

class COwnerListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit COwnerListDelegate(COwnerListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    COwnerListBox* m_list;
};
