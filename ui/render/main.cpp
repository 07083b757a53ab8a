// gmouse-render-skins: renders every skinned window offscreen into PNG files
// so the look can be reviewed without the mouse.
//
//   gmouse-render-skins [--out <folder>] [--locales en,zh_CN]
//
// For each language it writes one PNG per skin file (<locale>/<skin>.png, the
// window as the page frame builds it), the assembled windows
// (<locale>/assembled_*.png: main window with its pages, the function chooser
// with each sub-dialog, the macro editor with the insert dialog), and, for the
// first language, every window with all its buttons hovered, pressed and
// disabled (<locale>/states/). Captions that pages set at run time are filled
// with sample texts from the language files so their fit can be judged.
#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CBitmapCBtn.h"
#include "CLanguage.h"
#include "CMacroListRules.h"
#include "COwnerListBox.h"
#include "CSkinCatalog.h"
#include "CSkinPage.h"
#include "MacroWord.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Sample captions per skin file: key and text.
std::map<QString, std::vector<std::pair<int, QString>>> SampleCaptions(const CLanguage& lang) {
    // Keys are BUTTONPOS keys of the named skin file and texts come from the loaded language.
    // Build looks entries up by the layout's file name with an exact comparison, so the names here
    // must match it letter for letter, case included. The DPI entry uses a literal number rather
    // than a language string.
    return {
        {QStringLiteral("skin_Mouss.ini"),
         {{1, lang.String(1005)},
          {2, lang.String(1006)},
          {3, lang.String(1007)},
          {4, lang.String(1101)},
          {5, lang.String(1027)},
          {6, lang.String(1013)},
          {7, lang.String(1014)}}},
        {QStringLiteral("skin_MousSide.ini"), {{1, lang.String(1011)}, {2, lang.String(1012)}}},
        {QStringLiteral("skin_setMouse.ini"), {{2, lang.String(1005)}}},
        {QStringLiteral("skin_setMedia.ini"), {{2, lang.String(1038)}}},
        {QStringLiteral("skin_setShortcut.ini"), {{2, lang.String(1093)}}},
        {QStringLiteral("skin_setDPI.ini"), {{2, lang.String(1101)}}},
        {QStringLiteral("skin_setprofile.ini"), {{2, lang.String(1024)}}},
        {QStringLiteral("skin_Setup.ini"), {{2, lang.String(58)}}},
        {QStringLiteral("skin_setMacro.ini"), {{5, lang.String(97)}}},
        {QStringLiteral("skin_Light.ini"),
         {{2, lang.String(128)}, {4, lang.String(132)}, {5, lang.String(141)}}},
        {QStringLiteral("skin_function.ini"), {{13, lang.String(124)}}},
        {QStringLiteral("Skin_configDPI.ini"), {{3, QStringLiteral("5")}}},
        {QStringLiteral("skin_InsertMacro2.ini"),
         {{1, lang.String(30)}, {2, lang.String(31)}, {3, lang.String(33)}}},
    };
}

// A child-kind skin page whose only addition is painting fixed sample values into areas that the
// live pages fill themselves.
class RenderPage : public CSkinPage {
public:
    RenderPage(const CLanguage* lang, QWidget* parent) : CSkinPage(lang, parent, Kind::Child) {}

protected:
    void PaintPage(QPainter& p) override {
        // Stand-ins for what some pages draw themselves.
        const QString file = QFileInfo(SkinFile()).fileName();
        // Only the file-name part of SkinFile() is compared, so a folder prefix does not matter;
        // files not listed here paint nothing extra.
        if (file == QLatin1String("skin_Setup.ini")) {
            DrawLabel(p, KeyRect(1), QStringLiteral("G3"), 0x35, 26);
        } else if (file == QLatin1String("skin_function.ini")) {
            DrawLabel(p, KeyRect(5), QStringLiteral("2"), 0x35, 20);
        } else if (file == QLatin1String("Skin_configDPI.ini")) {
            // Five DPI rows of three keys each: row i uses key 3i + 4 for its frame, 3i + 5 for
            // its caption and 3i + 6 for its value. E.g. row 1 uses keys 7, 8 and 9, gets the
            // highlighted frame colour, is captioned with string 50 plus " 2" and shows 1600.
            const int values[5] = {8, 16, 32, 64, 100};
            for (int i = 0; i < 5; ++i) {
                const int n = 5 + 3 * i;
                DrawFrame(p, KeyRect(n - 1), i == 1 ? 0x9B157F : 0x191214);
                DrawLabel(p, KeyRect(n), Language()->String(50) + QStringLiteral(" %1").arg(i + 1),
                          0x35);
                DrawLabel(p, KeyRect(n + 1), QString::number(values[i] * 100), 0x35);
            }
        } else if (file == QLatin1String("skin_configr.ini")) {
            DrawLabel(p, KeyRect(10), QStringLiteral("Profile 001"), 0x34);
        }
    }
};

