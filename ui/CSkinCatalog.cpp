/*
 * Describes, as one table built once, the layout of every shipped skin file: which keys each
 * window reads and in what role, with caption text ids, notify numbers and font heights where set.
 * Build fills the vector in a fixed order; All keeps it in a function-local static, so the table
 * is built on first use and shared afterwards. Find does a linear, case-insensitive search by file
 * name and returns a copy. TextIds copies the list of language ids used by the labels and
 * captions.
 */
#include "CSkinCatalog.h"

#include <iterator>

using namespace SkinKeys;

namespace {

// Takes the key by value and returns the changed copy, so it can wrap a Button(...) call inside an
// initializer list; Font works the same way.
SkinKey Notify(SkinKey s, int number) {
    s.notify = number;
    return s;
}

SkinKey Font(SkinKey s, int height) {
    s.fontHeight = height;
    return s;
}

// Shared window sizes: kPage for the full pages and kSubDialog for the function sub-dialogs.
const QSize kPage(859, 468);
const QSize kSubDialog(386, 247);

std::vector<SkinLayout> Build() {
    std::vector<SkinLayout> all;

    // Main window: logo, hide, close, two page tabs.
    all.push_back({QStringLiteral("skin_mains.ini"),
                   QSize(900, 580),
                   {Button(1), Button(2), Button(3), Button(4, 1), Button(5, 2)}});

    // Profile page: tabs, profile selector with add/delete/menu, name field,
    // view switches, reset; 4, 9 and 13 are drawing rectangles.
    all.push_back(
        {QStringLiteral("skin_configr.ini"),
         kPage,
         {Button(1), Button(2), Button(3), Rect(4), Button(5, 0, 1, true), Button(6), Button(7),
          Button(8), Rect(9), Rect(10), Button(11), Button(12), Rect(13), Button(14)}});

    // Button pages: caption buttons and their twins over the mouse picture.
    {
        SkinLayout main{QStringLiteral("skin_Mouss.ini"), kPage, {}};
        // The caption buttons, keys 1 to 7, get notify numbers 200 to 206.
        for (int k = 0; k < 7; ++k) {
            main.keys.push_back(Notify(Button(1 + k, 0, 10), 200 + k));
        }
        // The twins, keys 8 to 14, get 300 to 306, so key 7+k pairs with key k by the same offset:
        // key 8 gets 300 like key 1 gets 200.
        for (int k = 0; k < 7; ++k) {
            main.keys.push_back(Notify(Button(8 + k, 0, 6), 300 + k));
        }
        all.push_back(main);
        SkinLayout side{QStringLiteral("skin_MousSide.ini"), kPage, {}};
        // The side page repeats the scheme with two pairs: keys 1 and 2 get 200 and 201, keys 3
        // and 4 get 300 and 301.
        for (int k = 0; k < 2; ++k) {
            side.keys.push_back(Notify(Button(1 + k, 0, 10), 200 + k));
        }
        for (int k = 0; k < 2; ++k) {
            side.keys.push_back(Notify(Button(3 + k, 0, 6), 300 + k));
        }
        all.push_back(side);
    }

    // Function chooser and its sub-dialogs.
    all.push_back({QStringLiteral("skin_Setup.ini"),
                   QSize(434, 444),
                   {Rect(1), Button(2), Button(3, 51), Button(4, 52), Button(5)}});
    // Each sub-dialog that has a Label reads key 1 as a label; the text id differs for each
    // dialog.
    all.push_back({QStringLiteral("skin_SetDefault.ini"), kSubDialog, {Label(1, 70), Rect(2)}});
    all.push_back({QStringLiteral("skin_setKey.ini"), kSubDialog, {Label(1, 71), Rect(2)}});
    all.push_back(
        {QStringLiteral("skin_setMouse.ini"), kSubDialog, {Label(1, 72), Button(2, 0, 0, true)}});
    all.push_back(
        {QStringLiteral("skin_setDPI.ini"), kSubDialog, {Label(1, 73), Button(2, 0, 0, true)}});
    all.push_back({QStringLiteral("skin_setMacro.ini"),
                   kSubDialog,
                   {Label(1, 74), Font(Button(2, 0, 0, true), 16), Font(Button(3, 0, 0, true), 24),
                    Label(4, 95), Button(5, 0, 1), Label(6, 100), Rect(7), Rect(8)}});
    all.push_back(
        {QStringLiteral("skin_setprofile.ini"), kSubDialog, {Label(1, 75), Button(2, 0, 0, true)}});
    all.push_back({QStringLiteral("skin_setLaunch.ini"),
                   kSubDialog,
                   {Button(1, 70, 6, true), Button(2, 0, 1), Button(3, 93, 6, true), Rect(4)}});
    all.push_back(
        {QStringLiteral("skin_setMedia.ini"), kSubDialog, {Label(1, 77), Button(2, 0, 0, true)}});
    all.push_back({QStringLiteral("skin_setShortcut.ini"),
                   kSubDialog,
                   {Label(1, 78), Button(2, 0, 0, true)}});

    // DPI dialog: two labels, count button, five level groups, slider, OK,
    // Cancel, close.
    {
        SkinLayout dpi{QStringLiteral("Skin_configDPI.ini"),
                       QSize(431, 344),
                       {Label(1, 42), Label(2, 43), Button(3, 0, 0, true)}};
        // Keys 4 to 18, fifteen keys in all, are plain rectangles.
        for (int key = 4; key <= 18; ++key) {
            dpi.keys.push_back(Rect(key));
        }
        // The slider's numbers go into the SkinKey that CSkinPage later reads for its control id,
        // range and start position.
        dpi.keys.push_back(Slider(19, 602, 2, 100, 2));
        dpi.keys.push_back(Button(20, 51));
        dpi.keys.push_back(Button(21, 52));
        dpi.keys.push_back(Button(22));
        all.push_back(dpi);
    }

    // Function page.
    all.push_back({QStringLiteral("skin_function.ini"),
                   kPage,
                   {Label(1, 12), Label(2, 13), NoRole(3), Label(4, 15, 0x36), Rect(5),
                    Slider(6, 600, 2, 100, 5), Button(7, 16), Label(8, 17), Label(9, 20),
                    Slider(10, 602, 0, 10, 5), Label(11, 21), Label(12, 22), Button(13, 1113, 6)}});

    // Lighting page.
    all.push_back(
        {QStringLiteral("skin_Light.ini"),
         kPage,
         {Label(1, 23), Button(2), Label(3, 24), Button(4), Button(5), Label(6, 25), ColorButton(7),
          ColorButton(8), ColorButton(9), ColorButton(10), ColorButton(11)}});

    // Macro editor.
    all.push_back({QStringLiteral("skin_Macros.ini"),
                   kPage,
                   {Rect(0),
                    Label(1, 28),
                    Font(Button(2, 0, 0, true), 16),
                    Button(3),
                    Button(4),
                    Button(5),
                    Label(6, 29),
                    Rect(7),
                    Button(8, 30, 6, true),
                    Button(9, 31, 6, true),
                    Button(10, 33, 6, true),
                    Button(11, 34, 0, true),
                    Rect(12),
                    Label(13, 32),
                    Button(14, 0, 0, true),
                    Button(15),
                    Button(16),
                    Button(17),
                    Rect(18),
                    Button(19, 36, 0, true)}});

    // Insert dialog and its two sub-pages.
    all.push_back({QStringLiteral("skin_InsertMacro.ini"),
                   QSize(298, 297),
                   {Label(1, 36), Button(2, 101), Rect(3), Button(4, 38), Button(5, 39)}});
    all.push_back({QStringLiteral("skin_InsertMacro1.ini"),
                   QSize(298, 185),
                   {Label(1, 40), Rect(2), Label(3, 41)}});
    all.push_back({QStringLiteral("skin_InsertMacro2.ini"),
                   QSize(298, 297),
                   {Button(1, 30, 6, true), Button(2, 31, 6, true), Button(3, 33, 6, true), Rect(4),
                    Label(5, 41), Button(6, 34, 0, true)}});

    // Programs dialog: title, profile name, pattern box, hint, the switch,
    // the note for desktops without switching, OK, Cancel, close.
    all.push_back(
        {QStringLiteral("skin_Programs.ini"),
         QSize(420, 362),
         {Label(1, 1491, 0x34, 17), Rect(2), Rect(3), Label(4, 1492), Button(5, 1493, 6, true),
          Label(6, 1494), Button(7, 51), Button(8, 52), Button(9)}});
    // Find returns the first match, so each file name appears in the table only once.
    return all;
}

} // namespace

// Every language string the catalogue's labels and captions use (kept in step
// with the tables above by the catalogue test).
// language string ids
const int kCatalogTextIds[] = {1,  2,  12, 13,  15,  16,   17,   20,   21,   22,  23, 24,
                               25, 28, 29, 30,  31,  32,   33,   34,   36,   38,  39, 40,
                               41, 42, 43, 51,  52,  70,   71,   72,   73,   74,  75, 77,
                               78, 93, 95, 100, 101, 1113, 1491, 1492, 1493, 1494};

// Built on first call; later calls return the same vector.
const std::vector<SkinLayout>& CSkinCatalog::All() {
    static const std::vector<SkinLayout> all = Build();
    return all;
}

// A fresh copy each call, in the array's order.
std::vector<int> CSkinCatalog::TextIds() {
    return std::vector<int>(std::begin(kCatalogTextIds), std::end(kCatalogTextIds));
}

SkinLayout CSkinCatalog::Find(const QString& file) {
    for (const SkinLayout& l : All()) {
        if (l.file.compare(file, Qt::CaseInsensitive) == 0) {
            return l;
        }
    }
    // A default SkinLayout, whose empty file name marks the miss.
    return {};
}
