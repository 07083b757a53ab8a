#pragma once
// Skins every popup menu of the process between InstallHook and
// UnInstallHook: menus that other code opens (an edit's context menu, the
// notification-area menu) get the same colours and font as CExMenu.
#include <QObject>

class CMenuWndHook : public QObject {
    Q_OBJECT
public:
    static void InstallHook();
    static void UnInstallHook();
    static bool IsInstalled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CMenuWndHook(QObject* parent) : QObject(parent) {}
};
