/*
 * MessageRecorder stands in for a page: its controls report to it through the CMessageTarget
 * interface, and it keeps every report in arrival order. event() offers each event to
 * CMessageTarget::DispatchEvent first and passes it to QWidget::event only when that returns
 * false. OnMessage appends each message it receives to messages. Of and WParamsOf filter that list
 * by message number.
 */
#pragma once
// A parent widget that records the program messages its controls send.
#include "CMessageTarget.h"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

class MessageRecorder : public QWidget, public CMessageTarget {
public:
    struct Message {
        quint32 message;
        quintptr wParam;
        qintptr lParam;
    };

    // The 400x300 size leaves room for the controls the tests place, such as a 212-wide slider.
    explicit MessageRecorder(QWidget* parent = nullptr) : QWidget(parent) { resize(400, 300); }

    // Answers 0 to every message.
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
    // The || short-circuits, so an event DispatchEvent accepts never reaches QWidget::event.
    bool event(QEvent* e) override { return CMessageTarget::DispatchEvent(e) || QWidget::event(e); }

    // Returns copies of the matching entries in arrival order. Unlike WParamsOf, it does not
    // deliver posted events first, so a message still queued is missing here.
    std::vector<Message> Of(quint32 message) const {
        std::vector<Message> out;
        for (const Message& m : messages) {
            if (m.message == message) {
                out.push_back(m);
            }
        }
        return out;
    }

    // The wParams of every `message` so far, posted ones delivered first.
    std::vector<quintptr> WParamsOf(quint32 message) {
        // Delivers only the events posted to this widget, so queued reports are recorded before
        // the list is read.
        QCoreApplication::sendPostedEvents(this);
        std::vector<quintptr> out;
        for (const Message& m : Of(message)) {
            out.push_back(m.wParam);
        }
        return out;
    }

    std::vector<Message> messages;
};
