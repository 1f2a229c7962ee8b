/*
 * Questions a single-line text box through Qt's accessibility interface, as assistive software
 * would, and checks the pieces of text and the offsets it gives back. Each test puts a sample text
 * into a newly made box, fetches the box's text interface and asks for the pieces before, at and
 * after an offset. One test holds general rules over many texts and boundaries, a second pins
 * exact pieces at awkward offsets, and a third checks the reach of the text attributes. The box is
 * never shown, as the interface answers without a window on the screen.
 */
#include "controls.h"
#include "startup.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

// Needed for a boundary type to be a column of test data. It stands at global scope, ahead of the
// first use.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

// One answer of the interface: the text and its range, with start included and end left out. In
// "Diego Ortiz" the first word is 0 to 5.
struct Piece
{
    QString text;
    // Both offsets start at -1, the value that stands for no piece, so a query that leaves them
    // alone reads as none.
    int start = -1;
    int end = -1;
};

enum class Query { Before, At, After };

// Folds the interface's three calls, which return the text and write the offsets through pointers,
// into one value that can be compared. The interface must not be null: the tests check that before
// they ask.
Piece ask(QAccessibleTextInterface *text, Query query, int offset,
          QAccessible::TextBoundaryType boundary)
{
    Piece piece;
    switch (query) {
    case Query::Before:
        piece.text = text->textBeforeOffset(offset, boundary, &piece.start, &piece.end);
        break;
    case Query::At:
        piece.text = text->textAtOffset(offset, boundary, &piece.start, &piece.end);
        break;
    case Query::After:
        piece.text = text->textAfterOffset(offset, boundary, &piece.start, &piece.end);
        break;
    }
    return piece;
}

QString described(const Piece &piece)
{
    // For failure messages: the piece from 0 to 5 above comes out as "Diego" (0, 5), in which
    // stray spaces and empty texts can be seen.
    return u"\"%1\" (%2, %3)"_s.arg(piece.text).arg(piece.start).arg(piece.end);
}

} // namespace

// A box's text as a screen reader or a braille display reads it: by character, word,
// sentence and line at any offset, with its attributes. A query that never returned would
// freeze the editor for good: the test's own time limit (QTEST_FUNCTION_TIMEOUT) fails it
// rather than letting it hang.
class TextBoxAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    // Runs before each data row, so that no text or caret position passes from one row to the
    // next.
    void init();
    // Deletes the box too, as a child of the window. From here until the next init m_box points to
    // nothing usable.
    void cleanup() { m_window.reset(); }

    void everyOffsetIsAnswered_data();
    void everyOffsetIsAnswered();
    void piecesAtTheEnds_data();
    void piecesAtTheEnds();
    void attributesCoverTheText_data();
    void attributesCoverTheText();

private:
    QAccessibleTextInterface *textOf(const QString &text);

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, and set anew by each init.
    QLineEdit *m_box = nullptr;
};

void TextBoxAccessTest::init()
{
    m_window = std::make_unique<QWidget>();
    m_box = Controls::textBox(m_window.get(), u"txtProbe"_s, QRect(0, 0, 200, 20));
}

// Sets the text before it fetches the interface. The pointer returned belongs to Qt and goes with
// the box, so callers neither delete it nor keep it past the row. Null means that the box has no
// text interface, and callers verify this first.
QAccessibleTextInterface *TextBoxAccessTest::textOf(const QString &text)
{
    m_box->setText(text);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(m_box);
    return box ? box->textInterface() : nullptr;
}

namespace {

// The samples cover the edges: no text, a single character, a space between words, spaces at both
// ends, full stops that do and do not end a sentence, and a letter made of two code units.
const QList<QString> &sampleTexts()
{
    static const QList<QString> texts{
        u""_s,          u"0"_s, u"1234"_s, u"Diego Ortiz"_s, u"  Joao  "_s, u"St. Malo. Port"_s,
        u"Jose\u0301"_s}; // an accent that joins its letter
    return texts;
}

// The names serve only to label the rows.
const QList<std::pair<const char *, QAccessible::TextBoundaryType>> &boundaries()
{
    static const QList<std::pair<const char *, QAccessible::TextBoundaryType>> kinds{
        {"character", QAccessible::CharBoundary},    {"word", QAccessible::WordBoundary},
        {"sentence", QAccessible::SentenceBoundary}, {"paragraph", QAccessible::ParagraphBoundary},
        {"line", QAccessible::LineBoundary},         {"whole", QAccessible::NoBoundary}};
    return kinds;
}

} // namespace

void TextBoxAccessTest::everyOffsetIsAnswered_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    // Each text is paired with each boundary: 7 texts by 6 kinds give 42 rows.
    for (const QString &text : sampleTexts()) {
        for (const auto &[name, boundary] : boundaries())
            QTest::addRow("%s, \"%s\"", name, qPrintable(text)) << text << boundary;
    }
}

