/*
 * A QMenu whose whole look comes from SkinStyleSheet, which CMenuWndHook also applies to other
 * menus. Each item keeps its id in the action's data. AppendMenuA writes the id, and ItemIds,
 * ChooseId and TrackPopupMenu read it back.
 */
#include "CExMenu.h"

#include "CMessageEvent.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QAction>

CExMenu::CExMenu(const QFont& font, QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("skinPopupMenu"));
    setFont(font);
    setStyleSheet(SkinStyleSheet());
}

QString CExMenu::SkinStyleSheet(int itemHeight) {
    const QString accent = SkinColors::FromColorRef(SkinColors::kAccent).name();
    const QString text = SkinColors::FromColorRef(0x9B9B9B).name();
    // Item height becomes vertical padding around a 15-pixel line. A height of 25 gives (25 - 15)
    // / 2 = 5, heights under 15 give 0, and 0 (no height given) gives 5.
    const int padV = itemHeight > 0 ? qMax(0, (itemHeight - 15) / 2) : 5;
    return QStringLiteral(
               "QMenu { background: #0b080d; border: 1px solid %1; padding: 3px 0px; }"
               "QMenu::item { color: %2; background: transparent; padding: %3px 18px %3px 14px; }"
               "QMenu::item:selected { color: #ffffff; background: %1; }"
               "QMenu::item:disabled { color: #3c3c3c; }"
               "QMenu::separator { height: 1px; background: #2a1f30; margin: 3px 8px; }"
               "QMenu::indicator { width: 0px; }")
        .arg(accent, text)
        .arg(padV);
}

bool CExMenu::AppendMenuA(int id, const QString& text, unsigned flags, int itemHeight) {
    if ((flags & MF_SEPARATOR) != 0) {
        addSeparator();
        return true;
    }
    QAction* action = addAction(text);
    action->setData(id);
    action->setEnabled((flags & MF_GRAYED) == 0);
    // Checked items show in bold, since the style sheet gives the indicator zero width.
    if ((flags & MF_CHECKED) != 0) {
        action->setCheckable(true);
        action->setChecked(true);
        QFont f = font();
        f.setBold(true);
        action->setFont(f);
    }
    // The sheet is rebuilt only when the height changes. The whole menu uses one sheet, so the
    // last non-zero height applies to every item.
    if (itemHeight > 0 && itemHeight != m_itemHeight) {
        m_itemHeight = itemHeight;
        setStyleSheet(SkinStyleSheet(itemHeight));
    }
    return true;
}

void CExMenu::SetWidth(int pixels) {
    setMinimumWidth(qMax(0, pixels));
}

QList<int> CExMenu::ItemIds() const {
    QList<int> ids;
    for (QAction* a : actions()) {
        if (!a->isSeparator()) {
            ids.append(a->data().toInt());
        }
    }
    return ids;
}

bool CExMenu::ChooseId(int id) {
    for (QAction* a : actions()) {
        if (!a->isSeparator() && a->isEnabled() && a->data().toInt() == id) {
            a->trigger();
            // Closing the menu makes a blocking exec in TrackPopupMenu return.
            close();
            return true;
        }
    }
    return false;
}

int CExMenu::TrackPopupMenu(unsigned, int x, int y, QObject* owner) {
    int chosen = 0;
    QMetaObject::Connection c = connect(this, &QMenu::triggered, this,
                                        [&chosen](QAction* a) { chosen = a->data().toInt(); });
    exec(QPoint(x, y));
    disconnect(c);
    // 0 stands for "nothing chosen", so an item whose id is 0 is neither sent nor told apart from
    // a dismissal.
    if (chosen != 0 && owner != nullptr) {
        gm::SendMessage(owner, gm::WM_COMMAND, static_cast<quintptr>(chosen), 0);
    }
    return chosen;
}
