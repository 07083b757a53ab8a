#pragma once
// Runs `trigger` (which opens a menu or a modal dialog) and, once that runs
// its own event loop, `inside`. A trigger that opens nothing leaves nothing
// pending behind it.
#include <QObject>
#include <QTimer>

#include <functional>

inline void WhileOpen(const std::function<void()>& trigger, const std::function<void()>& inside) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, inside);
    timer.start(0);
    trigger();
    timer.stop();
}
