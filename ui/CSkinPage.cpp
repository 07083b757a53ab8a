/*
 * Builds a skinned window from one skin .ini: the background image, the hover, pressed and
 * disabled images shared by all its buttons, one control per catalogue key, and a window shape
 * taken from the mask image. BuildSkin must run before the lookups (Button, Slider, KeyInfo), and
 * each rebuild deletes the controls of the previous one. Per-key state lives in three maps keyed
 * by skin key: the parsed position, the catalogue entry and the control. paintEvent draws the
 * background, then the shown labels, then calls the PaintPage hook for subclasses. Dispatched
 * messages go through CMessageTarget before QDialog.
 */
#include "CSkinPage.h"

#include "BitmapToRegion.h"
#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CBitmapCBtn.h"
#include "CClickHSlider.h"
#include "CExMenu.h"
#include "CIniFile.h"
#include "CLanguage.h"
#include "CMessageEvent.h"
#include "CSkinCatalog.h"
#include "CSkinFont.h"
#include "CSkinStateImages.h"
#include "LoadPictureFile.h"
#include "Logging.h"
#include "SkinColors.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <array>

namespace {

// An empty name stays empty, so a key missing from the ini yields no path; absolute names are kept
// and others are joined to the skin folder.
QString SkinPath(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    if (QDir::isAbsolutePath(name)) {
        return name;
    }
    return CAppPaths::SkinFolder() + name;
}

// The mask image as stored, without widening it to 32 bits per pixel.
QImage ReadMask(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    QImageReader reader(path);
    QImage mask = reader.read();
    if (mask.isNull()) {
        qCWarning(lcUi) << "cannot load image" << path << reader.errorString();
    }
    return mask;
}

} // namespace

CSkinPage::CSkinPage(const CLanguage* language, QWidget* parent, Kind kind)
    : QDialog(parent), m_language(language), m_kind(kind) {
    CSkinFont::InstallSubstitutions();
    switch (kind) {
    case Kind::Child:
        setWindowFlags(Qt::Widget);
        break;
    case Kind::Window:
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        break;
    case Kind::Floating:
        // Owned by the top-level window of the parent, so it floats above the
        // whole program rather than inside one page.
        setParent(parent != nullptr ? parent->window() : nullptr,
                  Qt::Dialog | Qt::FramelessWindowHint);
        break;
    }
    // paintEvent covers the whole rect with the background image or a fill, so Qt need not clear
    // it first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAutoFillBackground(false);
}

CSkinPage::~CSkinPage() = default;

bool CSkinPage::BuildSkin(const QString& file) {
    // A file missing from the catalogue gives an empty layout: only the background and the shape
    // are built.
    return BuildSkin(file, CSkinCatalog::Find(file));
}

