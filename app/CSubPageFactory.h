#pragma once
// Makes the profile page's settings sub-pages: the two button pages (once
// their services are given), the function (performance) page and the
// lighting page; a page not made here is left to the profile page's
// placeholder. A failed write on a sub-page is told by the profile page,
// which then shows what the database holds.
#include "AssignServices.h"
#include "ISubPage.h"

class CLanguage;
class CProfileStore;
class IColorChooser;

class CSubPageFactory : public ISubPageFactory {
public:
    // Everything is borrowed and must outlive the pages.
    CSubPageFactory(const CLanguage* language, CProfileStore& store, IColorChooser& colours);

    // What the button pages and their dialogs use besides the language and
    // the store (key codes, file chooser, messages, the macro dialog).
    void SetButtonServices(const AssignServices& services);

    ISubPage* Create(int index, QWidget* parent) override;

private:
    const CLanguage* m_language;
    CProfileStore& m_store;
    IColorChooser& m_colours;
    AssignServices m_buttons;
    bool m_buttonsGiven = false;
};