// Every offset from 0 to the length answers with a piece of the text itself, the piece at an
// offset holds it, and the pieces before and after meet it: a reader that walks the text
// piece by piece reaches each end.
void TextBoxAccessTest::everyOffsetIsAnswered()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QAccessibleTextInterface *box = textOf(text);
    QVERIFY(box);
    const int length = static_cast<int>(text.size());
    // Offsets count UTF-16 units, not letters as they are read: the sample with the joined accent
    // has 5, though it shows 4 letters.
    QCOMPARE(box->characterCount(), length);
    // In a box of one line, the line, the paragraph and the whole text are the same piece.
    const bool lineWide = boundary == QAccessible::LineBoundary ||
                          boundary == QAccessible::ParagraphBoundary ||
                          boundary == QAccessible::NoBoundary;
    // The length itself is included, because the caret can stand after the last character and a
    // reader asks there too.
    for (int offset = 0; offset <= length; ++offset) {
        const QString where = u"at offset %1"_s.arg(offset);
        const Piece at = ask(box, Query::At, offset, boundary);
        const Piece before = ask(box, Query::Before, offset, boundary);
        const Piece after = ask(box, Query::After, offset, boundary);
        for (const Piece &piece : {at, before, after}) {
            if (piece.start == -1 && piece.end == -1 && piece.text.isEmpty())
                continue; // none
            QVERIFY2(0 <= piece.start && piece.start <= piece.end && piece.end <= length,
                     qPrintable(where + u": "_s + described(piece)));
            // The text and the offsets must agree, or a reader would speak one thing and mark
            // another.
            QCOMPARE(piece.text, text.mid(piece.start, piece.end - piece.start));
        }
        if (lineWide) {
            // Holds even at the end of the text, where a character or a word has nothing left to
            // return.
            QVERIFY2(at.start == 0 && at.end == length, qPrintable(where + described(at)));
        } else if (offset < length) {
            // Asked only short of the end: at offset 4 of "1234" no character follows, so the
            // piece there need not hold the offset.
            QVERIFY2(at.start <= offset && offset < at.end, qPrintable(where + described(at)));
        }
        // In "Diego Ortiz" at offset 8 the piece there is 6 to 11, so the one before must end at
        // 6: it is the space, 5 to 6. Having none before is right only when the piece starts the
        // text or there is none at the offset.
        if (before.start != -1)
            QVERIFY2(before.end == at.start, qPrintable(where + described(before)));
        else
            QVERIFY2(at.start <= 0 || lineWide, qPrintable(where + described(at)));
        // After the last piece comes an empty one placed at the end, not none. At offset 8 of
        // "Diego Ortiz" the word ends at 11, so the next piece must start at 11.
        QVERIFY2(after.start == at.end || (lineWide && after.start == length),
                 qPrintable(where + described(after)));
    }
    // The end and the caret as readers name them: -1 and -2.
    m_box->setCursorPosition(length);
    // The caret was put at the end just above, so both special offsets must give the same start as
    // the length does.
    QCOMPARE(ask(box, Query::At, -1, boundary).start, ask(box, Query::At, length, boundary).start);
    QCOMPARE(ask(box, Query::At, -2, boundary).start, ask(box, Query::At, length, boundary).start);
    // Past the end there is nothing.
    const Piece past = ask(box, Query::At, length + 1, boundary);
    // One step past the length is outside the text, so the answer is none and not the last piece
    // over again.
    QVERIFY2(past.text.isEmpty() && past.start == -1, qPrintable(described(past)));
}

void TextBoxAccessTest::piecesAtTheEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("after");
    const auto word = QAccessible::WordBoundary;
    const auto character = QAccessible::CharBoundary;
    QTest::newRow("word at the start")
        << u"Diego Ortiz"_s << word << 0 << u""_s << u"Diego"_s << u" "_s;
    // Offset 8 is the third letter of "Ortiz", which begins at 6. The space at 5 is a piece in its
    // own right, so it comes before the word, not "Diego".
    QTest::newRow("word inside") << u"Diego Ortiz"_s << word << 8 << u" "_s << u"Ortiz"_s << u""_s;
    // 11 is the length: the word just finished lies before the offset, and nothing is at it.
    QTest::newRow("word at the end")
        << u"Diego Ortiz"_s << word << 11 << u"Ortiz"_s << u""_s << u""_s;
    QTest::newRow("one digit, at the end") << u"0"_s << word << 1 << u"0"_s << u""_s << u""_s;
    QTest::newRow("last character") << u"1234"_s << character << 3 << u"3"_s << u"4"_s << u""_s;
    QTest::newRow("character at the end")
        << u"1234"_s << character << 4 << u"4"_s << u""_s << u""_s;
    // The accent at offset 4 belongs to the e at 3, so the piece is 3 to 5 and nothing remains
    // after it.
    QTest::newRow("joined accent")
        << u"Jose\u0301"_s << character << 3 << u"s"_s << u"e\u0301"_s << u""_s;
    // Unlike a word, a line is still the piece at its own end, so it is not also the piece before.
    QTest::newRow("line at the end")
        << u"Joao"_s << QAccessible::LineBoundary << 4 << u""_s << u"Joao"_s << u""_s;
}

void TextBoxAccessTest::piecesAtTheEnds()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, offset);
    QAccessibleTextInterface *box = textOf(text);
    QVERIFY(box);
    // QTEST fetches the named column itself and compares it, which is why the three expected texts
    // are not fetched above.
    QTEST(ask(box, Query::Before, offset, boundary).text, "before");
    QTEST(ask(box, Query::At, offset, boundary).text, "at");
    QTEST(ask(box, Query::After, offset, boundary).text, "after");
}

void TextBoxAccessTest::attributesCoverTheText_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &text : sampleTexts())
        QTest::addRow("\"%s\"", qPrintable(text)) << text;
}

// A reader splits a line into runs of like attributes and speaks each run: a run of no
// characters makes it drop what the runs do not cover.
void TextBoxAccessTest::attributesCoverTheText()
{
    QFETCH(QString, text);
    QAccessibleTextInterface *box = textOf(text);
    QVERIFY(box);
    for (int offset = 0; offset <= text.size(); ++offset) {
        // Starting from -1 makes a call that writes nothing fail the checks below.
        int start = -1;
        int end = -1;
        box->attributes(offset, &start, &end);
        // The whole text is one run from whichever offset it is asked: "1234" gives 0 to 4 at
        // offsets 0 through 4. The empty text gives 0 to 0, its full extent.
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
    }
}

QTEST_MAIN(TextBoxAccessTest)
#include "tst_textboxaccess.moc"
