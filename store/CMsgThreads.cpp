/*
 * Runs the database worker thread and brings the outcome of its open attempt back to the thread
 * that created this object. The constructor prepares the ODBC environment and moves a
 * CDatabaseOpener onto the worker. Failure texts from the opener are queued under a mutex and
 * shown by DeliverPendingMessages on this object's thread, whether it is reached by a queued call,
 * by OpenAttemptEnded or by WaitUntilOpen.
 */
#include "CMsgThreads.h"

#include "CDatabase.h"
#include "CDatabaseOpener.h"
#include "CMessageEvent.h"
#include "COdbcConfig.h"
#include "IMessageBox.h"
#include "Logging.h"
#include "Messages.h"

CMsgThreads::CMsgThreads(CDatabase& db, IMessageBox& messageBox, const CLanguage& language,
                         CStoreSettings settings, QObject* parent)
    : QObject(parent), m_db(db), m_messageBox(messageBox) {
    m_thread.setObjectName(QStringLiteral("CMsgThreads"));
    // The ODBC files must be chosen before any ODBC call and before the worker
    // runs, while this is the only thread touching the environment.
    COdbcConfig(settings).PrepareEnvironment();
    m_opener = new CDatabaseOpener(db, language, std::move(settings),
                                   [this](const QString& text) { QueueMessage(text); });
    // Moved before Start() runs the thread, so the open request is handled on the worker and the
    // lambda above calls QueueMessage from there.
    m_opener->moveToThread(&m_thread);
    connect(m_opener, &CDatabaseOpener::OpenAttemptEnded, this,
            &CMsgThreads::DeliverPendingMessages, Qt::QueuedConnection);
}

CMsgThreads::~CMsgThreads() {
    m_thread.quit();
    m_thread.wait();
    delete m_opener; // its thread has ended
}

void CMsgThreads::Start() {
    if (!m_thread.isRunning()) {
        m_thread.start(QThread::NormalPriority);
    }
}

QObject* CMsgThreads::Target() const {
    return m_opener;
}

void CMsgThreads::PostOpenDatabase() {
    gm::PostMessage(m_opener, gm::MSG_OPEN_DATABASE, 1, 0);
}

bool CMsgThreads::WaitUntilOpen(int timeoutMs) {
    const bool open = m_db.WaitUntilOpen(timeoutMs);
    // On a timeout it returns false without showing anything; queued texts wait for a later
    // delivery.
    if (!m_db.OpenFinished()) {
        qCWarning(lcStore, "the database did not open within %d ms", timeoutMs);
        return false;
    }
    DeliverPendingMessages();
    ReportOpened();
    return open;
}

void CMsgThreads::QueueMessage(const QString& text) {
    {
        QMutexLocker lock(&m_pendingMutex);
        m_pending.append(text);
    }
    QMetaObject::invokeMethod(this, &CMsgThreads::DeliverPendingMessages, Qt::QueuedConnection);
}

void CMsgThreads::DeliverPendingMessages() {
    QStringList texts;
    {
        QMutexLocker lock(&m_pendingMutex);
        // Swapping empties the list under the lock, so each text is shown once even when several
        // deliveries run in turn, and Show runs without the mutex held.
        texts.swap(m_pending);
    }
    for (const QString& text : texts) {
        m_messageBox.Show(text, QString(), IMessageBox::Ok);
    }
    if (m_db.OpenFinished()) {
        ReportOpened();
    }
}

void CMsgThreads::ReportOpened() {
    // Only the first call emits, whichever path reaches it first.
    if (!m_reported) {
        m_reported = true;
        emit DatabaseOpened(m_db.IsOpen());
    }
}
