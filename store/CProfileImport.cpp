/*
 * Imports a profile file into an existing profile, asking the user first when parts are damaged.
 * Run reads the file through CProfileFile::Read and refuses it when nothing in it is usable. When
 * some parts are damaged it asks whether to go on, then hands the sound parts to CProfileStore.
 * Each refusal or failure shows one language text and ends with its own Outcome.
 */
#include "CProfileImport.h"

#include "CLanguage.h"
#include "CProfileFile.h"
#include "CProfileStore.h"
#include "IMessageBox.h"
#include "Logging.h"

CProfileImport::CProfileImport(CProfileStore& store, IMessageBox& messages,
                               const CLanguage* language)
    : m_store(store), m_messages(messages), m_language(language) {}

// Without a language object every text is empty, but the message box is still shown.
QString CProfileImport::Text(int id) const {
    return m_language != nullptr ? m_language->String(id) : QString();
}

CProfileImport::Outcome CProfileImport::Run(const QString& path, int pid,
                                            const QString& currentName) {
    // Reset first, so a refused file leaves 0 instead of the count from an earlier run.
    m_damaged = 0;
    QString error;
    const auto imported = CProfileFile::Read(path, &error);
    if (!imported) {
        m_messages.Show(Text(111));
        return Outcome::Refused;
    }
    m_damaged = imported->damagedParts;
    if (!imported->HasSoundPart()) {
        qCWarning(lcStore) << "import of" << path << "refused: no part is sound";
        m_messages.Show(Text(1321));
        return Outcome::Refused;
    }
    if (m_damaged > 0) {
        // %1 is the count of damaged parts and %2 the total of twelve; a file lacking two buttons
        // and its DPIs gives 3 and 12.
        const QString question = Text(1320).arg(m_damaged).arg(ImportedProfile::kPartCount);
        // Any answer other than Yes, including closing the box, declines the import and leaves the
        // profile unchanged.
        if (m_messages.Show(question, {}, IMessageBox::YesNo) != IMessageBox::IdYes) {
            qCInfo(lcStore) << "import of" << path << "declined:" << m_damaged << "parts damaged";
            return Outcome::Declined;
        }
    }
    // An unusable name keeps currentName. Absent performance and programs are passed on as empty
    // optionals, and buttons holds only the sound records.
    if (!m_store.ApplyImportedProfile(pid, imported->name.value_or(currentName), imported->buttons,
                                      imported->performance, imported->patterns)) {
        qCWarning(lcStore) << "import of" << path << "into profile" << pid << "not stored";
        m_messages.Show(Text(114));
        return Outcome::Failed;
    }
    qCInfo(lcStore) << "imported" << path << "into profile" << pid << "with"
                    << imported->buttons.size() << "buttons,"
                    << (imported->performance ? "performance" : "no performance") << "and"
                    << m_damaged << "damaged parts left out";
    return Outcome::Imported;
}
