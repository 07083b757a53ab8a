#pragma once
// Message boxes for tests: records each text and the thread it was shown on,
// answers OK.
#include "IMessageBox.h"

#include <QStringList>
#include <QThread>

class CRecordingMessageBox : public IMessageBox {
public:
    int Show(const QString& text, const QString&, Buttons) override {
        texts.append(text);
        if (QThread::currentThread() != mainThread) {
            shownOffMainThread = true;
        }
        return IdOk;
    }

    QStringList texts;
    QThread* mainThread = QThread::currentThread();
    bool shownOffMainThread = false;
};
