/*
 * Sends each row's painting to COwnerListBox::DrawLine and gives every row the list's fixed
 * height, whatever the option says.
 */
#include "COwnerListDelegate.h"

#include "COwnerListBox.h"

COwnerListDelegate::COwnerListDelegate(COwnerListBox* list)
    : QStyledItemDelegate(list), m_list(list) {}

void COwnerListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    m_list->DrawLine(*painter, option.rect, index.row());
}

QSize COwnerListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(10, COwnerListBox::kLineHeight);
}
