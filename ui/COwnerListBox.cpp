/*
 * Keeps an owner-drawn event list in which each line holds a text plus a 32-bit value whose low
 * byte picks the icon and the editing mode. The selected row is cached as m_current with its value
 * and type, and SearchPartner asks the rules for a second line to highlight with it; UpdateCurrent
 * refreshes this cache after every selection or line change. Painting goes through
 * COwnerListDelegate into DrawLine, which reads the cache through IsHighlighted. A lazily made
 * QLineEdit edits the current line, and CommitEdit writes the typed text back to it, and for a
 * paired line to its partner too.
 */
#include "COwnerListBox.h"

#include "CAppPaths.h"
#include "CMessageEvent.h"
#include "COwnerListDelegate.h"
#include "CSkinFont.h"
#include "CSkinScrollBar.h"
#include "ControlNotify.h"
#include "IMessageBox.h"
#include "IOwnerListRules.h"
#include "LoadPictureFile.h"
#include "Logging.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <vector>

namespace {

// Type from the low byte; bytes above 5 count as type 0, so such a line draws the delay icon and
// edits as a delay. Example: 0x0203 gives 3, 0x0107 gives 0.
int TypeOf(quint32 value) {
    const int t = static_cast<int>(value & 0xFF);
    return t > 5 ? 0 : t;
}

} // namespace

COwnerListBox::COwnerListBox(QWidget* parent, int controlId, IMessageBox* messages,
                             const IOwnerListRules* rules)
    : QListWidget(parent), m_id(controlId), m_messages(messages), m_rules(rules) {
    setObjectName(QStringLiteral("ownerList%1").arg(controlId));
    setItemDelegate(new COwnerListDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFont(CSkinFont::ListFont(12));
    // Each colour goes through SkinColors::FromColorRef; the partner colour here is not 0, so it
    // is used as given.
    SetColors(SkinColors::kListText, SkinColors::kListBack, 9781603, 4796471);

    QImage strip;
    QSize size;
    if (LoadPictureFile(CAppPaths::SkinFolder() + QStringLiteral("list_icons.png"), &strip,
                        &size)) {
        // Copies up to six 16-pixel slices, stopping at the first one the strip is too narrow for:
        // a 64-pixel-wide strip fills icons 0 to 3, and types 4 and 5 keep a null image and draw
        // no icon.
        for (int i = 0; i < 6 && (i + 1) * 16 <= strip.width(); ++i) {
            m_icons[i] = strip.copy(i * 16, 0, 16, qMin(16, strip.height()));
        }
    }

    // The cache is refreshed before the parent is told, so a parent answering LBN_SELCHANGE
    // already reads the new current and partner lines.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        UpdateCurrent();
        Notify(gm::LBN_SELCHANGE);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { Notify(gm::LBN_DBLCLK); });
    // Makes the skin scroll bar only when there is a parent; showEvent calls SetUp again for a
    // list that gets its parent later.
    SetUp();
}

COwnerListBox::~COwnerListBox() {
    // m_scroll is a QPointer, so if the scroll bar is already gone data() is null and the delete
    // does nothing.
    delete m_scroll.data();
}

void COwnerListBox::SetUp() {
    if (m_scroll == nullptr && parentWidget() != nullptr) {
        m_scroll = new CSkinScrollBar(this, 1);
    }
}

void COwnerListBox::SetColors(quint32 text, quint32 background, quint32 selection,
                              quint32 partner) {
    // Index order used everywhere: 0 text, 1 background, 2 current line, 3 partner line; a partner
    // of 0 reuses the selection colour.
    m_colors = {SkinColors::FromColorRef(text), SkinColors::FromColorRef(background),
                SkinColors::FromColorRef(selection),
                SkinColors::FromColorRef(partner == 0 ? selection : partner)};
    QPalette pal = palette();
    // The Base and Window palette roles get the background too, so the empty area below the last
    // line matches the drawn lines.
    pal.setColor(QPalette::Base, m_colors[1]);
    pal.setColor(QPalette::Window, m_colors[1]);
    pal.setColor(QPalette::Text, m_colors[0]);
    setPalette(pal);
    viewport()->update();
}

int COwnerListBox::AddLine(const QString& text, quint32 value) {
    return InsertLine(count(), text, value);
}

int COwnerListBox::InsertLine(int position, const QString& text, quint32 value) {
    // Out-of-range positions append: position 7 in a three-line list becomes 3. The function
    // therefore always returns a valid index.
    if (position < 0 || position > count()) {
        position = count();
    }
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, value);
    insertItem(position, item);
    setCurrentRow(position);
    // Called directly so the cached current and partner are right even when setCurrentRow emits no
    // change signal.
    UpdateCurrent();
    return position;
}

