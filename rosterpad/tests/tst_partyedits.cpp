/*
 * Drives real party windows on a state file to pin down when a typed value counts as an edit, and
 * how two windows that edit one file merge their saves. The first part plays one step per row and
 * then checks whether leaving the window asks. The later tests open two windows on the same state,
 * type into both, save in turn and read the file's bytes back. Every typed value goes through a
 * helper that first brings its member to the front, since the boxes serve whichever member is
 * shown.
 */
#include "memberstrip.h"
#include "partystates.h"
#include "partywindow.h"
#include "testsupport.h"
#include "windowcontract.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A rosterpad whose edits each name the member they are made on.
struct Rosterpad : WindowOnState<PartyWindow>
{
    using WindowOnState::WindowOnState;

    void show(int member) { window->findChild<MemberStrip *>(u"tbsOptions"_s)->setCurrent(member); }
    void type(int member, const QString &name, const QString &text)
    {
        // The member must be shown first: the boxes hold the current member's values, so text
        // typed before the switch would land on the member that was shown until then.
        show(member);
        WindowOnState::type(name, text);
    }
};

enum class Step {
    Nothing,
    TypeValue,
    TypeValueBack,
    ShowClamped,
    ShowClampedTypeMaximum,
    TypeNameBack,
    TypeNameWithSpace,
    TypeSameNumber,
    EditThenLeave,
    Save,
    ShowClampedAfterSave
};

// Where the state holds a Flag above its box's maximum.
constexpr int ClampedMember = 3;

QByteArray clampedPartyState()
{
    QByteArray bytes = plainPartyState();
    // Byte 28 of a record is its Flag. 150 is above the box's maximum, so the box shows 100 while
    // the file still holds 150.
    bytes[PartyTable::offsetOf(ClampedMember) + 28] = char(150);
    return bytes;
}

} // namespace

// Q_DECLARE_METATYPE has to stand outside any namespace, so it follows the anonymous one that
// holds the enum.
Q_DECLARE_METATYPE(Step)

class PartyEditsTest : public SharedStateTest
{
    Q_OBJECT
public:
    PartyEditsTest() : SharedStateTest(clampedPartyState) {}

private Q_SLOTS:
    void whatCountsAsAnEdit_data();
    void whatCountsAsAnEdit();
    void twoRosterpadsOnDifferentMembersBothLand();
    void twoRosterpadsOnTheSameFieldAsk_data();
    void twoRosterpadsOnTheSameFieldAsk();
    void shortStateIsTold();

private:
    qint64 at(int member, qint64 offset) const { return PartyTable::offsetOf(member) + offset; }
};

void PartyEditsTest::whatCountsAsAnEdit_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing") << Step::Nothing << false;
    QTest::newRow("a value typed") << Step::TypeValue << true;
    QTest::newRow("a value typed back") << Step::TypeValueBack << false;
    QTest::newRow("a value clamped as its member shows") << Step::ShowClamped << false;
    QTest::newRow("a clamped value typed as it shows") << Step::ShowClampedTypeMaximum << false;
    QTest::newRow("a name typed back") << Step::TypeNameBack << false;
    QTest::newRow("a name typed with a space after it") << Step::TypeNameWithSpace << false;
    QTest::newRow("a text that reads as the same number") << Step::TypeSameNumber << false;
    QTest::newRow("an edit on a member left for another") << Step::EditThenLeave << true;
    QTest::newRow("edits saved") << Step::Save << false;
    QTest::newRow("a value clamped as its member shows after a save")
        << Step::ShowClampedAfterSave << false;
}

// Exit asks only where a value differs from what the load and the boxes' rules left.
void PartyEditsTest::whatCountsAsAnEdit()
{
    QFETCH(Step, step);
    QFETCH(bool, asks);
    Rosterpad pad(state());
    switch (step) {
    case Step::Nothing:
        break;
    case Step::TypeValue:
        pad.type(1, u"txtFlag"_s, u"42"_s);
        break;
    case Step::TypeValueBack:
        pad.type(1, u"txtFlag"_s, u"42"_s);
        // The state gives member 1 a Flag of 1, so this returns the value to what was loaded; an
        // edit is judged by the value, not by the typing.
        pad.type(1, u"txtFlag"_s, u"1"_s);
        break;
    case Step::ShowClamped:
        pad.show(ClampedMember);
        // Makes sure that the clamp from 150 to 100 really took place; otherwise the row would
        // pass without testing anything.
        QCOMPARE(pad.box(u"txtFlag"_s)->text(), u"100"_s);
        pad.show(1);
        break;
    case Step::ShowClampedTypeMaximum:
        // Typing 100 over a box that already shows 100 changes nothing the player can see, though
        // the file's byte is 150.
        pad.type(ClampedMember, u"txtFlag"_s, u"100"_s);
        break;
    case Step::TypeNameBack:
        pad.type(1, u"txtFName"_s, u"Bob"_s);
        pad.type(1, u"txtFName"_s, u"Ana"_s);
        break;
    case Step::TypeNameWithSpace:
        // Names are padded to 13 bytes, so a space at the end is padding and "Ana " is the same
        // name as "Ana".
        pad.type(1, u"txtFName"_s, u"Ana "_s);
        break;
    case Step::TypeSameNumber:
        // The box's text is read as the number 7, which member 1's Skills already holds.
        pad.type(1, u"txtSkills"_s, u"7abc"_s);
        break;
    case Step::EditThenLeave:
        pad.type(1, u"txtSkills"_s, u"9"_s);
        // The edited box now shows member 2, so the question can only come from an edit that was
        // kept for member 1.
        pad.show(2);
        break;
    case Step::Save:
        pad.type(1, u"txtSkills"_s, u"9"_s);
        // Once saved, the new Skills value is what later values are compared with, so nothing is
        // left to ask about.
        QVERIFY(pad.window->saveCommand());
        break;
    case Step::ShowClampedAfterSave:
        pad.type(1, u"txtSkills"_s, u"9"_s);
        QVERIFY(pad.window->saveCommand());
        // The save must not turn member 3's clamp into an edit: showing it after a save is as
        // quiet as showing it after a load.
        pad.show(ClampedMember);
        break;
    }
    WindowContract::verifyExitAsks(pad, asks);
}

