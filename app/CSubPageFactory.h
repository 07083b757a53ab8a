#pragma once
// Makes the profile page's settings sub-pages: the function (performance)
// page and the lighting page; the pages not built here (index 0 and 1) are
// left to the profile page's placeholder. A failed write on a sub-page is
// told by the profile page, which then shows what the database holds.
#include "ISubPage.h"

class CLanguage;
class CProfileStore;
class IColorChooser;

class CSubPageFactory : public ISubPageFactory {
public:
    // Everything is borrowed and must outlive the pages.
    CSubPageFactory(const CLanguage* language, CProfileStore& store, IColorChooser& colours);

    ISubPage* Create(int index, QWidget* parent) override;

private:
    const CLanguage* m_language;
    CProfileStore& m_store;
    IColorChooser& m_colours;
};
