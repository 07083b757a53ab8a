#pragma once
// A settings sub-page whose own window is not built yet: it shows an empty
// area, but its factory reset already writes the page's factory rows (main
// buttons, side buttons, performance or lighting), so the reset button gives
// the profile its factory settings.
#include "ISubPage.h"

#include <QWidget>

class CProfileStore;

class CPlaceholderSubPage : public QWidget, public ISubPage {
    Q_OBJECT
public:
    CPlaceholderSubPage(int index, CProfileStore& store, QWidget* parent);

    QWidget* Widget() override { return this; }
    void SetProfile(int pid, int position, int count) override;
    void RestoreFactory() override;

    int ProfileId() const { return m_pid; }

private:
    int m_index;
    CProfileStore& m_store;
    int m_pid = 0;
};
