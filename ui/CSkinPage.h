#pragma once
// The frame every skinned window shares.
//
// BuildSkin(file, layout) reads the skin file from the skin folder and its
// Normal image, then the "BUTTONPOS" keys of the layout in order, creating a
// control for each key with a control role and keeping the rectangle of each
// label or plain rectangle; it then cuts the window to the Mask image (white
// is cut away) and keeps only the shape, not the image. The Over, Down and
// Disable images are read when a button first shows that state, once per page
// (CSkinStateImages). The page's size is the size of the Normal image.
//
// Painting draws the background, then every label (a language text, one line,
// vertically centred, aligned by its format 0x34/0x35/0x36), then whatever a
// derived page draws in PaintPage.
//
// Controls report to the page as program messages (ControlNotify.h); a page
// overrides OnMessage. Esc and Enter never close a page.
#include "CMessageTarget.h"
#include "ParseButtonInfo.h"
#include "SkinLayout.h"

#include <QDialog>
#include <QImage>
#include <QRegion>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CBitmapBtn;
class CBitmapCBtn;
class CClickHSlider;
class CLanguage;
class CSkinStateImages;

class CSkinPage : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    // Child: a page inside another window. Window: a top-level, borderless
    // window. Floating: a borderless dialog owned by the top-level window of
    // its parent (the DPI and Setup dialogs).
    enum class Kind { Child, Window, Floating };

    struct MenuItem {
        int id = 0;
        QString text;
        unsigned flags = 0;
    };

    CSkinPage(const CLanguage* language, QWidget* parent, Kind kind = Kind::Child);
    ~CSkinPage() override;

    // Builds the page from `file` (a name in the skin folder, or an absolute
    // path) with the keys of `layout`. Returns false when the skin file or its
    // Normal image is missing; the page is still usable (empty).
    bool BuildSkin(const QString& file, const SkinLayout& layout);
    // Shortcut: the catalogue's layout of `file`.
    bool BuildSkin(const QString& file);

    // --- what the build produced -------------------------------------------
    bool HasKey(int key) const { return m_info.count(key) != 0; }
    // The parsed value of a key that was read and kept (any role but None).
    ButtonPos KeyInfo(int key) const;
    QRect KeyRect(int key) const { return KeyInfo(key).rect; }
    SkinRole KeyRole(int key) const;
    CBitmapBtn* Button(int key) const;
    // Gives the buttons of the listed keys object names (tests and tools
    // find controls by them); keys the skin lacks are skipped.
    void NameButtons(std::initializer_list<std::pair<int, const char*>> names);
    CBitmapCBtn* ColorButton(int key) const;
    CClickHSlider* Slider(int key) const;
    // The key of a control, or -1: how a page tells its id-0 buttons apart.
    int KeyOfControl(const QObject* control) const;
    // Buttons in key order.
    std::vector<std::pair<int, CBitmapBtn*>> Buttons() const;

    QSize PageSize() const { return m_background.size(); }
    const QImage& Background() const { return m_background; }
    // The window shape; empty when the mask gave none (rectangular page).
    const QRegion& PageRegion() const { return m_region; }
    const QString& SkinFile() const { return m_skinFile; }
    // The state images the page's buttons draw from (null before a build).
    const CSkinStateImages* StateImages() const { return m_stateImages.get(); }

    // --- helpers for pages ---------------------------------------------------
    // Shows or hides the text of a label key (a label drawn only in some
    // states of the page).
    void SetLabelShown(int key, bool shown);
    bool IsLabelShown(int key) const { return m_hiddenLabels.count(key) == 0; }

    QString Text(int id) const;
    const CLanguage* Language() const { return m_language; }
    // Draws one line of text in `rect` with a label format (0x34/0x35/0x36;
    // also 0x20 single line, 0x04 vertical centre, 1 centre, 2 right). A text
    // wider than the rectangle is elided.
    static void DrawLabel(QPainter& p, const QRect& rect, const QString& text, int format,
                          int fontHeight = 15, quint32 colorRef = 0x646464);
    // Draws a 3-D frame in one colour (both edges the same).
    static void DrawFrame(QPainter& p, const QRect& rect, quint32 colorRef);
    // Runs the popup-menu steps for a button: a CExMenu (Arial 15) with the
    // items, `width` pixels wide, opened at the button's bottom-left corner
    // moved by `xOffset`; the chosen id reaches OnMessage as WM_COMMAND and is
    // returned (0 when nothing was chosen). Afterwards the button's hover look
    // is cleared and it is repainted.
    int PopupMenu(CBitmapBtn* button, const std::vector<MenuItem>& items, int width,
                  int xOffset = 0);
    // The popup being shown by PopupMenu (null otherwise): lets a caller or a
    // test choose an item while the menu runs.
    class CExMenu* ActiveMenu() const {
        return m_activeMenu;
    }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // For dialogs: centred over the program's window (or the screen without
    // one) the first time they are shown.
    void CentreOnFirstShow() { m_centreOnFirstShow = true; }
    void keyPressEvent(QKeyEvent* event) override;
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

    // What a derived page draws after the background and the labels.
    virtual void PaintPage(QPainter& p);

private:
    void ClearControls();

    bool m_centreOnFirstShow = false;

    const CLanguage* m_language;
    Kind m_kind;
    QString m_skinFile;
    QImage m_background;
    std::shared_ptr<CSkinStateImages> m_stateImages;
    QRegion m_region;
    std::map<int, ButtonPos> m_info;
    std::map<int, SkinKey> m_entries;
    std::map<int, QWidget*> m_controls;
    std::set<int> m_hiddenLabels;
    class CExMenu* m_activeMenu = nullptr;
};
