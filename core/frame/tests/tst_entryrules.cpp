/*
 * Puts texts into line edits by typing, by setText, by fillBox and through the accessibility
 * interface, and compares what the box then shows with what the attached rule handed on. Number
 * rules are watched through a callback that writes a local variable, name rules through the box's
 * text and its textChanged signal. Where a number test starts that variable at -1, a result of 0
 * proves that the callback ran. Order matters in the tests: a text set before a rule is attached
 * stays as it was.
 */
#include "entryrules.h"

#include "controls.h"
#include "numberrules.h"
#include "testsupport.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test runs the private slots in turn and pairs each test with the `_data` slot of the same
// name, so the two must be renamed together. The test body runs once for each row, with fresh
// boxes.
class EntryRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clampAndStore_data();
    void clampAndStore();
    void typedTextPassesTheSameRule();
    void ruleThatRewritesItsTextRunsTwice_data();
    void ruleThatRewritesItsTextRunsTwice();
    void shownNegativeValueBecomesZero();
    void aFillRunsTheRuleWhateverTheBoxShowed_data();
    void aFillRunsTheRuleWhateverTheBoxShowed();
    void nameBoxesRefuseCharactersBeyondOneByte();
    void nameRuleHoldsWhateverSetsTheText_data();
    void nameRuleHoldsWhateverSetsTheText();
    void nameBoxesTakeTheNameRule();
};

// The maximum is 100, set in clampAndStore(). The text is rewritten only where the value lies
// outside 0 to 100; otherwise it stays as entered, even where the number stored differs from it.
void EntryRulesTest::clampAndStore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<qint64>("stored");

    QTest::newRow("empty") << QString() << QString() << qint64(0);
    QTest::newRow("letters") << u"abc"_s << u"abc"_s << qint64(0);
    QTest::newRow("above maximum") << u"150"_s << u"100"_s << qint64(100);
    QTest::newRow("negative") << u"-3"_s << u"0"_s << qint64(0);
    // The limit is compared before rounding: 100.4 would round to 100, yet its text is still
    // replaced.
    QTest::newRow("fraction above maximum") << u"100.4"_s << u"100"_s << qint64(100);
    // A tie goes to the even neighbour, so 99.5 stores 100 but 98.5 stores 98. Neither exceeds the
    // maximum, so both texts stay.
    QTest::newRow("half rounds to even, up") << u"99.5"_s << u"99.5"_s << qint64(100);
    QTest::newRow("half rounds to even, down") << u"98.5"_s << u"98.5"_s << qint64(98);
    QTest::newRow("half to zero") << u"0.5"_s << u"0.5"_s << qint64(0);
    QTest::newRow("blanks inside") << u" 4 2"_s << u" 4 2"_s << qint64(42);
    QTest::newRow("trailing letters") << u"42abc"_s << u"42abc"_s << qint64(42);
    QTest::newRow("exponent") << u"1e2"_s << u"1e2"_s << qint64(100);
    QTest::newRow("hex at maximum") << u"&H64"_s << u"&H64"_s << qint64(100);
    QTest::newRow("hex above maximum") << u"&H65"_s << u"100"_s << qint64(100);
    // Four hex digits read as a signed 16-bit number, so &HFFFF is -1 and clamps to 0.
    QTest::newRow("hex all ones") << u"&HFFFF"_s << u"0"_s << qint64(0);
    QTest::newRow("hex wider than 32 bits") << u"&H123456789"_s << u"100"_s << qint64(100);
    QTest::newRow("too large for a double") << u"1e999"_s << u"100"_s << qint64(100);
    QTest::newRow("too large, negative") << u"-1e999"_s << u"0"_s << qint64(0);
    QTest::newRow("just below zero") << u"-0.4"_s << u"0"_s << qint64(0);
}

