#pragma once
// Importing a profile file into the selected profile. The whole file is
// checked before anything is written: when every part is sound it is written
// at once; when some part is damaged or missing the user is asked first (the
// question says how many), and Yes writes the sound parts while No changes
// nothing. The writes are one transaction, so a failure leaves the profile as
// it was. Every outcome but success and No is told to the user.
//
// Uploading the profile afterwards is the caller's: it happens only for
// Imported, so a refused or declined file never reaches the mouse.
#include <QString>

class CLanguage;
class CProfileStore;
class IMessageBox;

class CProfileImport {
public:
    enum class Outcome {
        Refused,  // no profile file, or none of its parts sound: nothing changed
        Declined, // some parts damaged and the user said No: nothing changed
        Failed,   // the database did not take the writes: nothing changed
        Imported, // written
    };

    // language: the texts of the messages (none when null).
    CProfileImport(CProfileStore& store, IMessageBox& messages, const CLanguage* language);

    // Imports the file at path into profile pid. currentName stays the name
    // when the file's name is damaged.
    Outcome Run(const QString& path, int pid, const QString& currentName);

    // The number of damaged or missing parts the last Run found.
    int DamagedParts() const { return m_damaged; }

private:
    QString Text(int id) const;

    CProfileStore& m_store;
    IMessageBox& m_messages;
    const CLanguage* m_language;
    int m_damaged = 0;
};
