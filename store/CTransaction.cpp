/*
 * Ends a begun transaction once: Commit clears m_active before committing, otherwise the
 * destructor rolls back.
 */
#include "CTransaction.h"

#include "CDatabase.h"

CTransaction::CTransaction(CDatabase& db) : m_db(db), m_active(db.BeginTransaction()) {}

CTransaction::~CTransaction() {
    if (m_active) {
        m_db.EndTransaction(false);
    }
}

bool CTransaction::Commit() {
    if (!m_active) {
        return false;
    }
    m_active = false;
    return m_db.EndTransaction(true);
}
