#pragma once
// One run of the program on a folder: its own connection, worker thread,
// message recorder and profile store. Several sessions on one folder play
// several runs one after another, or another program holding the database.
#include "CDatabase.h"
#include "CLanguage.h"
#include "CMsgThreads.h"
#include "CProfileStore.h"
#include "CRecordingMessageBox.h"
#include "CStoreSettings.h"

struct StoreSession {
    StoreSession(const CStoreSettings& settings, const CLanguage& language)
        : worker(db, box, language, settings) {}

    // Opens as the program does; true when open.
    bool Open() {
        worker.Start();
        worker.PostOpenDatabase();
        return worker.WaitUntilOpen(60000);
    }

    CDatabase db;
    CRecordingMessageBox box;
    CMsgThreads worker;
    CProfileStore store{db};
};
