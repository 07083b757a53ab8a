// .gmps profile files: what Read accepts, and that whatever it accepts is
// written back by Export and read again unchanged.
#include "CFuzzScratch.h"
#include "CProfileFile.h"
#include "FuzzEntries.h"

int FuzzEntries::ProfileFile(const uint8_t* data, size_t size) {
    const QString path = CFuzzScratch::Write(QStringLiteral("input.gmps"), data, size);
    QString error;
    const std::optional<ImportedProfile> profile = CProfileFile::Read(path, &error);
    if (!profile) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(profile->buttons.size() <= static_cast<size_t>(CProfileFile::kButtonCount));
    FUZZ_CHECK(profile->damagedParts >= 0 && profile->damagedParts <= ImportedProfile::kPartCount);
    FUZZ_CHECK(profile->faults.size() == profile->damagedParts);
    for (const ButtonAssignment& b : profile->buttons) {
        FUZZ_CHECK(b.keyID >= 1 && b.keyID <= CProfileFile::kButtonCount);
    }

    // Export what was read and read it again: the same parts come back.
    const QString copy = CFuzzScratch::Folder() + QStringLiteral("copy.gmps");
    const QString name = profile->name.value_or(QString());
    FUZZ_CHECK(CProfileFile::Export(copy, name, 1, profile->buttons, profile->performance, nullptr,
                                    profile->patterns));
    const std::optional<ImportedProfile> again = CProfileFile::Read(copy);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->buttons.size() == profile->buttons.size());
    for (size_t i = 0; i < again->buttons.size(); ++i) {
        FUZZ_CHECK(CProfileFile::PackButton(again->buttons[i]) ==
                   CProfileFile::PackButton(profile->buttons[i]));
    }
    FUZZ_CHECK(again->performance.has_value() == profile->performance.has_value());
    if (profile->performance) {
        FUZZ_CHECK(*again->performance == *profile->performance);
    }
    FUZZ_CHECK(again->patterns == profile->patterns);
    // A name keeps every character but line breaks, which become blanks.
    QString expectedName = name;
    expectedName.replace(QLatin1Char('\r'), QLatin1Char(' '));
    expectedName.replace(QLatin1Char('\n'), QLatin1Char(' '));
    FUZZ_CHECK(again->name.value_or(QString()) == expectedName.trimmed());
    return 0;
}
