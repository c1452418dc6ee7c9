/*
 * Widgets and a layout helper for the materials editor's pages. Line fields and memos cut a user's
 * edit that would go past their limit, keeping the part that fits, while text set from code is
 * taken whole. The list asks its callback before it opens, and the link label emits clicked on a
 * left-button release. FieldGrid creates these fields on one content widget and lays them out in
 * two columns, one caption row above one field row. CaptionedFields pairs column values with the
 * captions used in messages.
 */
#include "projects/tfrmprojectmaterials_fields.h"
#include "controls/anylength.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace qv::projects {

// The output keeps the order of `values`; a column with no caption uses its own name as the
// caption.
QList<db::FieldValue> CaptionedFields(const ColumnValues &values, const QHash<QString, QString> &captions)
{
    QList<db::FieldValue> out;
    out.reserve(values.size());
    for (const auto &[column, value] : values)
        out.append(db::FieldValue{column, captions.value(column, column), value});
    return out;
}

MaterialLineEdit::MaterialLineEdit(QWidget *parent, int limit) : QLineEdit(parent), m_limit(limit)
{
    // The limit is kept by holdUserEdit, not by QLineEdit's own maximum, so setText from code is
    // never cut.
    setMaxLength(controls::kNoMaxLength);
    // textChanged comes with every change, textEdited only with the user's
    // own edits (the two in either order).
    connect(this, &QLineEdit::textChanged, this, &MaterialLineEdit::followChange);
    // A limit of zero or less leaves user edits uncut.
    if (m_limit > 0)
        connect(this, &QLineEdit::textEdited, this, &MaterialLineEdit::holdUserEdit);
}

void MaterialLineEdit::followChange()
{
    // The field's own text: a signal that was on its way while a cut was
    // made carries the text from before the cut.
    if (text() == m_current)
        return;
    // m_previous and m_current hold the last two distinct texts, so holdUserEdit can find the text
    // from before an edit.
    m_previous = m_current;
    m_current = text();
}

void MaterialLineEdit::holdUserEdit(const QString &text)
{
    if (m_fixing)
        return;
    // If followChange has already seen this edit, m_current equals the new text and the earlier
    // text is in m_previous; otherwise m_current still holds it.
    const QString &before = m_current == text ? m_previous : m_current;
    const LimitedText kept = LimitUserEdit(before, text, m_limit, LineBreaks::CountOne);
    if (!kept.cut)
        return;
    m_fixing = true;
    setText(kept.text);
    setCursorPosition(kept.cursor);
    m_fixing = false;
}

MaterialMemo::MaterialMemo(QWidget *parent, int limit) : QPlainTextEdit(parent), m_limit(limit)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the next field, as in every other field of the editor.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MaterialMemo::followChange);
}

void MaterialMemo::setStoredText(const QString &text)
{
    // The stored line break is remembered so storedText writes back the same kind of break it was
    // given.
    m_lineBreak = StoredLineBreak(text);
    // While m_programmatic is set, followChange applies no limit and leaves m_last alone, so
    // m_last is set here instead.
    m_programmatic = true;
    setPlainText(MemoDisplayText(text));
    m_programmatic = false;
    m_last = displayText();
}

QString MaterialMemo::storedText() const { return MemoStoredText(displayText(), m_lineBreak); }

QString MaterialMemo::displayText() const
{
    // toRawText marks paragraph ends with QChar::ParagraphSeparator; they become '\n' so counting
    // and storing see plain newlines.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

int MaterialMemo::countedLength() const { return CountedLength(displayText(), LineBreaks::CountTwo); }

void MaterialMemo::followChange()
{
    const QString now = displayText();
    if (!m_programmatic && m_limit > 0) {
        const LimitedText kept = LimitUserEdit(m_last, now, m_limit, LineBreaks::CountTwo);
        if (kept.cut) {
            // Take out what did not fit, right after the part that did.
            m_programmatic = true;
            // This removes exactly the characters that were cut, starting at kept.cursor. For
            // example, with 12 characters shown, 10 kept and the cursor at 7, characters 7 to 8
            // go.
            QTextCursor c(document());
            c.setPosition(kept.cursor);
            c.setPosition(kept.cursor + static_cast<int>(now.size() - kept.text.size()), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            m_programmatic = false;
            // The visible cursor lands right after the part that was kept.
            QTextCursor shown = textCursor();
            shown.setPosition(kept.cursor);
            setTextCursor(shown);
        }
    }
    // The nested textChanged from removeSelectedText skipped this update, so m_last gets the
    // trimmed text here.
    if (!m_programmatic)
        m_last = displayText();
}

MaterialList::MaterialList(QWidget *parent) : QComboBox(parent) { setEditable(false); }

void MaterialList::showPopup()
{
    // With no callback the list always opens; if the callback returns false, it stays shut.
    if (onDropDown && !onDropDown())
        return;
    QComboBox::showPopup();
}

// Returns 0 when no entry is chosen.
int MaterialList::currentId() const { return currentIndex() < 0 ? 0 : currentData().toInt(); }

// Returns -1 when no entry holds that id.
int MaterialList::indexOfId(int id) const { return findData(id); }

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setStyleSheet(QStringLiteral("color: navy; text-decoration: underline;"));
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the label before release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

// Every field and label made by this grid is a child of m_content.
FieldGrid::FieldGrid() : m_content(new QWidget), m_grid(new QGridLayout(m_content)) {}

MaterialLineEdit *FieldGrid::line(const char *name, int limit)
{
    auto *e = new MaterialLineEdit(m_content, limit);
    e->setObjectName(QLatin1String(name));
    return e;
}

MaterialMemo *FieldGrid::memo(const char *name, int limit)
{
    auto *m = new MaterialMemo(m_content, limit);
    m->setObjectName(QLatin1String(name));
    return m;
}

QLabel *FieldGrid::counter(const char *name)
{
    auto *label = new QLabel(m_content);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// This adds two rows: the caption, with the counter on its right in column 1 when there is one,
// and then the field across both columns.
void FieldGrid::wide(const QString &caption, QWidget *field, QLabel *count)
{
    m_grid->addWidget(new QLabel(caption, m_content), m_row, 0, 1, count ? 1 : 2);
    if (count)
        m_grid->addWidget(count, m_row, 1);
    ++m_row;
    m_grid->addWidget(field, m_row++, 0, 1, 2);
}

void FieldGrid::pair(const QString &left, QWidget *a, const QString &right, QWidget *b)
{
    m_grid->addWidget(new QLabel(left, m_content), m_row, 0);
    m_grid->addWidget(new QLabel(right, m_content), m_row++, 1);
    m_grid->addWidget(a, m_row, 0);
    m_grid->addWidget(b, m_row++, 1);
}

void FieldGrid::across(QWidget *w) { m_grid->addWidget(w, m_row++, 0, 1, 2); }

// Zero margins keep the two widgets aligned with the grid's other fields.
QWidget *FieldGrid::sideBySide(QWidget *a, QWidget *b)
{
    auto *both = new QWidget(m_content);
    auto *h = new QHBoxLayout(both);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a);
    h->addWidget(b);
    return both;
}

// Stretching the row below the last one keeps the fields packed at the top; call this after the
// last field is added.
void FieldGrid::end() { m_grid->setRowStretch(m_row, 1); }

} // namespace qv::projects
