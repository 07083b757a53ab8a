#pragma once
// The launch dialog (kind 6): a program (item 0), chosen with the file
// chooser, or a web address (item 1), typed into the address box.
//
// A program is stored with its path exactly as chosen in byString (paths are
// case-sensitive here) and its file name in upper case as keyName, the
// button's caption. A chosen file that does not exist, or whose path is too
// long to be stored whole, is refused with a message and changes nothing. An address is stored as
// typed, keyName "http". The two options act as a radio pair following iClick.
#include "CSubDialogPage.h"

class CBitmapBtn;
class CBmpEdit;
class IFileDialogs;
class IMessageBox;

class CSetLaunchDialog : public CSubDialogPage {
    Q_OBJECT
public:
    static constexpr int kAddressBoxId = 4012;
    // language string ids
    static constexpr int kProgramOptionText = 76;
    static constexpr int kWebOptionText = 93;
    static constexpr int kExeFilterText = 1400;
    static constexpr int kAllFilterText = 1401;
    static constexpr int kMissingTargetText = 1402;
    static constexpr int kLongPathText = 1403;
    // What the byString column keeps whole.
    static constexpr int kMaxPathBytes = 254;

    CSetLaunchDialog(const CLanguage* language, IFileDialogs* files, IMessageBox* messages,
                     QWidget* parent);

    void Refresh(int itemCommand) override;

    // The user's actions.
    void ChooseProgramOption();
    void Browse();
    void ChooseWebOption();
    void AddressEdited(const QString& text);

    // Whether a text names a program (".exe" or ".EXE") or a web address
    // ("HTTP", "http", "WWW", "www"); exact substring tests.
    static bool NamesProgram(const QString& text);
    static bool NamesAddress(const QString& text);
    // The file chooser's filter.
    QString Filter() const;

    CBitmapBtn* ProgramOption() const;
    CBitmapBtn* BrowseButton() const;
    CBitmapBtn* WebOption() const;
    CBmpEdit* AddressBox() const { return m_address; }

protected:
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

private:
    void ShowOptions();

    IFileDialogs* m_files;
    IMessageBox* m_messages;
    CBmpEdit* m_address = nullptr;
    bool m_settingAddress = false;
};
