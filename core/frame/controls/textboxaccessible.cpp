/*
 * Answers accessibility tools' questions about line edits and carries out their edits. The factory
 * makes a TextBox for a line edit unless InertBoxAccessible stands in for it. Questions about the
 * text start from shown(), which is empty for hidden or masked text, and TextSegments cuts out the
 * piece asked for around an offset. Edits build a whole new text and set it on the box. The class
 * adds no fields: the box holds the text, caret and selection, and they are read again on each
 * call.
 */
#include "textboxaccessible.h"

#include "inertboxaccessible.h"
#include "textsegments.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace {

class TextBox : public QAccessibleWidget,
                public QAccessibleTextInterface,
                public QAccessibleEditableTextInterface
{
public:
    explicit TextBox(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Tools reach the two text interfaces through this cast. Each is a separate base with its own
    // address inside the object, so the static_casts are needed before the pointer becomes void *.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface *>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        // A masked text of "abcd" gives "****", which tells its length, while NoEcho gives nothing
        // at all. The text interface is stricter: through shown() it reports no characters in
        // either case.
        switch (box()->echoMode()) {
        case QLineEdit::Normal:
            return box()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(box()->text().size(), QLatin1Char('*'));
        }
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // The validator may rewrite the text it is given, so it gets a copy, and the corrected
        // copy is what the box receives. A text that is not acceptable leaves the box as it was.
        // The position is only there because validate() needs one.
        QString checked = text;
        int position = 0;
        if (box()->validator() &&
            box()->validator()->validate(checked, position) != QValidator::Acceptable)
            return;
        box()->setText(checked);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        if (box()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    // Text

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, numbered 0. Any other index, or no selection,
        // leaves both offsets at 0.
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = static_cast<int>(box()->selectionStart());
        *endOffset = *startOffset + static_cast<int>(box()->selectedText().size());
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // As there is only one selection, adding one replaces the one before it.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length: offsets 2 and 5 become start 2, length 3. An end
        // before the start gives a negative length, which selects backwards.
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        // The end offset is exclusive: 1 to 3 of "hello" is "el". An end past the text yields just
        // what is there.
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        // One copy serves both calls, so the segment's bounds and the text cut by them agree.
        const QString all = shown();
        return TextSegments::answer(all, TextSegments::before(all, resolved(offset), boundary),
                                    startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        const QString all = shown();
        return TextSegments::answer(all, TextSegments::at(all, resolved(offset), boundary),
                                    startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        const QString all = shown();
        return TextSegments::answer(all, TextSegments::after(all, resolved(offset), boundary),
                                    startOffset, endOffset);
    }

    // A box's text has one look throughout: one run of no attributes.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The character's place from the caret's, which Qt gives with the box's margins,
    // alignment and scrolling already applied.
    QRect characterRect(int offset) const override
    {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(box()->font());
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretAt = box()->cursorPosition();
        // With the caret at offset 3 and x 20, and letters 7 wide, offset 1 lies at 20 + 7 - 21 =
        // 6. Whole prefixes are measured, so that kerning between letters counts.
        const int x = caret.x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(caretAt));
        const QRect local(x, caret.y(), metrics.horizontalAdvance(all.mid(offset, 1)),
                          metrics.height());
        // Tools expect screen coordinates. Only the corner is mapped, since the size stays the
        // same.
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moving the caret scrolls the box. The end goes first and the start last, so that the
        // start is in view even where the whole piece does not fit. The caret is left at
        // startIndex.
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }

    // EditableText: every change goes through setText, and so through the box's validator
    // and change rules, as a typed one does.

    void deleteText(int startOffset, int endOffset) override
    {
        // This works on the box's real text, not on shown(), which would be empty for a masked box
        // and lose the rest of its text.
        box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        box()->setText(box()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Set in one step, so the change rules never see the text with the old piece gone and the
        // new one not yet in: replacing 0 to 2 of "2024" by "19" goes straight to "1924".
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }

    // What the box shows, as Qt tells it: nothing of a hidden or masked text.
    QString shown() const
    {
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString();
    }

    // -1 asks for the end, and -2 for the caret, as Qt's own interface reads them.
    int resolved(int offset) const
    {
        if (offset == -1)
            return characterCount();
        if (offset == -2)
            return cursorPosition();
        return offset;
    }
};

} // namespace

namespace TextBoxAccessible {

void install()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its bases, so a
    // subclass of QLineEdit with no interface of its own is served here too.
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto *box = qobject_cast<QLineEdit *>(object);
    // Returning null lets Qt go on to the other factories, where a marked box that is disabled
    // gets its read-only interface.
    if (!box || InertBoxAccessible::standsIn(box))
        return nullptr;
    return new TextBox(box);
}

} // namespace TextBoxAccessible
