/*
 * Puts text into name boxes by typing, pasting and filling, and checks which letters stay, where
 * the cursor ends up and what the player is told. The rules are those of NameValidator, which
 * replaces a letter by its nearest one in the set or drops it and passes it to a callback. Two of
 * the tests set a validator with a callback of their own, to collect or ignore the refusals. The
 * last one leaves the box as Controls::nameBox made it, and reads the tooltip that a refusal
 * brings up.
 */
#include "entryrules.h"

#include "controls.h"
#include "testsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

// The letters that a name box keeps of what is typed, pasted or filled into it, and what it
// tells of those it cannot keep.
class NameLettersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesKeepTheirNearestLetters_data();
    void namesKeepTheirNearestLetters();
    void aLetterTypedInsideANameKeepsTheCursorAfterIt_data();
    void aLetterTypedInsideANameKeepsTheCursorAfterIt();
    void aRefusalSaysWhatANameHolds_data();
    void aRefusalSaysWhatANameHolds();
};

void NameLettersTest::namesKeepTheirNearestLetters_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The refused characters in the order in which they first occur, each listed once: in the last
    // row the euro sign comes twice, but the list holds it once, before the omega.
    QTest::addColumn<QStringList>("refused");

    // The three ways into a box go through different code, so each text is tried in all of them
    // and must give the same result.
    for (const char *how : {"typed", "pasted", "filled"}) {
        const QString way = QString::fromLatin1(how);
        // A lambda's deduced return type drops the reference that newRow gives, so the row is
        // returned by its address, and the values after "*row(...)" go into the row itself. The
        // names read like "pasted: Greek".
        auto row = [&](const char *what) {
            return &QTest::newRow((QByteArray(how) + ": " + what).constData());
        };
        *row("s with a cedilla") << way << u"Pa\u015fa"_s << u"Pasa"_s << QStringList();
        *row("dotless i, and the c with a cedilla that the set holds")
            << way << u"K\u0131l\u0131\u00e7"_s << u"Kili\u00e7"_s << QStringList();
        *row("l with a stroke, acute that the set holds")
            << way << u"\u0141\u00f3d\u017a"_s << u"L\u00f3dz"_s << QStringList();
        *row("d with a stroke") << way << u"\u0110or\u0111e"_s << u"Dorde"_s << QStringList();
        *row("two marks, the set holding one")
            << way << u"Nguy\u1ec5n"_s << u"Nguy\u00ean"_s << QStringList();
        *row("cedilla and acute on one c") << way << u"\u1e08a"_s << u"\u00c7a"_s << QStringList();
        *row("double acute") << way << u"Erd\u0151s"_s << u"Erd\u00f6s"_s << QStringList();
        *row("capital I with a dot") << way << u"\u0130zmir"_s << u"Izmir"_s << QStringList();
        *row("a mark after its letter")
            << way << u"Jose\u0301"_s << u"Jos\u00e9"_s << QStringList();
        *row("a mark the set lacks after its letter")
            << way << u"Ro\u0323sa"_s << u"Rosa"_s << QStringList();
        *row("full-width letters")
            << way << u"\uff2d\uff41\uff52\uff49\uff41"_s << u"Maria"_s << QStringList();
        *row("beyond 16 bits, styled") << way << u"\U0001D400na"_s << u"Ana"_s << QStringList();
        *row("a word processor's apostrophe and dash")
            << way << u"O\u2019Brien\u2013Ruiz"_s << u"O'Brien-Ruiz"_s << QStringList();
        *row("all in the set already") << way << u"Stra\u00dfe \u00c6r\u00f8"_s
                                       << u"Stra\u00dfe \u00c6r\u00f8"_s << QStringList();
        *row("Greek") << way << u"\u03a9mega"_s << u"mega"_s << QStringList{u"\u03a9"_s};
        *row("a ligature of two letters")
            << way << u"C\u0153ur"_s << u"Cur"_s << QStringList{u"\u0153"_s};
        *row("a ship") << way << u"\U0001F6A2ship"_s << u"ship"_s << QStringList{u"\U0001F6A2"_s};
        *row("a lone mark") << way << u"\u0301Ana"_s << u"Ana"_s << QStringList{u"\u0301"_s};
        *row("one refused twice, then another") << way << u"\u20acx\u20ac\u0131\u03a9"_s << u"xi"_s
                                                << QStringList{u"\u20ac"_s, u"\u03a9"_s};
    }
}

