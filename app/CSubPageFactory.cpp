#include "CSubPageFactory.h"

#include "CFunctionPage.h"
#include "CLightingPage.h"
#include "CProfilePage.h"

#include <QPointer>

CSubPageFactory::CSubPageFactory(const CLanguage* language, CProfileStore& store,
                                 IColorChooser& colours)
    : m_language(language), m_store(store), m_colours(colours) {}

ISubPage* CSubPageFactory::Create(int index, QWidget* parent) {
    QPointer<CProfilePage> owner = qobject_cast<CProfilePage*>(parent);
    auto tell = [owner](quint64 failuresBefore) {
        if (!owner.isNull()) {
            owner->TellStoreFailure(failuresBefore);
        }
    };
    switch (index) {
    case CProfilePage::SubPerformance:
        return new CFunctionPage(m_language, m_store, tell, parent);
    case CProfilePage::SubLighting:
        return new CLightingPage(m_language, m_store, m_colours, tell, parent);
    default:
        return nullptr;
    }
}
