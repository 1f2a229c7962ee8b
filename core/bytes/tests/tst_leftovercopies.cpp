/*
 * Checks the rule that derives a hidden copy's name from a state's name and a slot number, without
 * touching any file. Each test passes names through asGiven() and copyOf(), so one set of names
 * serves both systems' forms on whichever system runs it. Chosen pairs test known look-alikes, a
 * full enumeration of short names searches for clashes, and a last test checks the form of the
 * copy names themselves.
 */
#include "leftovercopies.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

enum class System { Linux, Windows };

// The name as the system hands it to the rule: its bytes on Linux, folded on Windows.
QByteArray asGiven(const QString &name, System system)
{
    return system == System::Windows ? LeftoverCopies::windowsName(name) : name.toUtf8();
}

QByteArray copyOf(const QString &name, System system, int slot = 0)
{
    return LeftoverCopies::copyName(asGiven(name, system), slot);
}

} // namespace

// Lets QTest carry System as a data column; the macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(System)

// A later save removes the copies that its state's name gives, so two states must never share
// one, and none may look like a state to the open dialog.
class LeftoverCopiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesNameTheirOwnStateAlone_data();
    void copiesNameTheirOwnStateAlone();
    void noTwoShortNamesShareACopy_data();
    void noTwoShortNamesShareACopy();
    void everyNameGivenIsHiddenAndNeverLooksLikeAState_data();
    void everyNameGivenIsHiddenAndNeverLooksLikeAState();
};

void LeftoverCopiesTest::copiesNameTheirOwnStateAlone_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<System>("system");
    QTest::addColumn<bool>("sameState");
    const QString longHead = QString(200, u'x');
    // Each pair could clash under a simpler rule. If dots merely became dashes, "slot.1.zst" and
    // "slot-1.zst" would both read "slot-1-zst"; if a dash were then escaped but a percent sign
    // were not, a name that already spells the escape would clash instead.
    const struct
    {
        const char *name;
        QString one, other;
        bool sameOnWindows;
    } pairs[] = {
        {"a dot against a dash", u"slot.1.zst"_s, u"slot-1.zst"_s, false},
        {"a look-alike without dots", u"GAME-ZST"_s, u"GAME.ZST"_s, false},
        {"a dash against its escape", u"a-b.zst"_s, u"a%mb.zst"_s, false},
        {"a percent sign against its escape", u"a%.zst"_s, u"a%%.zst"_s, false},
        {"a leading zs against its escape", u"zs1.zst"_s, u"%zs1.zst"_s, false},
        {"a leading dot", u".zst"_s, u"-zst"_s, false},
        {"letter case", u"Game.ZST"_s, u"game.zst"_s, true},
        {"letter case beyond ASCII", u"\u00c9T\u00c9.zs1"_s, u"\u00e9t\u00e9.zs1"_s, true},
        {"a trailing dot", u"game.zst."_s, u"game.zst"_s, false},
        {"a trailing space", u"game.zst "_s, u"game.zst"_s, false},
        {"trailing dot and space against space and dot", u"game.zst. "_s, u"game.zst ."_s, false},
        {"long names that agree in their first 200 bytes", longHead + u"a.zst"_s,
         longHead + u"b.zst"_s, false},
        {"long names that differ only by case", longHead + u"A.zst"_s, longHead + u"a.zst"_s, true},
        {"a long name against its own first part", longHead + u"a.zst"_s,
         longHead.left(160) + u"%h"_s, false},
    };
    // The two names of every pair differ in their bytes, so Linux always expects separate copies
    // and the table only needs the answer for Windows.
    for (const auto &pair : pairs) {
        QTest::addRow("%s, Linux", pair.name) << pair.one << pair.other << System::Linux << false;
        QTest::addRow("%s, Windows", pair.name)
            << pair.one << pair.other << System::Windows << pair.sameOnWindows;
    }
}

void LeftoverCopiesTest::copiesNameTheirOwnStateAlone()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(System, system);
    QFETCH(bool, sameState);
    // Comparing two truth values checks both directions: names of one state must agree in every
    // slot, and names of different states must differ in every slot.
    for (int slot = 0; slot < LeftoverCopies::Slots; ++slot)
        QCOMPARE(copyOf(one, system, slot) == copyOf(other, system, slot), sameState);
    QVERIFY(copyOf(one, system, 0) != copyOf(one, system, 1));
}

