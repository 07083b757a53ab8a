/*
 * Lets a button launch either a program picked with the file chooser or a typed web address,
 * keeping the choice in the working record inherited from CSubDialogPage. OnMessage routes command
 * notifications: edits of the address box go to AddressEdited, and clicks on the three skin
 * buttons go to ChooseProgramOption, Browse or ChooseWebOption. Each of these sets iClick first
 * and calls ShowOptions, so the two option buttons mirror it as a radio pair. Refresh redraws from
 * a record handed in by the Setup dialog. m_settingAddress marks text set by code, so the box's
 * update notification then leaves the record alone.
 */
#include "CSetLaunchDialog.h"

#include "CBitmapBtn.h"
#include "CBmpEdit.h"
#include "CButtonFunctions.h"
#include "ControlNotify.h"
#include "IFileDialogs.h"
#include "IMessageBox.h"
#include "Logging.h"
#include "Messages.h"

#include <QFileInfo>

namespace {
enum Key { KeyProgram = 1, KeyBrowse = 2, KeyWeb = 3, KeyAddress = 4 };
constexpr int kOptionChars = 29;
} // namespace

CSetLaunchDialog::CSetLaunchDialog(const CLanguage* language, IFileDialogs* files,
                                   IMessageBox* messages, QWidget* parent)
    : CSubDialogPage(language, static_cast<int>(FunctionKind::Launch), parent), m_files(files),
      m_messages(messages) {
    BuildSkin(QStringLiteral("skin_setLaunch.ini"));
    // Gives the three skin buttons object names and the same font and colours; a button that
    // Button returns null for is skipped.
    static const std::pair<int, const char*> names[] = {
        {KeyProgram, "programOption"}, {KeyBrowse, "browseButton"}, {KeyWeb, "webOption"}};
    for (const auto& [key, name] : names) {
        if (CBitmapBtn* b = Button(key)) {
            b->setObjectName(QString::fromLatin1(name));
            b->SetFontHeight(15);
            b->SetButtonColor(0x646464, 0x991580, 0xFFFFFF, 0x969696);
        }
    }
    if (CBitmapBtn* b = ProgramOption()) {
        // Option captions are cut to kOptionChars characters, so a 40-character text shows only
        // its first 29.
        b->SetCaption(Text(kProgramOptionText).left(kOptionChars));
    }
    if (CBitmapBtn* b = WebOption()) {
        b->SetCaption(Text(kWebOptionText).left(kOptionChars));
    }
    m_address = new CBmpEdit(this);
    // The box takes the skin's address rectangle, less 2 pixels at its right edge.
    m_address->Create(0x10010080, KeyRect(KeyAddress).adjusted(0, 0, -2, 0), this, kAddressBoxId);
    m_address->setObjectName(QStringLiteral("addressBox"));
    m_address->SetFontHeight(5);
    m_address->SetAlign(1);
    m_address->SetColors(0xFBFBFB, 0x291B1F);
    // What the byString column keeps whole.
    m_address->SetMaxUtf8Bytes(kMaxPathBytes);
    // Checks the program option at start, since a fresh record has iClick 0.
    ShowOptions();
}

CBitmapBtn* CSetLaunchDialog::ProgramOption() const {
    return Button(KeyProgram);
}
CBitmapBtn* CSetLaunchDialog::BrowseButton() const {
    return Button(KeyBrowse);
}
CBitmapBtn* CSetLaunchDialog::WebOption() const {
    return Button(KeyWeb);
}

bool CSetLaunchDialog::NamesProgram(const QString& text) {
    return text.contains(QLatin1String(".exe")) || text.contains(QLatin1String(".EXE"));
}

bool CSetLaunchDialog::NamesAddress(const QString& text) {
    for (const char* s : {"HTTP", "http", "WWW", "www"}) {
        if (text.contains(QLatin1String(s))) {
            return true;
        }
    }
    return false;
}

QString CSetLaunchDialog::Filter() const {
    return Text(kExeFilterText) + QStringLiteral(";;") + Text(kAllFilterText);
}

void CSetLaunchDialog::ShowOptions() {
    if (CBitmapBtn* b = ProgramOption()) {
        // Exactly one option is checked: iClick 0 checks the program option, and any other value
        // checks the web option.
        b->SetCheck(m_record.iClick == 0 ? 1 : 0);
        b->update();
    }
    if (CBitmapBtn* b = WebOption()) {
        b->SetCheck(m_record.iClick == 0 ? 0 : 1);
        b->update();
    }
}