void EntryRulesTest::clampAndStore()
{
    QFETCH(QString, text);
    QFETCH(QString, textAfter);
    QFETCH(qint64, stored);

    QLineEdit box;
    // A line edit announces only real changes. Starting from "7" makes the empty row a change too,
    // so that the rule runs for it.
    box.setText(u"7"_s);
    qint64 held = -1;
    attachNumberRule(&box, 100, [&held](qint64 value) { held = value; });
    box.setText(text);
    QCOMPARE(box.text(), textAfter);
    QCOMPARE(held, stored);
}

void EntryRulesTest::typedTextPassesTheSameRule()
{
    QLineEdit box;
    qint64 held = -1;
    attachNumberRule(&box, 200, [&held](qint64 value) { held = value; });
    // Keys arrive one at a time, so the rule sees "3", "30" and "300", and only the last is
    // rewritten.
    QTest::keyClicks(&box, u"300"_s);
    QCOMPARE(box.text(), u"200"_s);
    QCOMPARE(held, qint64(200));
    box.clear();
    // The lone "-" must survive its own run of the rule; were it turned into "0" at once, the "1"
    // would join that zero and the box would not end at "0".
    QTest::keyClicks(&box, u"-1"_s);
    QCOMPARE(box.text(), u"0"_s);
    QCOMPARE(held, qint64(0));
}

void EntryRulesTest::ruleThatRewritesItsTextRunsTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("runs");
    QTest::newRow("in range") << u"50"_s << 1;
    QTest::newRow("above maximum") << u"150"_s << 2;
    QTest::newRow("below zero") << u"-3"_s << 2;
    QTest::newRow("hex below zero") << u"&HFFFF"_s << 2;
}

// Rewriting the text inside a textChanged slot emits the signal again. For "150" the first run
// writes "100", and the second finds it in range and changes nothing, which ends the recursion.
void EntryRulesTest::ruleThatRewritesItsTextRunsTwice()
{
    QFETCH(QString, text);
    QFETCH(int, runs);
    QLineEdit box;
    int counted = 0;
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&] {
        ++counted;
        ClampEntry(&box, 100);
    });
    box.setText(text);
    QCOMPARE(counted, runs);
}

void EntryRulesTest::shownNegativeValueBecomesZero()
{
    QLineEdit box;
    qint64 held = -1;
    attachNumberRule(&box, 999999999, [&held](qint64 value) { held = value; });
    box.setText(u"-5"_s);
    QCOMPARE(box.text(), u"0"_s);
    QCOMPARE(held, qint64(0));
}

// The euro sign is dropped, while U+0141 comes out as a plain L, not as its low byte 0x41, an "A".
// U+00FF is the last character that passes unchanged.
void EntryRulesTest::nameBoxesRefuseCharactersBeyondOneByte()
{
    QLineEdit box;
    box.setValidator(new NameValidator(&box));
    TestSupport::typeText(&box, u"S\u00e3o \u20ac\u0141x\u00ff"_s);
    QCOMPARE(box.text(), u"S\u00e3o Lx\u00ff"_s);
}

void EntryRulesTest::nameRuleHoldsWhateverSetsTheText_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");

    for (const char *how :
         {"typed", "filled", "accessible value", "accessible insert", "accessible replace"}) {
        // Returns a pointer because a plain `auto` return type would drop the reference and try to
        // copy the row.
        auto row = [&](const char *what) {
            return &QTest::newRow((QByteArray(how) + ": " + what).constData());
        };
        *row("omega first") << QString::fromLatin1(how) << u"\u03a9mega"_s << u"mega"_s << true;
        *row("one-byte letters") << QString::fromLatin1(how) << u"S\u00e3o Tom\u00e9"_s
                                 << u"S\u00e3o Tom\u00e9"_s << false;
        *row("several between") << QString::fromLatin1(how) << u"\u20acx\u03a9y\u00ff"_s
                                << u"xy\u00ff"_s << true;
        *row("beyond 16 bits") << QString::fromLatin1(how) << u"\U0001F6A2ship"_s << u"ship"_s
                               << true;
    }
}

