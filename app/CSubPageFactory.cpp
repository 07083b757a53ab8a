/*
 * Creates the profile page's sub-pages by index and wires each to the shared store and to a
 * failure callback that forwards to the owning profile page while it still exists.
 */
#include "CSubPageFactory.h"

#include "CButtonPage.h"
#include "CFunctionPage.h"
#include "CLightingPage.h"
#include "CProfilePage.h"

#include <QPointer>

CSubPageFactory::CSubPageFactory(const CLanguage* language, CProfileStore& store,
                                 IColorChooser& colours)
    : m_language(language), m_store(store), m_colours(colours) {}

void CSubPageFactory::SetButtonServices(const AssignServices& services) {
    m_buttons = services;
    m_buttonsGiven = true;
}

ISubPage* CSubPageFactory::Create(int index, QWidget* parent) {
    // owner is null when the parent is not a CProfilePage; the callback then does nothing.
    QPointer<CProfilePage> owner = qobject_cast<CProfilePage*>(parent);
    // The QPointer keeps the callback harmless after the profile page is destroyed.
    auto tell = [owner](quint64 failuresBefore) {
        if (!owner.isNull()) {
            owner->TellStoreFailure(failuresBefore);
        }
    };
    switch (index) {
    case CProfilePage::SubTopButtons:
    case CProfilePage::SubSideButtons: {
        // Button pages cannot be made before SetButtonServices; the index then yields nullptr.
        if (!m_buttonsGiven) {
            return nullptr;
        }
        // A copy per page: the language, store and failure callback are overwritten here, whatever
        // the stored services held for them.
        AssignServices services = m_buttons;
        services.language = m_language;
        services.store = &m_store;
        services.tellFailure = tell;
        return new CButtonPage(index == CProfilePage::SubTopButtons ? CButtonPage::View::Top
                                                                    : CButtonPage::View::Side,
                               services, parent);
    }
    case CProfilePage::SubPerformance:
        return new CFunctionPage(m_language, m_store, tell, parent);
    case CProfilePage::SubLighting:
        return new CLightingPage(m_language, m_store, m_colours, tell, parent);
    // Any other index yields nullptr.
    default:
        return nullptr;
    }
}
