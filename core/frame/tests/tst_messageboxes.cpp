/*
 * Builds message boxes with BoxMessageSink's prepare functions and checks them as they stand on
 * the screen. One test presses Alt and a button's marked letter, and expects the box to close with
 * that button as the one clicked. The other takes the text out of an error box and lays it out
 * again at many widths, to see where a path in it may be broken across lines. The tests show the
 * boxes themselves, because a modal call would not return before an answer.
 */
#include "messagesink.h"
#include "outcomewords.h"
#include "startup.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
#include <QTextOption>

using namespace Qt::StringLiterals;

// How the message boxes show their words and take their answers from the keyboard.
class MessageBoxesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void eachButtonOfABoxOfSeveralHasItsOwnAccessKey_data();
    void eachButtonOfABoxOfSeveralHasItsOwnAccessKey();
    void aPathInAMessageBreaksOnlyAfterASeparator_data();
    void aPathInAMessageBreaksOnlyAfterASeparator();
};

void MessageBoxesTest::eachButtonOfABoxOfSeveralHasItsOwnAccessKey_data()
{
    QTest::addColumn<QString>("box"); // unsaved, question or offer
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("pressed"); // the button whose key is pressed
#ifdef _WIN32
    const QString discard = u"Do&n't Save"_s; // as Windows' own programs say it
#else
    const QString discard = u"&Discard"_s;
#endif
    const QStringList unsaved{u"&Save"_s, discard, u"&Cancel"_s};
    const QStringList question{u"&Save anyway"_s, u"&Cancel"_s};
    const QStringList offer{u"&Open the copy"_s, u"Open the &chosen file"_s};
    // One row for each button, 3 + 2 + 2 = 7 in all: a box closes at its first key, so each key
    // needs a fresh one.
    for (int i = 0; i < 3; ++i)
        QTest::addRow("unsaved changes: %d", i) << u"unsaved"_s << unsaved << i;
    for (int i = 0; i < 2; ++i) {
        QTest::addRow("save anyway: %d", i) << u"question"_s << question << i;
        QTest::addRow("offer: %d", i) << u"offer"_s << offer << i;
    }
}

// Alt and a button's underlined letter choose it, as they choose the window's menus; no two
// buttons of a box share a letter.
void MessageBoxesTest::eachButtonOfABoxOfSeveralHasItsOwnAccessKey()
{
    QFETCH(QString, box);
    QFETCH(QStringList, texts);
    QFETCH(int, pressed);
    QMessageBox shown;
    if (box == u"unsaved"_s) {
        const OutcomeWords::Message question = OutcomeWords::unsavedEditsQuestion(u"one.zst"_s);
        BoxMessageSink::prepareSaveQuestion(shown, question.title, question.text);
    } else if (box == u"question"_s) {
        BoxMessageSink::prepareQuestion(shown, u"State changed on disk"_s, u"Saving now…"_s,
                                        OutcomeWords::goOnAnswer());
    } else {
        // A letter that the text marks stays; the other text takes a free one.
        BoxMessageSink::prepareOffer(shown, u"Load"_s, u"Windows keeps…"_s, u"Open the copy"_s,
                                     u"Open the &chosen file"_s);
    }
    QStringList seen;
    QAbstractButton *chosen = nullptr;
    // The button is kept by its text, because its position among buttons() need not be its
    // position in the row's list.
    for (QAbstractButton *button : shown.buttons()) {
        seen.append(button->text());
        if (button->text() == texts.at(pressed))
            chosen = button;
    }
    // Both lists are sorted, since the order of a box's buttons follows the platform. The copy
    // leaves texts in its own order, which pressed still indexes.
    seen.sort();
    QStringList expected = texts;
    expected.sort();
    QCOMPARE(seen, expected);

    shown.show();
    shown.activateWindow();
    // A shortcut works only in the active window, so the key must wait for the box to become it.
    QVERIFY(QTest::qWaitForWindowActive(&shown));
    const QString text = texts.at(pressed);
    // The letter after the "&" is the access key: "&Cancel" gives C, and "Do&n't Save" gives N.
    // Qt's key codes for A to Z are the codes of the capitals, hence toUpper.
    const QChar letter = text.at(text.indexOf(u'&') + 1).toUpper();
    QTest::keyClick(&shown, Qt::Key(letter.unicode()), Qt::AltModifier);
    // Waits, as the click may finish after the key event has returned. If two buttons shared the
    // letter, Qt would only move the focus between them, and the box would stay open until this
    // times out.
    QTRY_VERIFY(!shown.isVisible());
    QCOMPARE(shown.clickedButton(), chosen);
}

