#include "messagesink.h"
#include "miscfields.h"
#include "miscwindow.h"
#include "testsupport.h"
#include "windowcontract.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

using Ledgerpad = WindowOnState<MiscWindow>;

// A state whose wind is 42, whose fame with Spain (250) lies above its box's maximum and
// whose port name is padded with spaces.
QByteArray miscState()
{
    QByteArray bytes = stateBytes(40000, 61);
    bytes[11308] = 42;
    bytes[12730] = char(250);
    bytes.replace(32627, 13, "Faro         ");
    return bytes;
}

} // namespace

class MiscEditsTest : public SharedStateTest
{
    Q_OBJECT
public:
    MiscEditsTest() : SharedStateTest(miscState) {}

private Q_SLOTS:
    void whatCountsAsAnEdit_data();
    void whatCountsAsAnEdit();
    void twoLedgerpadsMergeFieldByField_data();
    void twoLedgerpadsMergeFieldByField();
    void shortStateIsTold();
};

void MiscEditsTest::whatCountsAsAnEdit_data()
{
    QTest::addColumn<QStringList>("typed"); // box, text, box, text…
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing") << QStringList() << false << false;
    QTest::newRow("a value typed") << QStringList{u"txtGold"_s, u"777"_s} << false << true;
    QTest::newRow("a value typed back")
        << QStringList{u"txtWind"_s, u"7"_s, u"txtWind"_s, u"42"_s} << false << false;
    QTest::newRow("a text that reads as the same number")
        << QStringList{u"txtWind"_s, u"42abc"_s} << false << false;
    QTest::newRow("a value clamped at load, typed as it shows")
        << QStringList{u"txtSpain"_s, u"200"_s} << false << false;
    QTest::newRow("a name typed with a space after it")
        << QStringList{u"txtPort"_s, u"Faro "_s} << false << false;
    QTest::newRow("a name typed") << QStringList{u"txtPort"_s, u"Lisboa"_s} << false << true;
    QTest::newRow("edits saved") << QStringList{u"txtGold"_s, u"777"_s} << true << false;
}

void MiscEditsTest::whatCountsAsAnEdit()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, saved);
    QFETCH(bool, asks);
    Ledgerpad pad(state());
    QCOMPARE(pad.box(u"txtSpain"_s)->text(), u"200"_s);
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        pad.type(typed.at(i), typed.at(i + 1));
    if (saved)
        QVERIFY(pad.window->saveCommand());
    WindowContract::verifyExitAsks(pad, asks);
}

void MiscEditsTest::twoLedgerpadsMergeFieldByField_data()
{
    QTest::addColumn<QString>("secondBox"); // the box the second window types into
    QTest::addColumn<bool>("asks");
    QTest::newRow("other fields") << u"txtDays"_s << false;
    QTest::newRow("the same field") << u"txtGold"_s << true;
}

// The later save keeps the earlier one's fields and asks only where both changed one field;
// Cancel leaves the disk as the earlier one left it.
void MiscEditsTest::twoLedgerpadsMergeFieldByField()
{
    QFETCH(QString, secondBox);
    QFETCH(bool, asks);
    Ledgerpad first(state());
    Ledgerpad second(state());
    first.type(u"txtGold"_s, u"1000"_s);
    first.type(u"txtPort"_s, u"Lisboa"_s);
    second.type(secondBox, u"12"_s);
    VERIFY_CONTRACT(WindowContract::verifyLaterSaveMerges(first, second, state(), asks,
                                                          u"here and there: Gold."_s));
    if (asks)
        return;
    const QByteArray now = readFile(state());
    QCOMPARE(now.mid(12807, 4), QByteArray("\xe8\x03\0\0", 4));
    QCOMPARE(now.mid(32627, 13), QByteArray("Lisboa       "));
    QCOMPARE(now.at(19825), '\x0c');
    // The value clamped at load was no edit of either, and is written as it shows.
    QCOMPARE(now.at(12730), '\xc8');
    QCOMPARE(second.box(u"txtGold"_s)->text(), u"1000"_s);
}

void MiscEditsTest::shortStateIsTold()
{
    WindowContract::verifyShortStateIsTold<Ledgerpad>(state(), {12021, 32640, MiscFields::end()});
}

QTEST_MAIN(MiscEditsTest)
#include "tst_miscedits.moc"
