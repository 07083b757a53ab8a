#pragma once
// Message boxes for tests: records each text, its buttons and the thread it
// was shown on; answers OK, and a Yes/No question with yesNoAnswer.
#include "IMessageBox.h"

#include <QList>
#include <QStringList>
#include <QThread>

class CRecordingMessageBox : public IMessageBox {
public:
    int Show(const QString& text, const QString&, Buttons shown) override {
        texts.append(text);
        buttons.append(shown);
        if (QThread::currentThread() != mainThread) {
            shownOffMainThread = true;
        }
        return shown == YesNo ? yesNoAnswer : IdOk;
    }

    QStringList texts;
    QList<Buttons> buttons;
    int yesNoAnswer = IdNo;
    QThread* mainThread = QThread::currentThread();
    bool shownOffMainThread = false;
};