void MessageBoxesTest::aPathInAMessageBreaksOnlyAfterASeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Windows") << u"C:\\Users\\Player\\Documents\\Emulator\\States\\game-slot.zst"_s;
    // Spaces and a hyphen are where ordinary word wrapping breaks a line, so this path would be
    // cut inside a folder's name if nothing held it together.
    QTest::newRow("Windows, spaces and a hyphen")
        << u"D:\\Saved Games\\Old-Emulator 1.52\\state files\\Corvanta Seas.zs1"_s;
    // A path that begins with two separators.
    QTest::newRow("a share") << u"\\\\nas\\games\\emulator\\states\\game.zst"_s;
    QTest::newRow("Linux") << u"/home/player/.local/share/emulator/states/game-slot.zst"_s;
}

// "C:" alone at a line's end, or half of a folder's name, reads as a path of its own.
void MessageBoxesTest::aPathInAMessageBreaksOnlyAfterASeparator()
{
    QFETCH(QString, path);
    const OutcomeWords::Message message = OutcomeWords::saveFailed(
        FileOutcome::failed(FileOutcome::Problem::Other, u"Input/output error"_s), path);
    QMessageBox box;
    BoxMessageSink::prepareError(box, message.title, message.text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // QMessageBox gives its text label this object name; the test needs the label for the text as
    // shown and for its font.
    const auto *label = box.findChild<QLabel *>(u"qt_msgbox_label"_s);
    QVERIFY(label);
    // As rich text, a "<" or "&" in a file's name would be read as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    const QString shown = label->text();

    // The player reads the same words: what makes the breaks is not seen.
    QString seen = shown;
    // U+2060 forbids a break, U+200B allows one, and U+00A0 is a space that does not break. With
    // the first two removed and the third turned back into a space, the text must equal the
    // message.
    seen.remove(QChar(0x2060)).remove(QChar(0x200B)).replace(QChar(0xA0), u' ');
    QCOMPARE(seen, message.text);

    // The path stands between the first pair of curly quotes. If the opening one is absent,
    // indexOf gives -1 and pathStart becomes 0, which the check below refuses.
    const qsizetype pathStart = shown.indexOf(u'\u201c') + 1;
    const qsizetype pathEnd = shown.indexOf(u'\u201d');
    QVERIFY(pathStart > 0 && pathEnd > pathStart);
    const auto isSeparator = [](QChar c) {
        return c == u'\\' || c == u'/';
    };
    QTextOption option;
    // WordWrap breaks only where the text allows it, so the marks in the text decide. A mode that
    // may break anywhere would cut the path at narrow widths whatever they say.
    option.setWrapMode(QTextOption::WordWrap);
    // Counts the breaks that were examined, so that the test cannot pass merely because the path
    // never broke.
    int breaksInside = 0;
    // From 40 to 700 in steps of 3 makes 221 layouts, which moves the line ends through the path.
    for (int width = 40; width <= 700; width += 3) {
        QTextLayout layout(shown, label->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        // The last line is left out, as it ends with the text and not at a break.
        for (int i = 0; i + 1 < layout.lineCount(); ++i) {
            // The index of the first character of the next line. A break just before the path or
            // at its closing quote is not inside it and is passed over.
            qsizetype end = layout.lineAt(i).textStart() + layout.lineAt(i).textLength();
            if (end <= pathStart || end >= pathEnd)
                continue;
            ++breaksInside;
            // The U+200B that allowed the break ends the line itself, so the step back goes past
            // it to the character the player sees last.
            while (end > pathStart && shown.at(end - 1) == QChar(0x200B))
                --end;
            QVERIFY2(
                isSeparator(shown.at(end - 1)),
                qPrintable(u"at %1 pixels: %2|%3"_s.arg(width).arg(
                    shown.sliced(pathStart, end - pathStart), shown.sliced(end, pathEnd - end))));
        }
    }
    // Narrow enough, the path does break, at its separators.
    QVERIFY(breaksInside > 0);
}

QTEST_MAIN(MessageBoxesTest)
#include "tst_messageboxes.moc"
