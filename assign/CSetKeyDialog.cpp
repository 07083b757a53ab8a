#include "CSetKeyDialog.h"

#include "CBmpEdit.h"
#include "CButtonFunctions.h"
#include "CKeyNames.h"
#include "CQtVirtualKey.h"
#include "Logging.h"

#include <QKeyEvent>

namespace {
enum Key { KeyHint = 1, KeyBoxRect = 2 };
}

CSetKeyDialog::CSetKeyDialog(const CLanguage* language, std::function<int(int)> deviceCode,
                             QWidget* parent)
    : CSubDialogPage(language, static_cast<int>(FunctionKind::Key), parent),
      m_deviceCode(std::move(deviceCode)) {
    BuildSkin(QStringLiteral("skin_setKey.ini"));
    m_box = new CBmpEdit(this);
    m_box->Create(0x10010080, KeyRect(KeyBoxRect), this, kKeyBoxId);
    m_box->setObjectName(QStringLiteral("keyBox"));
    m_box->SetFontHeight(8);
    m_box->SetAlign(0);
    m_box->SetColors(0xFBFBFB, 0x291B1F);
    // Typed characters never reach the text: the box only shows names.
    m_box->setReadOnly(true);
    // No input method: a composed character must not replace the key name.
    m_box->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_box->setText(m_record.keyName);
    m_box->installEventFilter(this);
    installEventFilter(this);
    setFocusProxy(m_box);
}

void CSetKeyDialog::showEvent(QShowEvent* event) {
    CSubDialogPage::showEvent(event);
    m_box->setFocus();
}

void CSetKeyDialog::Refresh(int) {
    // The key box shows the record's key, all selected.
    m_box->setText(m_record.keyName);
    m_box->setEnabled(true);
    m_box->show();
    m_box->setFocus();
    m_box->selectAll();
    update();
}

void CSetKeyDialog::Capture(int vk, int codeKey) {
    const int v = vk & 0xFF;
    // Shift, Ctrl and Alt keep their common code and name; the mouse sends
    // the one that was pressed, which only the sided code names.
    const int code = codeKey < 0 ? v : codeKey & 0xFF;
    ++m_captures;
    const QString name = Language() != nullptr ? CKeyNames::Name(v, *Language()) : QString();
    m_record.keyName = name;
    m_record.byString = name;
    m_record.byFun = CButtonFunctions::kKeyCode;
    m_record.byVKey = v;
    m_record.byID = m_deviceCode ? m_deviceCode(code) : 0;
    m_box->setText(name);
    qCDebug(lcAssign) << "key dialog captured virtual key" << v << name << "device code"
                      << m_record.byID;
}

bool CSetKeyDialog::OnKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int vk = CQtVirtualKey::FromEvent(*key);
    if (event->type() == QEvent::ShortcutOverride) {
        // No shortcut or mnemonic acts while a key is being captured; the
        // press follows as an ordinary key press.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (vk == kPrintScreen) {
            if (key->isAutoRepeat() || m_printDown) {
                return true;
            }
            m_printDown = true;
        }
        if (vk >= 0 && !key->isAutoRepeat()) {
            Capture(vk, CQtVirtualKey::Sided(vk, key->nativeVirtualKey()));
        }
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        if (vk == kPrintScreen && !key->isAutoRepeat()) {
            // Some systems report Print Screen only as a release.
            if (!m_printDown) {
                Capture(vk);
            }
            m_printDown = false;
        }
        return true;
    }
    return false;
}

bool CSetKeyDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched == m_box || watched == this) {
            return OnKey(event);
        }
        break;
    case QEvent::InputMethod:
        return watched == m_box;
    default:
        break;
    }
    return CSubDialogPage::eventFilter(watched, event);
}