void CSetLaunchDialog::Refresh(int) {
    ShowOptions();
    // Stored text is shown only when it does not look like the other kind: a program record whose
    // byString contains "www" keeps the old Browse caption, and an address record whose byString
    // contains ".exe" leaves the box unchanged.
    if (m_record.iClick == 0) {
        if (!NamesAddress(m_record.byString)) {
            if (CBitmapBtn* b = BrowseButton()) {
                b->SetCaption(m_record.keyName);
                b->repaint();
            }
        }
    } else if (!NamesProgram(m_record.byString)) {
        // The flag makes AddressEdited ignore any update notification raised by this setText, so
        // the record is not rewritten from the box.
        m_settingAddress = true;
        m_address->setText(m_record.byString);
        m_settingAddress = false;
        m_address->repaint();
    }
    update();
}

void CSetLaunchDialog::ChooseProgramOption() {
    m_record.iClick = 0;
    ShowOptions();
    update();
}

void CSetLaunchDialog::Browse() {
    // The program option is chosen even when the chooser is then cancelled or refused; in those
    // cases byString and keyName stay as they were.
    m_record.iClick = 0;
    ShowOptions();
    if (m_files == nullptr) {
        return;
    }
    const QString path = m_files->OpenFileName(this, QString(), Filter());
    if (path.isEmpty()) {
        return; // cancelled: the record stays as it was
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        qCWarning(lcAssign) << "launch target" << path << "does not exist";
        if (m_messages != nullptr) {
            m_messages->Show(Text(kMissingTargetText));
        }
        return;
    }
    // The limit counts UTF-8 bytes, not characters: 200 characters with 30 two-byte letters make
    // 230 bytes and fit, while 130 three-byte characters make 390 bytes and are refused.
    if (path.toUtf8().size() > kMaxPathBytes) {
        // Cut to fit, it would name another file.
        qCWarning(lcAssign) << "launch target" << path << "is too long to be stored";
        if (m_messages != nullptr) {
            m_messages->Show(Text(kLongPathText));
        }
        return;
    }
    // The path as chosen: upper-casing it would name another file here.
    m_record.byString = path;
    // For a chosen /opt/tools/run.exe, keyName becomes RUN.EXE and byString keeps the path
    // unchanged.
    m_record.keyName = info.fileName().toUpper();
    CButtonFunctions::FitTexts(m_record);
    // The caption changes only for a name containing .exe or .EXE, or for an executable regular
    // file; otherwise the record is still updated but the button keeps its old caption, and it is
    // repainted either way.
    if (NamesProgram(m_record.keyName) || (info.isFile() && info.isExecutable())) {
        if (CBitmapBtn* b = BrowseButton()) {
            b->SetCaption(m_record.keyName);
        }
    }
    if (CBitmapBtn* b = BrowseButton()) {
        b->repaint();
    }
}

void CSetLaunchDialog::ChooseWebOption() {
    m_record.iClick = 1;
    ShowOptions();
    // keyName becomes http even when the box keeps its old text, because byString is copied into
    // the box only when it already looks like an address, so a program path stays out of the box.
    m_record.keyName = QStringLiteral("http");
    if (NamesAddress(m_record.byString)) {
        m_settingAddress = true;
        m_address->setText(m_record.byString);
        m_settingAddress = false;
    }
    update();
}

void CSetLaunchDialog::AddressEdited(const QString& text) {
    if (m_settingAddress) {
        return;
    }
    // Typing an address chooses the web-address option.
    if (m_record.iClick != 1) {
        m_record.iClick = 1;
        ShowOptions();
    }
    // Each edit stores the box's whole current text, so an emptied box leaves an empty byString.
    m_record.byString = text;
    m_record.keyName = QStringLiteral("http");
    CButtonFunctions::FitTexts(m_record);
}

qintptr CSetLaunchDialog::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    if (message != gm::WM_COMMAND) {
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
    // Address box notifications are recognised by their sender; those other than EN_UPDATE are
    // consumed without effect.
    if (gm::IsSender(lParam, m_address)) {
        if (gm::CommandCode(wParam) == gm::EN_UPDATE) {
            AddressEdited(m_address->text());
        }
        return 0;
    }
    // Any other command is mapped by its sending control to a skin key; unknown senders are
    // ignored and still answered with 0.
    switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
    case KeyProgram:
        ChooseProgramOption();
        break;
    case KeyBrowse:
        Browse();
        break;
    case KeyWeb:
        ChooseWebOption();
        break;
    default:
        break;
    }
    return 0;
}