bool CSkinPage::BuildSkin(const QString& file, const SkinLayout& layout) {
    // Cleared first, so a second build leaves no controls from the earlier skin.
    ClearControls();
    m_skinFile = SkinPath(file);
    const bool haveFile = QFileInfo::exists(m_skinFile);
    if (!haveFile) {
        qCWarning(lcUi) << "skin file missing:" << m_skinFile;
    }
    CIniFile ini(m_skinFile);
    const QString screen = QStringLiteral("SCREEN");
    auto path = [&](const char* key) {
        return SkinPath(ini.ReadString(screen, QLatin1String(key)));
    };
    QSize size;
    LoadPictureFile(path("Normal"), &m_background, &size);
    // The normal look is the background, already read: never read again.
    m_stateImages =
        std::make_shared<CSkinStateImages>(std::array<QString, CSkinStateImages::kStates>{
            QString(), path("Over"), path("Down"), path("Disable")});
    // The background is used as the Normal state image, so it is not read a second time.
    if (!m_background.isNull()) {
        m_stateImages->SetImage(CSkinStateImages::Normal, m_background);
    }

    if (!m_background.isNull()) {
        resize(m_background.size());
        // The page takes exactly the background's size; without a background it keeps its current
        // size.
        setFixedSize(m_background.size());
    }
    if (m_kind == Kind::Child) {
        move(0, 0);
    }

    QImage thumb; // read once for all sliders of the page
    bool thumbRead = false;
    for (const SkinKey& entry : layout.keys) {
        ButtonPos pos;
        const QString value =
            ini.ReadString(QStringLiteral("BUTTONPOS"), QString::number(entry.key));
        ParseButtonInfo(value, &pos);
        // A tooltip written as @ followed by a number becomes that language string: "@16" turns
        // into Text(16), and a non-numeric id leaves the tooltip empty.
        if (pos.tooltip.startsWith(QLatin1Char('@'))) {
            bool ok = false;
            const int id = pos.tooltip.mid(1).toInt(&ok);
            pos.tooltip = ok ? Text(id) : QString();
        }
        if (entry.role == SkinRole::None) {
            continue; // read and dropped
        }
        m_info[entry.key] = pos;
        m_entries[entry.key] = entry;
        switch (entry.role) {
        case SkinRole::Button:
        case SkinRole::ColorButton: {
            CBitmapBtn* btn =
                entry.role == SkinRole::ColorButton ? new CBitmapCBtn(this) : new CBitmapBtn(this);
            btn->Create(QString(), 0x50000000U, pos.rect, this, 0);
            btn->setObjectName(QStringLiteral("key%1").arg(entry.key));
            // AddPiece registers this button's rect in the shared state images; the button draws
            // its states from the piece returned.
            btn->SetStateImages(m_stateImages, m_stateImages->AddPiece(pos.rect));
            if (entry.latching) {
                btn->SetCheckedButton(1);
            }
            btn->SetCheck(pos.check);
            btn->SetTooltipText(pos.tooltip, 1);
            // A text id of 0 leaves the caption unset.
            if (entry.textId != 0) {
                btn->SetCaption(Text(entry.textId));
            }
            btn->SetFontHeight(entry.fontHeight, 0);
            btn->SetAlign(entry.align);
            btn->SetButtonColor(entry.colors[0], entry.colors[1], entry.colors[2], entry.colors[3]);
            btn->SetNotifyNumber(entry.notify);
            m_controls[entry.key] = btn;
            break;
        }
        case SkinRole::Slider: {
            if (!thumbRead) {
                // Read at most once per build and shared by every slider on the page.
                LoadPictureFile(CAppPaths::SkinFolder() + QStringLiteral("slider_arrow_rect.bmp"),
                                &thumb, nullptr);
                thumbRead = true;
            }
            auto* slider = new CClickHSlider(this);
            slider->Create(QString(), pos.rect, this, entry.controlId, 0);
            slider->SetThumb(thumb);
            slider->setObjectName(QStringLiteral("key%1").arg(entry.key));
            slider->SetDiscrete(1);
            slider->SetRange(entry.rangeMin, entry.rangeMax);
            slider->SetPos(entry.pos);
            slider->CopyFrom(pos.rect, m_background);
            m_controls[entry.key] = slider;
            break;
        }
        default:
            break;
        }
    }

    // The shape: every non-white pixel of the mask; no shape can be made from
    // a missing or all-white mask, and the page then stays rectangular. Only
    // the region is kept; the mask is read in its stored form (one bit per
    // pixel for the shipped skins) and let go.
    m_region = BitmapToRegion(ReadMask(path("Mask")), qRgb(255, 255, 255), 0);
    if (!m_region.isEmpty()) {
        setMask(m_region);
    } else {
        clearMask();
    }
    update();
    // True only when the ini exists and the background loaded; the controls and shape are still
    // built when either fails.
    return haveFile && !m_background.isNull();
}

void CSkinPage::ClearControls() {
    for (auto& [key, control] : m_controls) {
        delete control;
    }
    m_controls.clear();
    // m_hiddenLabels is not cleared, so labels hidden earlier stay hidden after a rebuild.
    m_info.clear();
    m_entries.clear();
}

ButtonPos CSkinPage::KeyInfo(int key) const {
    const auto it = m_info.find(key);
    // An unknown key, or one with NoRole, gives a default ButtonPos.
    return it == m_info.end() ? ButtonPos{} : it->second;
}

SkinRole CSkinPage::KeyRole(int key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? SkinRole::None : it->second.role;
}

CBitmapBtn* CSkinPage::Button(int key) const {
    const auto it = m_controls.find(key);
    // Null when the key holds no control or a control of another type; colour buttons are
    // CBitmapBtn objects too, so they are also returned here.
    return it == m_controls.end() ? nullptr : qobject_cast<CBitmapBtn*>(it->second);
}

CBitmapCBtn* CSkinPage::ColorButton(int key) const {
    const auto it = m_controls.find(key);
    return it == m_controls.end() ? nullptr : qobject_cast<CBitmapCBtn*>(it->second);
}

CClickHSlider* CSkinPage::Slider(int key) const {
    const auto it = m_controls.find(key);
    return it == m_controls.end() ? nullptr : qobject_cast<CClickHSlider*>(it->second);
}

int CSkinPage::KeyOfControl(const QObject* control) const {
    for (const auto& [key, widget] : m_controls) {
        if (widget == control) {
            return key;
        }
    }
    return -1;
}

std::vector<std::pair<int, CBitmapBtn*>> CSkinPage::Buttons() const {
    std::vector<std::pair<int, CBitmapBtn*>> out;
    for (const auto& [key, widget] : m_controls) {
        if (auto* b = qobject_cast<CBitmapBtn*>(widget)) {
            out.emplace_back(key, b);
        }
    }
    return out;
}

void CSkinPage::SetLabelShown(int key, bool shown) {
    // erase reports whether the key was hidden, and insert whether it was newly hidden, so hiding
    // key 4 twice repaints only once.
    const bool changed = shown ? m_hiddenLabels.erase(key) != 0 : m_hiddenLabels.insert(key).second;
    if (changed && HasKey(key)) {
        update(KeyRect(key));
    }
}

