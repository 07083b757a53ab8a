#pragma once
// A settings page hosted by the profile page (top buttons, side buttons,
// performance, lighting). The profile page tells it which profile is
// selected and asks it to restore its factory settings on reset.
class QWidget;

class ISubPage {
public:
    virtual ~ISubPage() = default;
    virtual QWidget* Widget() = 0;
    // The selected profile changed: its id, list position and the profile count.
    virtual void SetProfile(int pid, int position, int count) = 0;
    // Writes the page's factory settings for the selected profile at once.
    virtual void RestoreFactory() = 0;
    // The profile page stored a DPI level the mouse reported for the selected
    // profile: a page that shows the current level reads it now.
    virtual void CurrentLevelStored() {}
};

// Creates the sub-page with the given index (0 top buttons, 1 side buttons,
// 2 performance, 3 lighting) as a child of parent.
class ISubPageFactory {
public:
    virtual ~ISubPageFactory() = default;
    virtual ISubPage* Create(int index, QWidget* parent) = 0;
};
