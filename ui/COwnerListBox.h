#pragma once
// The event list: an owner-drawn list whose lines each carry a text and a
// 32-bit value whose low byte is the line's type (0 a delay, 1-4 events,
// 5 an entry naming a stored row).
//
// Each line shows the icon of its type (from "list_icons.png" in the skin
// folder: a strip of 16 x 16 icons, index = type) and its text. The selected
// line is the current line; its partner line, as the owner's rules
// (IOwnerListRules) pair them, is highlighted too. Without rules, or for a
// line the rules leave alone, the line is its own partner. While the capture
// flag is set (the owner is recording input) no selection or partner colour
// is drawn.
//
// An inline editor (control id 1974, object name "ownerListEdit") edits the
// current line in place; it commits when it loses the focus (or on Enter).
// A typed delay becomes the line's value and text through the rules.
//
// The list reports to its parent as gm::WM_COMMAND with wParam = (code,
// control id) and lParam = the list: LBN_SELCHANGE, LBN_DBLCLK, LBN_SETFOCUS,
// LBN_KILLFOCUS.
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include "CSkinScrollBar.h"

#include <array>

class IMessageBox;
class IOwnerListRules;

class COwnerListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kEditId = 1974;
    static constexpr int kLineHeight = 20;

    // `messages` shows "FindDat  ERR"; it may be null (the message is then
    // only logged). `rules` pair the lines and read typed delays; they must
    // outlive the list; null: every line stands alone.
    COwnerListBox(QWidget* parent, int controlId = 0, IMessageBox* messages = nullptr,
                  const IOwnerListRules* rules = nullptr);
    ~COwnerListBox() override;

    // Colours (COLORREF): text, background, selection, partner; a partner
    // colour of 0 means the selection colour.
    void SetColors(quint32 text, quint32 background, quint32 selection, quint32 partner);
    // Appends (inserts) a line, sets its value and selects it. Returns the
    // line's index, or -1.
    int AddLine(const QString& text, quint32 value);
    int InsertLine(int position, const QString& text, quint32 value);
    // Replaces a line's text and value in place.
    bool SetLine(int index, const QString& text, quint32 value);
    quint32 LineValue(int index) const;
    QString LineText(int index) const;

    void SetCaptureFlag(bool capture);
    bool CaptureFlag() const { return m_capture; }

    int CurrentLine() const { return m_current; }
    int PartnerLine() const { return m_partner; }
    int CurrentType() const { return m_type; }
    // Finds the partner of the current line by the pairing rule; returns its
    // index, the current line itself for delay and type-5 lines, or -1 when a
    // press or release has no partner in the list.
    int FindPartner();
    // True when drawing line `index` would use the selection or partner
    // colour (what paint does; exposed for the owner and tests).
    bool IsHighlighted(int index) const;
    QColor LineFillColor(int index) const;

    // Inline editor: opens over the current line (flag true) or closes.
    void OpenEditor(bool open);
    // The wider editor, while capturing: placed 22 pixels into the current
    // line and 1552 pixels wide, showing `text`.
    void OpenEditor(const QString& text);
    QLineEdit* Editor() const { return m_edit; }
    // Values written to the current and partner lines when a non-delay edit
    // is committed (set by the owner before the edit ends).
    void SetEditValues(quint32 current, quint32 partner);
    void SetDelayUnit(const QString& unit) { m_delayUnit = unit; }
    const QString& DelayUnit() const { return m_delayUnit; }
    void CommitEdit();

    CSkinScrollBar* SkinScrollBar() const { return m_scroll; }
    int ControlId() const { return m_id; }

    const IOwnerListRules* Rules() const { return m_rules; }

    // Draws one line (used by the list's item delegate).
    void DrawLine(QPainter& p, const QRect& rect, int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUp();
    void UpdateCurrent();
    int SearchPartner(int index) const;
    void Notify(int code);
    QLineEdit* EnsureEditor();
    void Realign();

    int m_id;
    IMessageBox* m_messages;
    const IOwnerListRules* m_rules;
    std::array<QColor, 4> m_colors;
    bool m_capture = false;
    int m_current = -1;
    int m_partner = -1;
    quint32 m_currentValue = 0;
    quint32 m_partnerValue = 0;
    int m_type = 0;
    std::array<QImage, 6> m_icons;
    QPointer<QLineEdit> m_edit;
    QString m_editText;
    quint32 m_editCurrent = 0;
    quint32 m_editPartner = 0;
    bool m_haveEditValues = false;
    bool m_committing = false;
    QString m_delayUnit;
    QPointer<CSkinScrollBar> m_scroll;
};