bool g_failed = false; // a window could not be built from its skin file

// Builds one page from a layout, then applies the sample captions and the per-file states the
// renders show. A failed build is reported and recorded in g_failed, but the page is still
// returned, so its image is saved anyway.
std::unique_ptr<RenderPage> Build(const CLanguage& lang, const SkinLayout& layout,
                                  QWidget* parent) {
    auto page = std::make_unique<RenderPage>(&lang, parent);
    if (!page->BuildSkin(layout.file, layout)) {
        std::fprintf(stderr, "gmouse-render-skins: %s did not build\n", qPrintable(layout.file));
        g_failed = true;
    }
    const auto samples = SampleCaptions(lang);
    const auto it = samples.find(layout.file);
    if (it != samples.end()) {
        for (const auto& [key, text] : it->second) {
            // Keys that have no button on this page are skipped silently.
            if (CBitmapBtn* b = page->Button(key)) {
                b->SetCaption(text);
            }
        }
    }
    // Colour swatches 7 to 11 get five sample colours, given as COLORREFs (0x00BBGGRR), so
    // 0x0000FF is pure red.
    if (layout.file == QLatin1String("skin_Light.ini")) {
        const quint32 swatches[5] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
        for (int k = 0; k < 5; ++k) {
            page->ColorButton(7 + k)->SetCurColor(swatches[k]);
        }
    }
    if (layout.file == QLatin1String("skin_setLaunch.ini")) {
        page->Button(1)->SetCheck(1);
        page->Button(2)->SetCaption(QStringLiteral("GAME.EXE"));
    }
    return page;
}

// Paints a widget and, recursively, its visible children, each clipped to its
// own shape, as the screen shows them.
void Compose(QWidget* w, QPainter& p, const QPoint& at) {
    // Each recursion level translates to its widget's offset and restores on exit, because a
    // child's pos() is relative to its parent, and the parent's offset is already applied.
    p.save();
    p.translate(at);
    // Painting is limited to the widget's rectangle, narrowed further to its mask when it has one,
    // so masked-away corners stay untouched.
    QRegion clip(w->rect());
    if (!w->mask().isEmpty()) {
        clip &= w->mask();
    }
    p.setClipRegion(clip, Qt::IntersectClip);
    // render() places the shaped part of the widget at the target offset.
    w->render(&p, w->mask().isEmpty() ? QPoint() : w->mask().boundingRect().topLeft(),
              QRegion(w->rect()), QWidget::DrawWindowBackground);
    // Top-level windows and hidden children are left out. Children are visited in child-list
    // order, so later children paint over earlier ones.
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child != nullptr && !child->isWindow() && child->isVisibleTo(w)) {
            Compose(child, p, child->pos());
        }
    }
    p.restore();
}

// Starts from a fully transparent image, so pixels that no widget paints, such as masked corners,
// stay transparent in the PNG.
QImage Shot(QWidget* w) {
    w->ensurePolished();
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    Compose(w, p, QPoint());
    p.end();
    return img;
}

