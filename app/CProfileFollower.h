#pragma once
// Profiles that follow the program in use. While "Switch profiles
// automatically" is on and the mouse is connected, each time the focus moves
// to another program the follower picks the profile for it:
//
// - the first profile (in list order) one of whose program patterns matches
//   the program's executable name or window class;
// - when none matches, the profile that was chosen by hand last (in the list,
//   on the mouse, with gmouse-ctl: any choice the follower did not make).
//
// The profile is selected and uploaded only when it is not the selected one
// already, at most once per focus change. A choice made by hand or on the
// mouse stays until the focus moves to another program; focus moving between
// windows of one program, or to the program's own windows, changes nothing.
// While an upload runs (or waits), the switch waits for it to end; a later
// focus change replaces a waiting one, so only the latest program counts.
//
// The switch is kept in config.ini (CAutoSwitchSetting) and set in the
// programs dialog, which the follower opens for the profile menu's
// "Programs…".
#include "CProgramPatterns.h"
#include "CProgramsDialog.h"

#include <QObject>
#include <QPointer>

class CProfilePage;
class CProfileStore;
class CProfileUploader;
class IFocusWatcher;
class IMessageBox;

class CProfileFollower : public QObject {
    Q_OBJECT
public:
    // connectionState: the application-wide state (1 = mouse connected);
    // userFolder: the per-user folder (config.ini), with '/'.
    CProfileFollower(CProfilePage& page, CProfileStore& store, const CProfileUploader& uploader,
                     const int& connectionState, IFocusWatcher& watcher, IMessageBox& messages,
                     QString userFolder);
    ~CProfileFollower() override;

    // Starts the watcher and takes the switch from config.ini; false (and
    // the switch stays off) when this desktop cannot be watched.
    bool Start();
    // Whether the focus can be followed here (the watcher started).
    bool Available() const;

    // The switch (not stored). Turning it on applies the program focused now.
    void SetEnabled(bool enabled);
    // Opens the programs dialog for profile pid; on OK stores the switch.
    void EditPrograms(int pid);
    bool Enabled() const { return m_enabled; }

    // A report of the watcher: the program that owns the focused window.
    void OnFocus(const ProgramIdentity& program);

    // The programs dialog while it is open.
    CProgramsDialog* ProgramsDialog() const { return m_dialog; }
    // The profile chosen by hand last, as the follower knows it (0: none yet).
    int HandPickedPid() const { return m_handPid; }
    // True while a switch waits for an upload to end.
    bool SwitchWaiting() const { return m_pending; }
    // The profile whose patterns match the program, 0 for none.
    int MatchingProfile(const ProgramIdentity& program);

private:
    // Carries out the waiting switch unless an upload runs.
    void Apply();
    bool UploadRunning() const;

    CProfilePage& m_page;
    CProfileStore& m_store;
    const CProfileUploader& m_uploader;
    const int& m_connectionState;
    IFocusWatcher& m_watcher;
    IMessageBox& m_messages;
    QString m_userFolder;
    QPointer<CProgramsDialog> m_dialog;
    bool m_enabled = false;
    bool m_pending = false;
    bool m_started = false;
    bool m_haveProgram = false;
    ProgramIdentity m_program;
    int m_handPid = 0;
    int m_lastSet = 0; // the profile the follower selected (or found selected) last
};
