/*
 * Checks the names of a state's hidden copies from both sides: a table of directory entries that
 * isCopyOf() must accept or refuse, and names from copyName() that are fed back to isCopyOf(). The
 * tests work on names alone and create no file.
 */
#include "leftovercopies.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// A later save removes what isCopyOf() accepts, so it must accept every name that copyName()
// gives and nothing that the player or another state may own.
class LeftoverCopiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesAreKnownByTheirStatesName_data();
    void copiesAreKnownByTheirStatesName();
    void everyNameGivenIsKnownAndNeverLooksLikeAState();
};

void LeftoverCopiesTest::copiesAreKnownByTheirStatesName_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("isCopy");
    // The accepted form is a dot, the state's name with its point as a hyphen, then a point, six
    // lower-case hexadecimal digits and .tmp.
    QTest::newRow("its copy") << ".game-zst.00a9f3.tmp"_ba
                              << "game.zst"_ba << true;
    // Without the extra hyphen the name would begin with .zs1 and match the *.zs* pattern of
    // states.
    QTest::newRow("a copy of a name that begins with zs") << ".-zs1-zst.123abc.tmp"_ba
                                                          << "zs1.zst"_ba << true;
    QTest::newRow("the state itself") << "game.zst"_ba
                                      << "game.zst"_ba << false;
    QTest::newRow("another state's copy") << ".game-zs1.00a9f3.tmp"_ba
                                          << "game.zst"_ba << false;
    // The state's part must match right up to the point before the digits; a test for the prefix
    // .game-zst alone would take this one.
    QTest::newRow("a copy of a state whose name begins with this one's")
        << ".game-zst-zst.00a9f3.tmp"_ba
        << "game.zst"_ba << false;
    QTest::newRow("the player's own hidden file") << ".game-zst.notes.tmp"_ba
                                                  << "game.zst"_ba << false;
    QTest::newRow("capital hexadecimal") << ".game-zst.00A9F3.tmp"_ba
                                         << "game.zst"_ba << false;
    QTest::newRow("five digits") << ".game-zst.0a9f3.tmp"_ba
                                 << "game.zst"_ba << false;
    QTest::newRow("seven digits") << ".game-zst.000a9f3.tmp"_ba
                                  << "game.zst"_ba << false;
    QTest::newRow("another ending") << ".game-zst.00a9f3.old"_ba
                                    << "game.zst"_ba << false;
    QTest::newRow("not hidden") << "game-zst.00a9f3.tmp"_ba
                                << "game.zst"_ba << false;
}

void LeftoverCopiesTest::copiesAreKnownByTheirStatesName()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, state);
    QFETCH(bool, isCopy);
    QCOMPARE(LeftoverCopies::isCopyOf(entry, state), isCopy);
}

void LeftoverCopiesTest::everyNameGivenIsKnownAndNeverLooksLikeAState()
{
    const QRegularExpression offered =
        QRegularExpression::fromWildcard(u"*.zs*"_s, Qt::CaseInsensitive);
    // At 304 bytes this is longer than the 255 that common Linux file systems allow for a name, so
    // copyName() must shorten it in a way that isCopyOf() still knows.
    const QByteArray longName = QByteArray(300, 'x') + ".zst";
    for (const QByteArray &state : {"game.zst"_ba, "ZS1.ZS1"_ba, "a.b.zs9"_ba, longName}) {
        // 0 and 0x0A0B0C need leading zeros to fill six digits, and 0xDEADBEEF has eight, so it
        // must be cut down.
        for (const quint32 random : {0u, 0xFFFFFFu, 0xDEADBEEFu, 0x0A0B0Cu}) {
            const QByteArray name = LeftoverCopies::copyName(state, random);
            QVERIFY2(LeftoverCopies::isCopyOf(name, state), name.constData());
            QVERIFY2(!offered.match(QString::fromLatin1(name)).hasMatch(), name.constData());
            QVERIFY(name.size() <= 255);
        }
    }
}

QTEST_GUILESS_MAIN(LeftoverCopiesTest)
#include "tst_leftovercopies.moc"