bool Save(const QImage& img, const QString& path) {
    // The target folder, including the locale and states subfolders, is created first. Each
    // written path is printed on stdout, and failures go to stderr.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path)) {
        std::fprintf(stderr, "gmouse-render-skins: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The file name without its last extension: skin_Mouss.ini gives skin_Mouss.
QString Stem(const QString& file) {
    return QFileInfo(file).completeBaseName();
}

// Assembles windows from pages parented into one another and shoots the outermost one; returns
// false if any image could not be saved. Pages are built fresh for every shot, and the unique_ptrs
// destroy them in reverse order of declaration, so each child goes before its parent.
bool RenderAssembled(const CLanguage& lang, const QString& dir) {
    bool ok = true;
    // Main window with the profile page and each of its sub-pages.
    const char* subs[] = {"skin_Mouss.ini", "skin_MousSide.ini", "skin_function.ini",
                          "skin_Light.ini"};
    for (int i = 0; i < 4; ++i) {
        // The main page is rebuilt for every sub-page, with its button 4 checked.
        auto main = Build(lang, CSkinCatalog::Find(QStringLiteral("skin_mains.ini")), nullptr);
        main->Button(4)->SetCheck(1);
        auto profile =
            Build(lang, CSkinCatalog::Find(QStringLiteral("skin_configr.ini")), main.get());
        profile->move(21, 86);
        profile->Button(5)->SetCaption(QStringLiteral("Profile 001"));
        // Checks the profile button for sub-page i: i = 0 and i = 1 both check button 1, while i =
        // 2 and i = 3 check buttons 2 and 3. The side view (i = 1) checks button 12 instead of 11.
        profile->Button(i < 2 ? 1 : i)->SetCheck(1);
        profile->Button(i == 1 ? 12 : 11)->SetCheck(1);
        // Each sub-page is placed at the profile page's origin.
        auto sub = Build(lang, CSkinCatalog::Find(QLatin1String(subs[i])), profile.get());
        sub->move(0, 0);
        ok &=
            Save(Shot(main.get()),
                 dir + QStringLiteral("/assembled_main_%1.png").arg(Stem(QLatin1String(subs[i]))));
    }
    // Main window with the macro editor, its event list and the insert dialog.
    {
        auto main = Build(lang, CSkinCatalog::Find(QStringLiteral("skin_mains.ini")), nullptr);
        main->Button(5)->SetCheck(1);
        auto macros =
            Build(lang, CSkinCatalog::Find(QStringLiteral("skin_Macros.ini")), main.get());
        macros->move(21, 86);
        macros->Button(2)->SetCaption(QStringLiteral("Macro 001"));
        macros->Button(9)->SetCheck(1);
        // The event list takes the rectangle of the macro page's key 18 and uses the macro list
        // rules with the language's delay unit.
        auto* list = new COwnerListBox(macros.get(), 7002, nullptr, &CMacroListRules::Instance());
        list->setGeometry(macros->KeyRect(18));
        list->SetDelayUnit(lang.String(37));
        using MacroWord::MakeEvent;
        // Seven sample words alternate events and delays: key 0x41 down and up, then button 0x01
        // down and up, with delays of 50, 120 and 80 between them.
        const quint32 words[] = {
            MakeEvent(MacroEventType::KeyDown, 0x41, 0),    MacroWord::MakeDelay(50),
            MakeEvent(MacroEventType::KeyUp, 0x41, 1),      MacroWord::MakeDelay(120),
            MakeEvent(MacroEventType::ButtonDown, 0x01, 0), MacroWord::MakeDelay(80),
            MakeEvent(MacroEventType::ButtonUp, 0x01, 1)};
        const QString names[] = {QStringLiteral("A"), QString(), QStringLiteral("A"), QString(),
                                 lang.String(1005),   QString(), lang.String(1005)};
        for (int i = 0; i < 7; ++i) {
            const quint32 w = words[i];
            // Words of type 0 take their text from the same rules the list uses. The others take
            // names[i], whose empty entries sit at the delay positions.
            QString text = MacroWord::Type(w) == 0
                               ? CMacroListRules::Instance().DelayText(w, lang.String(37))
                               : names[i];
            list->AddLine(text, w);
        }
        list->setCurrentRow(0);
        list->show();
        // The insert dialog is a child of the macro page at (529, 85), and the delay panel is a
        // child of the insert dialog. The first shot shows the delay panel; it is then hidden and
        // the capture panel is built in its place for the second shot.
        auto insert =
            Build(lang, CSkinCatalog::Find(QStringLiteral("skin_InsertMacro.ini")), macros.get());
        insert->move(529, 85);
        auto delay =
            Build(lang, CSkinCatalog::Find(QStringLiteral("skin_InsertMacro1.ini")), insert.get());
        ok &= Save(Shot(main.get()), dir + QStringLiteral("/assembled_main_Macros.png"));
        delay->hide();
        auto capture =
            Build(lang, CSkinCatalog::Find(QStringLiteral("skin_InsertMacro2.ini")), insert.get());
        capture->Button(2)->SetCheck(1);
        insert->Button(2)->SetCaption(lang.String(103));
        ok &= Save(Shot(main.get()), dir + QStringLiteral("/assembled_main_Macros_capture.png"));
    }
    // The function chooser with each of its sub-dialogs.
    const char* dialogs[] = {"skin_SetDefault.ini", "skin_setKey.ini",   "skin_setMouse.ini",
                             "skin_setDPI.ini",     "skin_setMacro.ini", "skin_setprofile.ini",
                             "skin_setLaunch.ini",  "skin_setMedia.ini", "skin_setShortcut.ini"};
    // One Setup window per function dialog. Its caption button shows language string 56 + k, so
    // the nine dialogs take strings 56 to 64 in the order of the list above.
    for (int k = 0; k < 9; ++k) {
        auto setup = Build(lang, CSkinCatalog::Find(QStringLiteral("skin_Setup.ini")), nullptr);
        setup->Button(2)->SetCaption(lang.String(56 + k));
        auto sub = Build(lang, CSkinCatalog::Find(QLatin1String(dialogs[k])), setup.get());
        sub->move(24, 125);
        ok &= Save(
            Shot(setup.get()),
            dir + QStringLiteral("/assembled_Setup_%1.png").arg(Stem(QLatin1String(dialogs[k]))));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the tool run without a display. It has to be set before
    // QApplication is constructed, and a QT_QPA_PLATFORM value already in the environment is left
    // as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QString out = QStringLiteral("skin-renders");
    QStringList locales = {QStringLiteral("en"), QStringLiteral("zh_CN")};
    const QStringList args = app.arguments();
    // Each option takes the following argument as its value. The loop stops one short of the end,
    // so a flag given last without a value is ignored, and any other argument is skipped.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--out")) {
            out = args[++i];
        } else if (args[i] == QLatin1String("--locales")) {
            // Empty entries are dropped, so "--locales en," renders en only. An empty list renders
            // nothing, and the program then exits with 0.
            locales = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }
    bool ok = true;
    for (int li = 0; li < locales.size(); ++li) {
        CLanguage lang;
        // Each language is loaded into a fresh CLanguage; its strings feed the sample captions and
        // labels of every page built in this pass.
        lang.Load(CAppPaths::AssetFolder(), locales[li]);
        const QString dir = out + QLatin1Char('/') + locales[li];
        for (const SkinLayout& layout : CSkinCatalog::All()) {
            auto page = Build(lang, layout, nullptr);
            ok &= Save(Shot(page.get()),
                       dir + QLatin1Char('/') + Stem(layout.file) + QStringLiteral(".png"));
            // State images are made for the first locale only.
            if (li != 0) {
                continue;
            }
            // Each pass sets every button of the page to one state before the shot: hover is mouse
            // status 1 and enabled, down is status 2 and enabled, disabled is status 0 with the
            // button disabled. Nothing resets them afterwards, because the page is discarded at
            // the end of the iteration.
            const char* states[3] = {"hover", "down", "disabled"};
            for (int s = 0; s < 3; ++s) {
                for (const auto& [key, button] : page->Buttons()) {
                    button->setEnabled(s != 2);
                    button->SetMouseStatus(s == 0 ? 1 : (s == 1 ? 2 : 0));
                }
                ok &= Save(Shot(page.get()), dir + QStringLiteral("/states/") + Stem(layout.file) +
                                                 QLatin1Char('_') + QLatin1String(states[s]) +
                                                 QStringLiteral(".png"));
            }
        }
        ok &= RenderAssembled(lang, dir);
    }
    // Exit status is 1 when any image failed to save or any page failed to build.
    return ok && !g_failed ? 0 : 1;
}
