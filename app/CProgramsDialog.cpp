/*
 * Builds a modal skinned dialog that edits one profile's program patterns and the automatic-switch
 * toggle. The constructor loads the skin, seeds the switch from the caller's flags and fills the
 * editor from the store. OnMessage sends OK through Store(), which normalises the text, checks its
 * UTF-8 size against the store's limit, writes it and closes only when the write succeeds; Cancel
 * and Close reject. AutoSwitch() reads the switch back from the button.
 */
#include "CProgramsDialog.h"

#include "CBitmapBtn.h"
#include "CDatabase.h"
#include "CProfileStore.h"
#include "CProgramPatterns.h"
#include "CSkinFont.h"
#include "ControlNotify.h"
#include "IMessageBox.h"
#include "Logging.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QPainter>
#include <QPlainTextEdit>

namespace {
// Keys of the skin's controls, used with Button, KeyRect and SetLabelShown and compared against
// KeyOfControl's result in OnMessage.
enum Key {
    KeyName = 2,
    KeyPatterns = 3,
    KeySwitch = 5,
    KeyUnavailable = 6,
    KeyOk = 7,
    KeyCancel = 8,
    KeyClose = 9,
};
} // namespace

CProgramsDialog::CProgramsDialog(const CLanguage* language, CProfileStore& store,
                                 IMessageBox& messages, int pid, const QString& profileName,
                                 bool autoSwitch, bool available, FailureTeller tellFailure,
                                 QWidget* parent)
    : CSkinPage(language, parent, Kind::Floating), m_store(store), m_messages(messages), m_pid(pid),
      m_name(profileName), m_tellFailure(std::move(tellFailure)) {
    CentreOnFirstShow();
    setObjectName(QStringLiteral("programsDialog"));
    setModal(true);
    BuildSkin(QStringLiteral("skin_Programs.ini"));
    NameButtons(
        {{KeySwitch, "autoSwitch"}, {KeyOk, "ok"}, {KeyCancel, "cancel"}, {KeyClose, "close"}});
    if (CBitmapBtn* b = Button(KeySwitch)) {
        // The switch starts checked only when both flags hold; when the focused window cannot be
        // learnt it is unchecked and disabled, so AutoSwitch() returns false either way.
        b->SetCheck(autoSwitch && available ? 1 : 0);
        b->setEnabled(available);
    }
    SetLabelShown(KeyUnavailable, !available);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("programPatterns"));
    // The editor fills the skin's patterns rectangle inset by 4 pixels on every side: a rectangle
    // at (10,20) sized 200x100 becomes (14,24) sized 192x92.
    m_edit->setGeometry(KeyRect(KeyPatterns).adjusted(4, 4, -4, -4));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setFont(CSkinFont::Arial(15));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setTabChangesFocus(true);
    // A transparent background lets the skin's painted frame show through the editor.
    m_edit->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: %1; background: transparent; border: none; "
                       "selection-background-color: %2; selection-color: #ffffff; }")
            .arg(SkinColors::FromColorRef(SkinColors::kListText).name(),
                 SkinColors::FromColorRef(SkinColors::kAccent).name()));
    // A profile without a stored match opens with an empty editor.
    const std::optional<QString> stored = m_store.LoadProfileMatch(m_pid);
    m_edit->setPlainText(stored.value_or(QString()));
    m_edit->setFocus();
}

CProgramsDialog::~CProgramsDialog() = default;

bool CProgramsDialog::AutoSwitch() const {
    const CBitmapBtn* b = Button(KeySwitch);
    // A disabled switch counts as off even if it is checked, and a missing button counts as off.
    return b != nullptr && b->isEnabled() && b->GetCheck() != 0;
}

bool CProgramsDialog::Store() {
    // The limit is applied to the normalised text, which is exactly what would be stored.
    const QString patterns = CProgramPatterns(m_edit->toPlainText()).Text();
    // The limit counts UTF-8 bytes, not characters: a Chinese character takes 3 bytes. Returning
    // false leaves the dialog open with the text unchanged.
    if (patterns.toUtf8().size() > CProfileStore::kMaxMatchBytes) {
        // Refused as typed: the user shortens it, nothing is cut away.
        m_messages.Show(Text(1495));
        return false;
    }
    // The count is read before the write so the failure teller can tell which failures this write
    // added.
    const quint64 failures = m_store.Database().FailureCount();
    if (!m_store.SetProfileMatch(m_pid, patterns)) {
        qCWarning(lcFollow) << "programs of profile" << m_pid << "not stored";
        if (m_tellFailure) {
            m_tellFailure(failures);
        }
        return false;
    }
    qCInfo(lcFollow) << "profile" << m_pid << "is used for" << patterns.split(QLatin1Char('\n'));
    // The dialog closes only after the store accepted the list.
    accept();
    return true;
}

qintptr CProgramsDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message == gm::WM_COMMAND && lParam != 0) {
        // lParam carries the notifying control's object pointer; a zero lParam goes straight to
        // the base class.
        switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
        case KeyOk:
            // The result is not needed here: a refused list has already shown its message and
            // keeps the dialog open.
            Store();
            return 0;
        case KeyCancel:
        case KeyClose:
            reject();
            return 0;
        default:
            break;
        }
    }
    return CSkinPage::OnMessage(message, wParam, lParam);
}

void CProgramsDialog::PaintPage(QPainter& p) {
    // The profile the list belongs to, under the title.
    DrawLabel(p, KeyRect(KeyName), m_name, 0x34, 15, SkinColors::kListText);
}
