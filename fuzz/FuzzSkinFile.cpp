// Skin files: every "BUTTONPOS" value through ParseButtonInfo, then a whole
// page built from the file (images, controls, shape) and painted. The page's
// images come from a small skin folder made once per process.
#include "CAppPaths.h"
#include "CFuzzScratch.h"
#include "CIniFile.h"
#include "CLanguage.h"
#include "CSkinPage.h"
#include "FuzzEntries.h"
#include "ParseButtonInfo.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace {

QByteArray Png(QSize size, QColor fill, bool maskHalf = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    if (maskHalf) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width() / 2; ++x) {
                image.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The program folder of the fuzzed pages: skins/ with images of different
// sizes (n, o, d, x, m.png) and a language file.
const QString& ProgramFolder() {
    static const QString folder = [] {
        CFuzzScratch::WriteBytes(QStringLiteral("skinprog/skins/n.png"),
                                 Png(QSize(64, 48), QColor(1, 1, 1)));
        CFuzzScratch::WriteBytes(QStringLiteral("skinprog/skins/o.png"),
                                 Png(QSize(70, 50), QColor(60, 0, 60)));
        CFuzzScratch::WriteBytes(QStringLiteral("skinprog/skins/d.png"),
                                 Png(QSize(64, 48), QColor(128, 21, 153)));
        CFuzzScratch::WriteBytes(QStringLiteral("skinprog/skins/x.png"),
                                 Png(QSize(8, 8), QColor(9, 9, 9)));
        CFuzzScratch::WriteBytes(QStringLiteral("skinprog/skins/m.png"),
                                 Png(QSize(64, 48), QColor(0, 0, 0), true));
        CFuzzScratch::WriteBytes(QStringLiteral("skinprog/lan_en.txt"),
                                 "1=Caption\n2=Label text\n3=Tooltip\n");
        return CFuzzScratch::Folder() + QStringLiteral("skinprog/");
    }();
    return folder;
}

// Every role twice, on keys 1 to 12.
SkinLayout Layout(const QString& file) {
    using namespace SkinKeys;
    return {file,
            QSize(64, 48),
            {Button(1, 1), ColorButton(2), Slider(3, 1001, 0, 100, 50), Label(4, 2, 0x35), Rect(5),
             NoRole(6), Button(7, 0, 1, true), ColorButton(8), Slider(9, 1002, 5, 5, 9),
             Label(10, 1, 0x36, 40), Rect(11), NoRole(12)}};
}

} // namespace

int FuzzEntries::SkinFile(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Image names are paths: the harness never lets a page read a device or
    // kernel file (a read of /dev/zero would never end).
    for (const char* bad : {"/dev", "/proc", "/sys"}) {
        if (bytes.contains(bad)) {
            return 0;
        }
    }
    const QString path = CFuzzScratch::Write(QStringLiteral("skinprog/skins/fuzz.ini"), data, size);

    // Each value as the page reads it.
    const CIniFile ini(path);
    for (int key = 0; key <= 13; ++key) {
        const QString value = ini.ReadString(QStringLiteral("BUTTONPOS"), QString::number(key));
        ButtonPos pos;
        if (ParseButtonInfo(value, &pos)) {
            FUZZ_CHECK(pos.rect.width() >= 0 && pos.rect.height() >= 0);
        } else {
            FUZZ_CHECK(pos.rect.isNull() && pos.tooltip.isEmpty() && pos.check == 0);
        }
    }

    CAppPaths::SetProgramFolderForTesting(ProgramFolder());
    CLanguage language;
    language.Load(ProgramFolder(), QStringLiteral("en"));
    {
        CSkinPage page(&language, nullptr);
        page.BuildSkin(QStringLiteral("fuzz.ini"), Layout(QStringLiteral("fuzz.ini")));
        for (int key = 1; key <= 12; ++key) {
            FUZZ_CHECK(page.HasKey(key) == (key != 6 && key != 12));
        }
        const QPixmap shot = page.grab();
        FUZZ_CHECK(page.PageSize().isEmpty() || shot.size() == page.PageSize());
    }
    CAppPaths::SetProgramFolderForTesting(QString());
    return 0;
}
