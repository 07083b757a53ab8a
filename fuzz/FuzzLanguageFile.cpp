// Language files: the parser, and loading them as English and as the
// locale's file under a locale name taken from the input.
#include "CFuzzScratch.h"
#include "CLanguage.h"
#include "FuzzEntries.h"

#include <QHash>

int FuzzEntries::LanguageFile(const uint8_t* data, size_t size) {
    const QString path = CFuzzScratch::Write(QStringLiteral("lang/lan_en.txt"), data, size);
    CFuzzScratch::Write(QStringLiteral("lang/lan_zh_CN.txt"), data, size);
    QHash<int, QString> parsed;
    FUZZ_CHECK(CLanguage::ParseFile(path, &parsed));

    // The first line names the locale ("zh_CN.UTF-8", "fr-FR@euro", junk).
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString locale = text.section(QLatin1Char('\n'), 0, 0).left(40);
    const QString folder = CFuzzScratch::Folder() + QStringLiteral("lang/");
    for (const QString& name : {QStringLiteral("en"), QStringLiteral("zh_CN"), locale}) {
        CLanguage language;
        FUZZ_CHECK(language.Load(folder, name));
        FUZZ_CHECK(language.IsLoaded() == !parsed.isEmpty());
        // Every number of the file has its text, whichever file supplied it:
        // both files are the same.
        for (auto it = parsed.cbegin(); it != parsed.cend(); ++it) {
            FUZZ_CHECK(language.Has(it.key()));
            FUZZ_CHECK(language.String(it.key()) == it.value());
        }
        FUZZ_CHECK(!language.LocaleName().contains(QLatin1Char('.')));
    }
    return 0;
}