bool COwnerListBox::SetLine(int index, const QString& text, quint32 value) {
    QListWidgetItem* it = item(index);
    if (it == nullptr) {
        return false;
    }
    it->setText(text);
    it->setData(Qt::UserRole, value);
    // The cached type and partner come from these lines' values, so a change to either of them has
    // to re-derive the pairing.
    if (index == m_current || index == m_partner) {
        UpdateCurrent();
    }
    viewport()->update();
    return true;
}

quint32 COwnerListBox::LineValue(int index) const {
    const QListWidgetItem* it = item(index);
    // Out-of-range indexes read as 0, which TypeOf treats as a delay.
    return it == nullptr ? 0 : it->data(Qt::UserRole).toUInt();
}

QString COwnerListBox::LineText(int index) const {
    const QListWidgetItem* it = item(index);
    return it == nullptr ? QString() : it->text();
}

void COwnerListBox::SetCaptureFlag(bool capture) {
    m_capture = capture;
    // IsHighlighted depends on the flag, so the lines are redrawn at once.
    viewport()->update();
}

int COwnerListBox::SearchPartner(int index) const {
    if (m_rules == nullptr) {
        return index;
    }
    // The rules get a snapshot of every line's value in list order; each call is linear in the
    // list length.
    std::vector<quint32> values(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        values[static_cast<size_t>(i)] = LineValue(i);
    }
    return m_rules->Partner(values, index);
}

// Unlike UpdateCurrent, this stores -1 when the rules find no partner instead of falling back to
// the current line, and it clears the partner value to 0.
int COwnerListBox::FindPartner() {
    if (m_current < 0 || m_current >= count()) {
        m_partner = -1;
        return -1;
    }
    const int found = SearchPartner(m_current);
    m_partner = found;
    m_partnerValue = found >= 0 ? LineValue(found) : 0;
    return found;
}

void COwnerListBox::UpdateCurrent() {
    const int row = currentRow();
    // With no selection or an empty list, the current and partner indexes and the type are reset,
    // and nothing is highlighted.
    if (row < 0 || row >= count()) {
        m_current = -1;
        m_partner = -1;
        m_type = 0;
        viewport()->update();
        return;
    }
    m_current = row;
    m_currentValue = LineValue(row);
    m_type = TypeOf(m_currentValue);
    const int partner = SearchPartner(row);
    // A press whose release is missing (or the reverse) highlights only itself.
    m_partner = partner < 0 ? row : partner;
    m_partnerValue = LineValue(m_partner);
    viewport()->update();
}

bool COwnerListBox::IsHighlighted(int index) const {
    // Capture mode hides every highlight; when the partner is the current line, only that one line
    // is highlighted.
    if (m_capture || m_current < 0 || count() == 0) {
        return false;
    }
    return index == m_current || index == m_partner;
}

QColor COwnerListBox::LineFillColor(int index) const {
    if (!IsHighlighted(index)) {
        return m_colors[1];
    }
    return index == m_current ? m_colors[2] : m_colors[3];
}

void COwnerListBox::DrawLine(QPainter& p, const QRect& rect, int index) const {
    p.save();
    // The fill happens even for an index outside the list, so the delegate never leaves a row
    // unpainted.
    p.fillRect(rect, LineFillColor(index));
    if (index >= 0 && index < count()) {
        const int type = TypeOf(LineValue(index));
        const QImage& icon = m_icons[type];
        if (!icon.isNull()) {
            p.drawImage(rect.left() + 2, rect.top() + 2, icon);
        }
        p.setFont(font());
        p.setPen(m_colors[0]);
        // The text starts 23 pixels in, after the 16-pixel icon drawn at offset 2, and stops 2
        // pixels short of the right edge.
        const QRect textRect(rect.left() + 23, rect.top(), rect.width() - 25, rect.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   LineText(index));
    }
    p.restore();
}

void COwnerListBox::Realign() {
    if (m_scroll != nullptr) {
        m_scroll->Realign();
    }
}

void COwnerListBox::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    SetUp();
    Realign();
}

void COwnerListBox::hideEvent(QHideEvent* event) {
    QListWidget::hideEvent(event);
    // The skin scroll bar is a widget of its own, so it is hidden together with the list.
    if (m_scroll != nullptr) {
        m_scroll->hide();
    }
}

void COwnerListBox::Notify(int code) {
    if (parentWidget() != nullptr) {
        // wParam packs the control id with the notification code; a list without a parent sends
        // nothing.
        gm::SendMessage(parentWidget(), gm::WM_COMMAND, gm::MakeCommandWParam(m_id, code),
                        gm::SenderParam(this));
    }
}

void COwnerListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    Notify(gm::LBN_SETFOCUS);
}

void COwnerListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    Notify(gm::LBN_KILLFOCUS);
}

QLineEdit* COwnerListBox::EnsureEditor() {
    if (m_edit.isNull()) {
        // A child of the viewport, so visualItemRect coordinates place it directly over a line;
        // its style sheet takes the colours in effect when it is first made.
        m_edit = new QLineEdit(viewport());
        m_edit->setObjectName(QStringLiteral("ownerListEdit"));
        m_edit->setProperty("controlId", kEditId);
        m_edit->setFont(font());
        m_edit->setStyleSheet(
            QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; }")
                .arg(m_colors[0].name(), m_colors[1].name(), m_colors[2].name()));
        // The filter lets focus loss and Enter commit the edit.
        m_edit->installEventFilter(this);
        m_edit->hide();
    }
    return m_edit;
}

void COwnerListBox::OpenEditor(bool open) {
    if (m_current < 0 || count() == 0) {
        return;
    }
    QLineEdit* edit = EnsureEditor();
    // A delay needs room for 65535.000; a key line holds one character.
    edit->setMaxLength(m_type == 0 ? 10 : 1);
    // Values set for an earlier edit are dropped; the owner has to call SetEditValues after
    // opening if the commit should use them.
    m_haveEditValues = false;
    if (open) {
        edit->setGeometry(visualItemRect(item(m_current)));
        edit->show();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    } else {
        edit->setGeometry(0, 0, 0, 0);
        edit->hide();
    }
}

void COwnerListBox::OpenEditor(const QString& text) {
    // Works only while capturing and with a current line; the text is also kept in m_editText.
    if (m_current < 0 || !m_capture) {
        return;
    }
    QLineEdit* edit = EnsureEditor();
    edit->setMaxLength(32767);
    m_haveEditValues = false;
    const QRect line = visualItemRect(item(m_current));
    edit->setGeometry(line.left() + 22, line.top(), 1552, line.height());
    edit->setText(text);
    m_editText = text;
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

void COwnerListBox::SetEditValues(quint32 current, quint32 partner) {
    m_editCurrent = current;
    m_editPartner = partner;
    // The flag makes CommitEdit write these values instead of the lines' own values.
    m_haveEditValues = true;
}

bool COwnerListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit.data()) {
        // Only a visible editor commits on focus loss, so the focus change that follows hiding it
        // in CommitEdit does not commit a second time.
        if (event->type() == QEvent::FocusOut && m_edit->isVisible()) {
            CommitEdit();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CommitEdit();
                setFocus(Qt::OtherFocusReason);
                // Enter is consumed after the commit, and the focus returns to the list, so
                // neither the editor nor the list handles the key again.
                return true;
            }
        }
    }
    return QListWidget::eventFilter(watched, event);
}

void COwnerListBox::CommitEdit() {
    // m_committing stops re-entry, since the selection change, SetLine and hide below can move the
    // focus and reach CommitEdit through eventFilter again.
    if (m_committing || m_edit.isNull()) {
        return;
    }
    m_committing = true;
    if (m_current >= 0 && m_current < count()) {
        // Puts the selection back on the edited line in case it moved while the editor was open.
        setCurrentRow(m_current);
        const QString text = m_edit->text();
        const int cur = m_current;
        if (m_type == 0) {
            // Without rules the typed text replaces the line's text only.
            const quint32 value = m_rules != nullptr ? m_rules->DelayValue(text) : LineValue(cur);
            m_currentValue = m_partnerValue = m_editCurrent = m_editPartner = value;
            SetLine(cur, m_rules != nullptr ? m_rules->DelayText(value, m_delayUnit) : text, value);
        } else {
            int partner = m_partner;
            // UpdateCurrent stores the line itself when no partner was found, so that case is
            // searched again here.
            if (partner == cur || partner < 0) {
                partner = SearchPartner(cur);
            }
            // Without values from the owner, each line keeps its own value.
            const quint32 curValue = m_haveEditValues ? m_editCurrent : LineValue(cur);
            if (partner < 0) {
                qCWarning(lcUi) << "event list: no partner for line" << cur;
                if (m_messages != nullptr) {
                    m_messages->Show(QStringLiteral("FindDat  ERR"));
                }
                SetLine(cur, text, curValue);
            } else if (partner == cur) {
                SetLine(cur, text, curValue);
            } else {
                const quint32 partnerValue = m_haveEditValues ? m_editPartner : LineValue(partner);
                SetLine(cur, text, curValue);
                SetLine(partner, text, partnerValue);
            }
            m_editText = text;
        }
        setCurrentRow(cur);
        // Re-derives the type and partner from the values just written.
        UpdateCurrent();
    }
    viewport()->update();
    setEnabled(true);
    m_edit->hide();
    Realign();
    m_committing = false;
}
