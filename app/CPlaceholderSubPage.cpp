/*
 * Keeps the profile id from SetProfile and, on factory reset, asks the store to reset the rows
 * that the page's index selects.
 */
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
        // Pages 0 and 1 share one reset, flagged true only for page 1; other indexes reset nothing
        // yet still log.
        m_store.ResetButtons(m_pid, m_index == 1);
        break;
    case 2:
        m_store.ResetPerformance(m_pid);
        break;
    case 3:
        m_store.ResetLighting(m_pid);
        break;
    default:
        break;
    }
    qCDebug(lcApp) << "factory settings of sub-page" << m_index << "for profile" << m_pid;
}