void LeftoverCopiesTest::noTwoShortNamesShareACopy_data()
{
    QTest::addColumn<System>("system");
    QTest::newRow("Linux") << System::Linux;
    QTest::newRow("Windows") << System::Windows;
}

// Every name of up to five characters drawn from those that the rule treats apart: two give
// one copy name only where the system takes them for one file.
void LeftoverCopiesTest::noTwoShortNamesShareACopy()
{
    QFETCH(System, system);
    const QString alphabet = u".-%zZsSm "_s;
    QList<QString> names{QString()};
    // Each round extends only the names that the round before added, and `to` is fixed before the
    // list grows. The nine characters give 1 + 9 + 81 + 729 + 6561 + 59049 = 66430 names, the
    // empty one included.
    for (qsizetype from = 0, length = 1; length <= 5; ++length) {
        const qsizetype to = names.size();
        for (qsizetype i = from; i < to; ++i)
            for (const QChar c : alphabet)
                names.append(names.at(i) + c);
        from = to;
    }
    QHash<QByteArray, QString> stateOf;
    QStringList shared;
    for (const QString &name : std::as_const(names)) {
        const QByteArray copy = copyOf(name, system);
        const auto known = stateOf.constFind(copy);
        // The first name to give a copy stands for it. A later name with the same copy counts as a
        // clash only if asGiven() keeps the two apart; the list stops at ten pairs to keep the
        // failure message readable.
        if (known == stateOf.cend())
            stateOf.insert(copy, name);
        else if (asGiven(*known, system) != asGiven(name, system) && shared.size() < 10)
            shared.append(u"\"%1\" and \"%2\""_s.arg(*known, name));
    }
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(u", "_s)));
    // UTF-8 keeps all these names distinct, so there must be as many copies as names. Windows
    // folds letter case, so fewer are expected there.
    if (system == System::Linux)
        QCOMPARE(stateOf.size(), names.size());
}

void LeftoverCopiesTest::everyNameGivenIsHiddenAndNeverLooksLikeAState_data()
{
    QTest::addColumn<QString>("state");
    // The long names press on the length limit: 304 characters, 244 bytes made mostly of two-byte
    // letters, and 254 dots.
    for (const QString &state :
         {u"game.zst"_s, u"ZS1.ZS1"_s, u"zs"_s, u"a.b.zs9"_s, u".zst"_s, u"Zs.zS9"_s,
          u"\u03a0\u03bb\u03bf\u03af\u03bf.zs0"_s, QString(300, u'x') + u".zst"_s,
          QString(120, u'\u00e9') + u".zst"_s, QString(254, u'.')})
        QTest::newRow(qPrintable(state.left(20))) << state;
}

void LeftoverCopiesTest::everyNameGivenIsHiddenAndNeverLooksLikeAState()
{
    QFETCH(QString, state);
    // The leading `*` also matches nothing, so a copy that began with ".zs" would be offered as a
    // state. A state named "zs" would give just that if its name simply followed the hiding dot.
    const QRegularExpression offered =
        QRegularExpression::fromWildcard(u"*.zs*"_s, Qt::CaseInsensitive);
    for (const System system : {System::Linux, System::Windows}) {
        for (int slot = 0; slot < LeftoverCopies::Slots; ++slot) {
            const QByteArray name = copyOf(state, system, slot);
            const QString shown = QString::fromUtf8(name);
            QVERIFY2(name.startsWith('.') && !name.contains('/') && !name.contains('\\'),
                     name.constData());
            QVERIFY2(!offered.match(shown).hasMatch(), name.constData());
            // Common Linux file systems allow 255 bytes in a name, counted in bytes and not in
            // characters.
            QVERIFY2(name.size() <= 255, qPrintable(QString::number(name.size())));
            // Windows takes a name as UTF-16: the cut of a long name keeps its characters whole.
            QCOMPARE(shown.toUtf8(), name);
        }
    }
}

QTEST_GUILESS_MAIN(LeftoverCopiesTest)
#include "tst_leftovercopies.moc"