// Two windows of one kind on one state, each saving its own members in turn: every edit of
// both lands, over many rounds, without a question.
void PartyEditsTest::twoRosterpadsOnDifferentMembersBothLand()
{
    Rosterpad first(state());
    Rosterpad second(state());
    constexpr int Rounds = 20;
    for (int round = 1; round <= Rounds; ++round) {
        first.type(round, u"txtFlag"_s, QString::number(round));
        // The second window keeps to members 61 to 80 while the first keeps to 1 to 20, so no
        // field is edited in both.
        second.type(60 + round, u"txtSkills"_s, QString::number(200 + round));
        second.type(60 + round, u"txtLName"_s, u"Round%1"_s.arg(round));
        // Odd rounds save the first window first and even rounds the second, so each window takes
        // its turn at saving over a file that the other has just changed.
        Rosterpad &earlier = round % 2 ? first : second;
        Rosterpad &later = round % 2 ? second : first;
        QVERIFY(earlier.window->saveCommand());
        QVERIFY(later.window->saveCommand());
    }
    QVERIFY(first.sink.questions.isEmpty() && second.sink.questions.isEmpty());
    QVERIFY(first.sink.texts.isEmpty() && second.sink.texts.isEmpty());
    const QByteArray now = readFile(state());
    for (int round = 1; round <= Rounds; ++round) {
        QCOMPARE(int(quint8(now.at(at(round, 28)))), round);
        // Values from 201 to 220 do not fit a signed char, so the byte is read as quint8 before it
        // is compared.
        QCOMPARE(int(quint8(now.at(at(60 + round, 48)))), 200 + round);
        // The last name starts at byte 13 of the record and fills 13 bytes: "Round1" is followed
        // by seven NULs.
        QCOMPARE(now.mid(at(60 + round, 13), 13),
                 u"Round%1"_s.arg(round).toLatin1().leftJustified(13, '\0'));
    }
    // Each window now shows what the other saved.
    first.show(61);
    // Member 61 was edited in the second window's first round, to 200 + 1, and never in this
    // window.
    QCOMPARE(first.box(u"txtSkills"_s)->text(), u"201"_s);
}

void PartyEditsTest::twoRosterpadsOnTheSameFieldAsk_data()
{
    QTest::addColumn<bool>("saveAnyway");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Save anyway") << true;
}

// Where both changed one field, the later save names it and asks; Save anyway writes its
// value there and still keeps the other window's changes elsewhere.
void PartyEditsTest::twoRosterpadsOnTheSameFieldAsk()
{
    QFETCH(bool, saveAnyway);
    Rosterpad first(state());
    Rosterpad second(state());
    // Member 7's Flag is the one field typed in both windows, 11 here and 33 there. The second
    // window's Skills for the same member must not be named as a clash.
    first.type(7, u"txtFlag"_s, u"11"_s);
    first.type(8, u"txtHeart"_s, u"22"_s);
    second.type(7, u"txtFlag"_s, u"33"_s);
    second.type(7, u"txtSkills"_s, u"44"_s);
    second.type(9, u"txtAnchor"_s, u"55"_s);
    VERIFY_CONTRACT(WindowContract::verifyLaterSaveMerges(
        first, second, state(), true, u"Changed both here and there: member 7's Flag."_s,
        saveAnyway));
    // The byte checks below describe the merged file, which exists only when the player chose to
    // save anyway.
    if (!saveAnyway)
        return;
    const QByteArray now = readFile(state());
    // The later window's 33 replaces the earlier 11, while the earlier window's 22 in member 8's
    // Heart stays.
    QCOMPARE(int(now.at(at(7, 28))), 33);
    QCOMPARE(int(now.at(at(7, 48))), 44);
    QCOMPARE(int(now.at(at(8, 34))), 22);
    QCOMPARE(int(now.at(at(9, 29))), 55);
}

void PartyEditsTest::shortStateIsTold()
{
    WindowContract::verifyShortStateIsTold<Rosterpad>(state(), {5000, 18815, PartyTable::End});
}

QTEST_MAIN(PartyEditsTest)
#include "tst_partyedits.moc"
