#include "CMenuWndHook.h"

#include "CExMenu.h"
#include "CSkinFont.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

namespace {
// The one hook of the process (menus are process-wide, like the hook it
// replaces); owned by the application object.
QPointer<CMenuWndHook> g_hook;
} // namespace

void CMenuWndHook::InstallHook() {
    if (!g_hook.isNull() || QCoreApplication::instance() == nullptr) {
        return;
    }
    g_hook = new CMenuWndHook(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_hook);
}

void CMenuWndHook::UnInstallHook() {
    if (g_hook.isNull()) {
        return;
    }
    QCoreApplication::instance()->removeEventFilter(g_hook);
    delete g_hook.data();
}

bool CMenuWndHook::IsInstalled() {
    return !g_hook.isNull();
}

bool CMenuWndHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        auto* menu = qobject_cast<QMenu*>(watched);
        // Menus styled by their own code keep their look.
        if (menu != nullptr && qobject_cast<CExMenu*>(menu) == nullptr &&
            !menu->property("gmSkinned").toBool() && menu->styleSheet().isEmpty()) {
            menu->setProperty("gmSkinned", true);
            menu->setFont(CSkinFont::Arial(15));
            menu->setStyleSheet(CExMenu::SkinStyleSheet());
        }
    }
    return QObject::eventFilter(watched, event);
}
