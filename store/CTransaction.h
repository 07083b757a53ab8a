#pragma once
// Several statements that take effect together or not at all:
//
//   CTransaction t(db);
//   ok = db.Execute(a) && db.Execute(b);
//   return ok && t.Commit();
//
// A transaction left without Commit() (an early return, a failed statement)
// is rolled back, so the database keeps its old state; a crash in between is
// rolled back by the database when it is next opened.
class CDatabase;

class CTransaction {
public:
    explicit CTransaction(CDatabase& db);
    ~CTransaction();
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;

    bool Active() const { return m_active; }
    // True when the statements are now stored. Also false when any statement
    // inside failed: the transaction is then rolled back.
    bool Commit();

private:
    CDatabase& m_db;
    bool m_active = false;
};
