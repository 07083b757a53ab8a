#pragma once
// The profile page: the profile selector (drop-down list, add, delete, a menu
// with copy, import and export, in-place renaming), the tabs of the four
// settings sub-pages, and the reset button. It owns the upload: every change
// of the selected profile reaches the mouse through it.
#include "CSkinPage.h"
#include "INotificationHandler.h"

#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class CBitmapBtn;
class COwnerListBox;
class CProfileStore;
class CProfileUploader;
class IFileDialogs;
class IMessageBox;
class ISubPage;
class ISubPageFactory;
class IProfileSource;
class QLineEdit;

class CProfilePage : public CSkinPage {
    Q_OBJECT
public:
    static constexpr int kListId = 1000;
    static constexpr int kMaxProfiles = 5;
    enum Command { CmdCopy = 1001, CmdImport = 1002, CmdExport = 1003, CmdPrograms = 1004 };
    enum SubPage { SubTopButtons = 0, SubSideButtons = 1, SubPerformance = 2, SubLighting = 3 };

    struct Services {
        CProfileStore& store;
        IProfileSource& source;
        CProfileUploader& uploader;
        IMessageBox& messageBox;
        IFileDialogs& fileDialogs;
        ISubPageFactory* subPages = nullptr; // null: empty pages
        int userId = 0;
        QString email;
        int* currentProfileId = nullptr; // the application-wide current profile id
    };

    CProfilePage(const CLanguage* language, Services services, QWidget* parent = nullptr);
    ~CProfilePage() override;

    // Reloads the profile list and takes the remembered position.
    void LoadList();
    // Uploads the selected profile; false when nothing is selected or the
    // profile could not be read. The result follows as uploaded().
    bool UploadSelected();
    // Profiles were changed outside the page (gmouse-ctl): reloads the list
    // and the sub-pages, and uploads the selected profile when asked.
    void ReloadAfterOutsideChange(bool uploadSelected);
    // Selects the listed profile pid as a choice in the list does: the
    // sub-pages follow and it is uploaded (when it was not selected). A name
    // being typed is kept first. False when pid is not listed.
    bool SelectProfile(int pid);
    // The mouse switched profiles itself: move the selection, no upload.
    void OnProfileSwitch(ProfileSwitchKind kind);
    // The mouse changed its DPI level itself (index 0..4) for the selected
    // profile. The level is stored shortly after, once for a burst of
    // reports (the last one wins), so a flood of reports does not hold up the
    // window with a database write each.
    void OnDpiLevel(int levelIndex);
    // Stores a reported DPI level that is still waiting. Runs before anything
    // reads or writes the profile's rows (uploads, reset, import, export,
    // copy) and when the page closes.
    void StoreDpiLevel();
    bool DpiLevelWaiting() const { return m_dpiLevel >= 0; }

    int CurrentPosition() const { return m_position; }
    int CurrentProfileId() const { return m_pid; }
    QString CurrentName() const { return m_name; }
    int ProfileCount() const;
    int SubPageIndex() const { return m_subIndex; }
    ISubPage* SubPageAt(int index) const { return m_subPages[static_cast<size_t>(index)]; }
    COwnerListBox* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    bool IsListOpen() const { return m_listOpen; }
    bool IsEditing() const { return m_editing; }
    int LastStoredChange() const { return m_lastChange; }

    // The user's actions, as the buttons and menu carry them out.
    void AddProfile();
    void CopyProfile();
    void DeleteProfile();
    void ImportProfile();
    void ExportProfile();
    void StartRename();
    void EndRename();
    void ResetProfile();
    void ShowSubPage(int index);
    void ToggleList();
    // Selects a list position as a click in the open list and its closing do.
    void ChooseFromList(int position);

    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

    // The database's failure count, taken before a change.
    quint64 StoreFailures() const;
    // When a change failed since failuresBefore: tells the user why, once,
    // and shows what the database holds. True when it failed.
    bool TellStoreFailure(quint64 failuresBefore);

signals:
    // After every upload attempt: the position and id that were sent.
    void uploaded(int position, int pid, bool sent);
    // The menu's "Programs…": the programs of the selected profile.
    void programsRequested(int pid);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void PaintPage(QPainter& p) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnButton(int key);
    void OnListNotify(int code);
    void TakeSelection();
    void CloseList();
    // Escape: the list closes on the profile that was chosen before it opened.
    void CancelList();
    // A selection made in the list reaches the sub-pages and the mouse.
    void ConfirmSelection();
    void ApplyProfileToSubPages();
    void UpdateButtons();
    void SetSelectorCaption(const QString& text);
    ISubPage* EnsureSubPage(int index);

    Services m_s;
    COwnerListBox* m_list = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    // Sub-pages are child widgets: the page's widget tree owns them.
    std::array<ISubPage*, 4> m_subPages{};

    int m_position = 0; // remembered list position
    int m_pid = 0;
    int m_prevPid = 0;
    QString m_name;
    int m_subIndex = SubTopButtons;
    int m_lastChange = 0;
    bool m_listOpen = false;
    bool m_editing = false;
    bool m_ready = false;
    bool m_loading = false;

    // A DPI level reported by the mouse and not stored yet (level -1: none).
    QTimer m_dpiTimer;
    int m_dpiPid = 0;
    int m_dpiLevel = -1;
    bool m_dpiWriteFailed = false; // the failure was told; quiet until a write succeeds
};
