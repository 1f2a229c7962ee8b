/*
 * Drives real port windows over a state file to check which edits count as changes and how two
 * windows' saves combine. Harborpad turns a port number into the window's own steps: choose the
 * port on the scroll bar, then type in the name box or click the check box. The tests pass those
 * windows to the shared window contract, and the merge test also reads the saved bytes.
 */
#include "messagesink.h"
#include "portstates.h"
#include "portwindow.h"
#include "testsupport.h"
#include "windowcontract.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A harborpad whose edits each name the port they are made on.
struct Harborpad : WindowOnState<PortWindow>
{
    using WindowOnState::WindowOnState;

    // The window fills its name box and check box from the scroll bar's valueChanged, so a new
    // value is enough to switch ports.
    void show(int port) { window->findChild<QScrollBar *>(u"hsPortNo"_s)->setValue(port); }
    QCheckBox *found() const { return window->findChild<QCheckBox *>(u"chkPort"_s); }
    void rename(int port, const QString &text)
    {
        // The port must be chosen first, since the window stores a typed name in whichever port is
        // selected.
        show(port);
        type(u"txtPort"_s, text);
    }
};

// None found but port 5, whose mark is the odd value 5.
QByteArray portState()
{
    QByteArray bytes = numberedPortState(71);
    // The mark follows 13 name bytes and 4 gap bytes, hence 17. As 5 is not FoundMark, the box
    // shows unticked.
    bytes[PortTable::offsetOf(5) + 17] = 5;
    return bytes;
}

enum class Step { Nothing, Rename, RenameBack, RenameLonger, MarkAndClear, MarkAndClearOdd };

} // namespace

// Lets a Step travel in a test column's QVariant. It has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Step)

class PortEditsTest : public SharedStateTest
{
    Q_OBJECT
public:
    PortEditsTest() : SharedStateTest(portState) {}

private Q_SLOTS:
    void whatCountsAsAnEdit_data();
    void whatCountsAsAnEdit();
    void twoHarborpadsMergeFieldByField_data();
    void twoHarborpadsMergeFieldByField();
    void shortStateIsTold();
};

void PortEditsTest::whatCountsAsAnEdit_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing") << Step::Nothing << false;
    QTest::newRow("a name typed") << Step::Rename << true;
    QTest::newRow("a name typed back") << Step::RenameBack << false;
    QTest::newRow("a name typed longer than it keeps, its kept part as before")
        << Step::RenameLonger << false;
    QTest::newRow("a mark set and cleared") << Step::MarkAndClear << false;
    // The mark was 5 and is 0 now: the value differs.
    QTest::newRow("an odd mark set and cleared") << Step::MarkAndClearOdd << true;
}

void PortEditsTest::whatCountsAsAnEdit()
{
    QFETCH(Step, step);
    QFETCH(bool, asks);
    Harborpad pad(state());
    switch (step) {
    case Step::Nothing:
        pad.show(5);
        break;
    case Step::Rename:
        pad.rename(3, u"Havana"_s);
        break;
    case Step::RenameBack:
        pad.rename(3, u"Havana"_s);
        pad.rename(3, u"Port 3"_s);
        break;
    case Step::RenameLonger:
        // "Port 3" and seven spaces make up the 13 characters kept, so "and more" falls away and
        // the name still shows as "Port 3".
        pad.rename(3, u"Port 3       and more"_s);
        break;
    case Step::MarkAndClear:
        pad.show(4);
        // The mark goes from 0 to 22 and back to 0, the value it was loaded with.
        pad.found()->click();
        pad.found()->click();
        break;
    case Step::MarkAndClearOdd:
        pad.show(5);
        // The box starts unticked, so the first click writes 22 and the second 0; the loaded 5
        // does not come back.
        pad.found()->click();
        pad.found()->click();
        break;
    }
    WindowContract::verifyExitAsks(pad, asks);
}

void PortEditsTest::twoHarborpadsMergeFieldByField_data()
{
    QTest::addColumn<int>("secondPort"); // the port the second window renames
    QTest::addColumn<bool>("asks");
    QTest::newRow("another port") << 9 << false;
    QTest::newRow("the same port") << 7 << true;
}

// The later save keeps the earlier one's ports and asks only where both renamed one port;
// Cancel leaves the disk as the earlier one left it.
void PortEditsTest::twoHarborpadsMergeFieldByField()
{
    QFETCH(int, secondPort);
    QFETCH(bool, asks);
    Harborpad first(state());
    Harborpad second(state());
    first.rename(7, u"Havana"_s);
    first.show(8);
    first.found()->click();
    second.rename(secondPort, u"Lisboa"_s);
    VERIFY_CONTRACT(WindowContract::verifyLaterSaveMerges(first, second, state(), asks,
                                                          u"here and there: port 7's Name."_s));
    // After Cancel the second window's name is not on disk, so the checks below suit only the
    // merged save.
    if (asks)
        return;
    const QByteArray now = readFile(state());
    QCOMPARE(now.mid(PortTable::offsetOf(7), 13), QByteArray("Havana").leftJustified(13, '\0'));
    // 0x16 is 22, PortRecord::FoundMark, set by the first window's click on port 8.
    QCOMPARE(now.at(PortTable::offsetOf(8) + 17), '\x16');
    QCOMPARE(now.mid(PortTable::offsetOf(9), 13), QByteArray("Lisboa").leftJustified(13, '\0'));
    // The odd mark that neither window changed stays.
    QCOMPARE(now.at(PortTable::offsetOf(5) + 17), '\x05');
}

void PortEditsTest::shortStateIsTold()
{
    // The table starts at 32627, so its 130 records of 22 bytes end at 35487; 33021 falls inside
    // port 18's record, which starts at 33001.
    WindowContract::verifyShortStateIsTold<Harborpad>(state(), {33021, 35487, PortTable::End});
}

QTEST_MAIN(PortEditsTest)
#include "tst_portedits.moc"