QString CSkinPage::Text(int id) const {
    // Without a language every text is empty, and DrawLabel then draws nothing.
    return m_language != nullptr ? m_language->String(id) : QString();
}

void CSkinPage::DrawLabel(QPainter& p, const QRect& rect, const QString& text, int format,
                          int fontHeight, quint32 colorRef) {
    if (text.isEmpty() || rect.isEmpty()) {
        return;
    }
    p.save();
    p.setFont(CSkinFont::Arial(fontHeight));
    p.setPen(SkinColors::FromColorRef(colorRef));
    int flags = Qt::TextSingleLine;
    // Bit 0x1 centres and bit 0x2 right-aligns, otherwise left; bit 0x8 puts the text at the
    // bottom and 0x4 centres it vertically, otherwise top. Example: 0x5 centres both ways.
    flags |= (format & 0x1) != 0 ? Qt::AlignHCenter
                                 : ((format & 0x2) != 0 ? Qt::AlignRight : Qt::AlignLeft);
    flags |= (format & 0x8) != 0 ? Qt::AlignBottom
                                 : ((format & 0x4) != 0 ? Qt::AlignVCenter : Qt::AlignTop);
    // One line only, cut with an ellipsis at the rect's width.
    p.drawText(rect, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    p.restore();
}

void CSkinPage::DrawFrame(QPainter& p, const QRect& rect, quint32 colorRef) {
    p.save();
    p.setPen(SkinColors::FromColorRef(colorRef));
    p.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the one-pixel outline stays inside rect.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.restore();
}

void CSkinPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_background.isNull()) {
        p.drawImage(0, 0, m_background);
    } else {
        p.fillRect(rect(), SkinColors::FromColorRef(SkinColors::kBackground));
    }
    for (const auto& [key, entry] : m_entries) {
        if (entry.role == SkinRole::Label && IsLabelShown(key)) {
            // at() is safe here because BuildSkin fills m_info and m_entries for the same keys.
            DrawLabel(p, m_info.at(key).rect, Text(entry.textId), entry.format, entry.fontHeight,
                      entry.textColor);
        }
    }
    // Called last, so subclasses draw on top of the background and labels.
    PaintPage(p);
}

void CSkinPage::PaintPage(QPainter&) {}

int CSkinPage::PopupMenu(CBitmapBtn* button, const std::vector<MenuItem>& items, int width,
                         int xOffset) {
    if (button == nullptr) {
        return 0;
    }
    // The menu opens under the button, at its left edge plus xOffset, one pixel below its bottom.
    const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
    CExMenu menu(CSkinFont::Arial(15), this);
    for (const MenuItem& item : items) {
        menu.AppendMenuA(item.id, item.text, item.flags, 0);
    }
    menu.SetWidth(width);
    // m_activeMenu points to this stack menu only while it is being tracked.
    m_activeMenu = &menu;
    // The menu runs its own event loop, so the button may be destroyed before it returns; the
    // guard checks for that.
    QPointer<CBitmapBtn> guard(button);
    const int chosen =
        menu.TrackPopupMenu(CExMenu::TPM_RIGHTBUTTON, r.left() + xOffset, r.bottom() + 1, this);
    m_activeMenu = nullptr;
    if (!guard.isNull()) {
        // Resets the button's mouse state so it does not stay drawn pressed after the menu closes.
        guard->SetMouseStatus(0);
        guard->repaint();
    }
    return chosen;
}

bool CSkinPage::event(QEvent* e) {
    // An event that CMessageTarget handles never reaches QDialog.
    return CMessageTarget::DispatchEvent(e) || QDialog::event(e);
}

void CSkinPage::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter would close a dialog; a page swallows them.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

qintptr CSkinPage::OnMessage(quint32, quintptr, qintptr) {
    // Default handler: handles no message and answers 0.
    return 0;
}

void CSkinPage::showEvent(QShowEvent* event) {
    if (m_centreOnFirstShow) {
        m_centreOnFirstShow = false;
        QRect over;
        if (parentWidget() != nullptr) {
            over = parentWidget()->window()->frameGeometry();
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            over = screen->availableGeometry();
        }
        if (!over.isEmpty()) {
            // Example: centring a 431 x 344 page over an area at 0,0 of 1920 x 1040 gives centres
            // (959, 519) and (215, 171), so the page moves to (744, 348).
            move(over.center() - rect().center());
        }
    }
    QDialog::showEvent(event);
}

void CSkinPage::NameButtons(std::initializer_list<std::pair<int, const char*>> names) {
    for (const auto& [key, name] : names) {
        if (CBitmapBtn* b = Button(key)) {
            // Replaces the "key%1" object name given at build time; keys that hold no button are
            // skipped.
            b->setObjectName(QString::fromLatin1(name));
        }
    }
}
