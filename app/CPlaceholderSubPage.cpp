#include "CPlaceholderSubPage.h"

#include "CProfileStore.h"
#include "Logging.h"

CPlaceholderSubPage::CPlaceholderSubPage(int index, CProfileStore& store, QWidget* parent)
    : QWidget(parent), m_index(index), m_store(store) {
    setObjectName(QStringLiteral("subPage%1").arg(index));
}

void CPlaceholderSubPage::SetProfile(int pid, int, int) {
    m_pid = pid;
}

void CPlaceholderSubPage::RestoreFactory() {
    if (m_pid == 0) {
        return;
    }
    switch (m_index) {
    case 0:
    case 1:
        for (ButtonAssignment row : m_store.LoadFactoryRows(m_index == 1)) {
            m_store.UpdateButton(m_pid, row);
        }
        break;
    case 2:
        if (auto current = m_store.LoadPerformance(m_pid)) {
            if (auto factory = m_store.LoadFactoryPerformance()) {
                factory->IDs = current->IDs;
                m_store.UpdatePerformance(*factory);
            }
        }
        break;
    case 3:
        if (auto current = m_store.LoadLighting(m_pid)) {
            if (auto factory = m_store.LoadFactoryLighting()) {
                factory->IDs = current->IDs;
                m_store.UpdateLighting(*factory);
            }
        }
        break;
    default:
        break;
    }
    qCDebug(lcApp) << "factory settings of sub-page" << m_index << "for profile" << m_pid;
}