// A letter that a name byte cannot hold becomes its nearest letter there, however it comes
// into the box; only what has none is dropped, and told.
void NameLettersTest::namesKeepTheirNearestLetters()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QStringList, refused);

    QWidget parent;
    // The longest name in the rows has 12 characters, so the maximum of 13 never cuts one and a
    // missing letter is always the validator's doing.
    QLineEdit *box = Controls::nameBox(&parent, u"txtName"_s, QRect(0, 0, 100, 20), 13);
    QStringList told;
    // This takes the place of the validator that the box had. setValidator does not take
    // ownership, so the box is also given as its parent, which deletes it.
    box->setValidator(new NameValidator(
        box, [&told](const QStringList &characters) { told.append(characters); }));
    if (how == u"typed"_s) {
        TestSupport::typeText(box, text);
    } else if (how == u"pasted"_s) {
        QGuiApplication::clipboard()->setText(text);
        // Makes sure that the clipboard took the text, so that a failure there is not blamed on
        // the box.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        box->paste();
    } else {
        fillBox(box, text);
    }
    QCOMPARE(box->text(), shown);
    // Typed, each key is told of on its own.
    told.removeDuplicates();
    // Compared as a list, so the order of the refusals counts as well as their letters.
    QCOMPARE(told, refused);
}

void NameLettersTest::aLetterTypedInsideANameKeepsTheCursorAfterIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");
    // The letter goes in between the two a's of "Paa": the cursor moves from 2 to 3, right after
    // the new "s", not to the end at 4.
    QTest::newRow("a near letter") << u"\u015f"_s << u"Pasa"_s << 3;
    // Nothing goes in, so the cursor stays at 2.
    QTest::newRow("refused") << u"\u03a9"_s << u"Paa"_s << 2;
    // The typed letter takes two UTF-16 units and its replacement one, so the cursor must move by
    // what was kept, to 3, and not by what was typed, to 4.
    QTest::newRow("beyond 16 bits, near") << u"\U0001D42C"_s << u"Pasa"_s << 3;
}

void NameLettersTest::aLetterTypedInsideANameKeepsTheCursorAfterIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    QLineEdit box;
    box.setValidator(new NameValidator(&box, [](const QStringList &) {}));
    // The text comes before the cursor, because setText moves the cursor to the end.
    box.setText(u"Paa"_s);
    box.setCursorPosition(2);
    TestSupport::typeText(&box, typed);
    QCOMPARE(box.text(), shown);
    QCOMPARE(box.cursorPosition(), cursor);
}

void NameLettersTest::aRefusalSaysWhatANameHolds_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("maxLength"); // 0: none
    QTest::addColumn<QString>("tip");   // empty: no tooltip
    // The end that both tips share; the rows differ only in the letters they name and in the
    // maximum.
    const QString letters = u"digits, spaces, punctuation and the letters of Western\n"
                            "European languages (such as \u00e9, \u00f1, \u00e7, \u00f8 and "
                            "\u00df)."_s;
    QTest::newRow("refused, at most 13")
        << u"\u03a9"_s << 13
        << u"A name cannot hold \u201c\u03a9\u201d, nor any letter near it.\nIt holds at most 13 "
           "characters: "_s +
               letters;
    // Two letters turn "near it" into "near them", and without a maximum the sentence gives no
    // number of characters.
    QTest::newRow("two refused, no maximum")
        << u"\u03a9\u20ac"_s << 0
        << u"A name cannot hold \u201c\u03a9\u201d, \u201c\u20ac\u201d, nor any letter near "
           "them.\nIt holds "_s +
               letters;
    // The letter is replaced by its nearest, so nothing was refused, and the empty tip stands for
    // no tooltip.
    QTest::newRow("a near letter is no refusal") << u"\u015f"_s << 13 << QString();
}

// The player who hears the beep reads why at the box, and what a name can hold instead.
void NameLettersTest::aRefusalSaysWhatANameHolds()
{
    QFETCH(QString, pasted);
    QFETCH(int, maxLength);
    QFETCH(QString, tip);
    QWidget window;
    // No validator is set here, so the tooltip comes from the box as the programs get it.
    QLineEdit *box = Controls::nameBox(&window, u"txtName"_s, QRect(0, 0, 100, 20), maxLength);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The tooltip is one for the whole application, so one left over from an earlier row is told
    // to go before the paste.
    QToolTip::hideText();
    QGuiApplication::clipboard()->setText(pasted);
    box->paste();
    // Checked in both directions: a refusal must bring up a tooltip, and a mere replacement must
    // not.
    QCOMPARE(QToolTip::isVisible(), !tip.isEmpty());
    if (!tip.isEmpty())
        QCOMPARE(QToolTip::text(), tip);
}

// The macro's main creates the QApplication that the widgets, the clipboard and the tooltip need.
QTEST_MAIN(NameLettersTest)
#include "tst_nameletters.moc"
