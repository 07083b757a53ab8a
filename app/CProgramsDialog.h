#pragma once
// The programs dialog ("Programs…" in the profile menu): the programs the
// selected profile is used for, one pattern a line (CProgramPatterns), and
// the switch "Switch profiles automatically" for the whole program. On a
// desktop whose focused window cannot be learnt it says so and the switch
// is disabled; the list can still be edited.
//
// OK stores the list (normalised: trimmed, no blank lines) and closes; a list
// the column cannot keep whole is refused with a message and the dialog
// stays open with the text as typed, so nothing is lost. Cancel and the close
// button change nothing.
#include "CSkinPage.h"

#include <functional>

class CProfileStore;
class IMessageBox;
class QPlainTextEdit;

class CProgramsDialog : public CSkinPage {
    Q_OBJECT
public:
    // Told when the store refused the list (with the failure count taken
    // before the write): shows the reason to the user.
    using FailureTeller = std::function<void(quint64 failuresBefore)>;

    CProgramsDialog(const CLanguage* language, CProfileStore& store, IMessageBox& messages, int pid,
                    const QString& profileName, bool autoSwitch, bool available,
                    FailureTeller tellFailure, QWidget* parent);
    ~CProgramsDialog() override;

    QPlainTextEdit* PatternEdit() const { return m_edit; }
    // The switch as the user left it.
    bool AutoSwitch() const;
    // What OK does: true when the list was stored and the dialog closed.
    bool Store();

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    void PaintPage(QPainter& p) override;

private:
    CProfileStore& m_store;
    IMessageBox& m_messages;
    int m_pid;
    QString m_name;
    FailureTeller m_tellFailure;
    QPlainTextEdit* m_edit = nullptr;
};