// Whatever puts a text into a name box, what the box holds, and what every slot of its
// textChanged is handed, has one-byte characters only; the others are dropped with a beep.
void EntryRulesTest::nameRuleHoldsWhateverSetsTheText()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, refused);

    QLineEdit box;
    bool beeped = false;
    box.setValidator(new NameValidator(&box, [&beeped](const QStringList &) { beeped = true; }));
    // Only the replace case needs text to overwrite. It is set before the slot below is connected,
    // so "old" never appears in `handed`.
    const QString before = how == u"accessible replace"_s ? u"old"_s : QString();
    box.setText(before);
    QStringList handed;
    QObject::connect(&box, &QLineEdit::textChanged, &box,
                     [&handed](const QString &changed) { handed.append(changed); });

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(accessible && accessible->editableTextInterface());
    if (how == u"typed"_s)
        TestSupport::typeText(&box, text);
    else if (how == u"filled"_s)
        fillBox(&box, text);
    else if (how == u"accessible value"_s)
        accessible->setText(QAccessible::Value, text);
    else if (how == u"accessible insert"_s)
        accessible->editableTextInterface()->insertText(0, text);
    else
        accessible->editableTextInterface()->replaceText(0, int(before.size()), text);

    QCOMPARE(box.text(), shown);
    QCOMPARE(beeped, refused);
    // constLast() needs a non-empty list, and a failed QVERIFY leaves the test here.
    QVERIFY(!handed.isEmpty());
    QCOMPARE(handed.constLast(), shown);
    // Checks the passing texts as well as the final one: a wide character cleaned up only after a
    // first signal would still fail. A character beyond 16 bits arrives as two surrogates, both
    // above 0xFF.
    for (const QString &changed : std::as_const(handed)) {
        for (QChar c : changed)
            QVERIFY2(c.unicode() <= 0xFF, qPrintable(changed));
    }
}

void EntryRulesTest::nameBoxesTakeTheNameRule()
{
    QWidget parent;
    QLineEdit *box = Controls::nameBox(&parent, u"txtName"_s, QRect(0, 0, 100, 20), 8);
    QVERIFY(qobject_cast<const NameValidator *>(box->validator()));
    fillBox(box, u"\u03a9mega"_s);
    QCOMPARE(box->text(), u"mega"_s);
}

void EntryRulesTest::aFillRunsTheRuleWhateverTheBoxShowed_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("filled");
    QTest::newRow("another text") << u"12"_s << u"34"_s;
    QTest::newRow("the same text") << u"34"_s << u"34"_s;
    QTest::newRow("the same text, clamped") << u"150"_s << u"150"_s;
    QTest::newRow("empty after empty") << QString() << QString();
}

// A record's value must reach the record through the box's rule on every fill, also where
// the box already showed that text and so announces no change.
void EntryRulesTest::aFillRunsTheRuleWhateverTheBoxShowed()
{
    QFETCH(QString, before);
    QFETCH(QString, filled);

    QLineEdit box;
    // Set before the rules are attached, so "150" stands unclamped and filling in "150" again
    // changes nothing in the box.
    box.setText(before);
    QStringList seen;
    // Attached ahead of the number rule so that its first entry shows the filled text before
    // clamping; a rewrite to "100" can only add later entries.
    attachChangeRule(&box, [&] { seen.append(u"rule saw "_s + box.text()); });
    qint64 held = -1;
    attachNumberRule(&box, 100, [&held](qint64 value) { held = value; });
    fillBox(&box, filled);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.constFirst(), u"rule saw "_s + filled);
    QCOMPARE(held, NumberRules::storedNumber(filled, 100));
}

// The class is declared in a source file, so its moc output has to be included here for the
// Q_OBJECT parts to link.
QTEST_MAIN(EntryRulesTest)
#include "tst_entryrules.moc"
