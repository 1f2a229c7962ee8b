/*
 * Runs one program's document through load, edit and save on real files in a temporary folder, and
 * judges it by the bytes on disk and by what holdsEdits() and clashingFields() answer. The edit,
 * the other program's changes and the expected bytes come from m_program, so the same cases serve
 * different documents. init() lays down game.zst afresh, loaded() hands back a document that has
 * loaded and shown it, and a test then edits, saves and reads the file again.
 */
#include "documentcontract.h"

#include "bytefixtures.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

void DocumentContract::init()
{
    // Qt Test calls init() before each row of data too. The new folder replaces the last one,
    // which is deleted with its files, so no row meets a state that an earlier row saved.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path(u"game.zst"_s), m_program.state);
}

QByteArray DocumentContract::native(const QString &name) const
{
    return QFile::encodeName(path(name));
}

// Gives null where the load fails, because QVERIFY returns without a value and so cannot stand in
// a function that returns one. The callers check the pointer instead.
std::unique_ptr<StateDocument> DocumentContract::loaded(const QString &name)
{
    std::unique_ptr<StateDocument> document = m_program.make();
    if (!document->load(native(name)).isDone())
        return nullptr;
    // Showing must come before any edit: a TableDocument settles a record once per load or save,
    // and an edit made before that would become part of what later edits are measured against.
    m_program.show(*document);
    return document;
}

void DocumentContract::saveAsksOnlyWhereItsOwnValuesChangedOnDisk_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QByteArray>("written"); // by another program, after the load
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QByteArray>("after");
    // A change that asks gives two rows, one for each answer. One silent change and two that ask
    // make 1 + 2 * 2 = 5 rows.
    for (const ContractProgram::Change &change : std::as_const(m_program.changes)) {
        if (!change.asks) {
            QTest::newRow(change.row)
                << change.at << change.written << false << false << change.after;
            continue;
        }
        // The empty last column is never compared: the test returns after Cancel, before it looks
        // at those bytes.
        QTest::addRow("%s, Cancel", change.row)
            << change.at << change.written << true << false << QByteArray();
        QTest::addRow("%s, Save anyway", change.row)
            << change.at << change.written << true << true << change.after;
    }
}

// Every byte of the program's values is its own, gaps too; a change elsewhere is another
// program's, and stays without a question. Among its values a save keeps what another
// program changed, and asks only where that program changed what the player changed.
void DocumentContract::saveAsksOnlyWhereItsOwnValuesChangedOnDisk()
{
    QFETCH(qint64, at);
    QFETCH(QByteArray, written);
    QFETCH(bool, asks);
    QFETCH(bool, goOn);
    QFETCH(QByteArray, after);
    const std::unique_ptr<StateDocument> document = loaded(u"game.zst"_s);
    QVERIFY(document);
    m_program.edit(*document, false);
    // Starts from the state as loaded, without the player's edit, since that edit is still only in
    // the document.
    QByteArray onDisk = m_program.state;
    // Takes out as many bytes as it puts in, so the length and the later offsets stay: two bytes
    // written at 10 replace bytes 10 and 11.
    onDisk.replace(at, written.size(), written);
    writeFile(path(u"game.zst"_s), onDisk);

    FileOutcome outcome = document->save(native(u"game.zst"_s), SaveCheck::AgainstLoad);
    QCOMPARE(outcome.status(),
             asks ? FileOutcome::Status::ChangedOnDisk : FileOutcome::Status::Done);
    // A save that stops at a clash must name the edited value alone, leave the file as the other
    // program wrote it and keep the edit, so that the player can still choose either way.
    if (asks) {
        QCOMPARE(document->clashingFields(), QStringList{m_program.editedName});
        QCOMPARE(readFile(path(u"game.zst"_s)), onDisk);
        QVERIFY(document->holdsEdits());
        if (!goOn)
            return;
        // The same document saves again, now without the check, so the edit goes over the other
        // program's value.
        outcome = document->save(native(u"game.zst"_s), SaveCheck::None);
        QVERIFY(outcome.isDone());
    }
    // Silent rows and confirmed ones meet here. Both places are checked, since a save that wrote
    // all its own values would pass the first comparison and lose the other program's change.
    const QByteArray now = readFile(path(u"game.zst"_s));
    QCOMPARE(now.mid(m_program.editedAt, m_program.editedBytes.size()), m_program.editedBytes);
    QCOMPARE(now.mid(at, after.size()), after);
    QVERIFY(!document->holdsEdits());
}

void DocumentContract::failedLoadLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("no such file") << u"missing.zst"_s;
    // The dot resolves to the temporary folder itself, and the next row treats the state as if it
    // were a folder.
    QTest::newRow("a folder") << u"."_s;
    QTest::newRow("a name inside a file") << u"game.zst/inner"_s;
}

// The values and the edit stay, and a later save writes them to the state that loaded.
void DocumentContract::failedLoadLeavesEverythingAsItWas()
{
    QFETCH(QString, bad);
    const std::unique_ptr<StateDocument> document = loaded(u"game.zst"_s);
    QVERIFY(document);
    m_program.edit(*document, false);
    QVERIFY(document->load(native(bad)).isFailed());
    QVERIFY(document->holdsEdits());
    // The check against the load matters here: had the failed load disturbed what the document
    // remembers of game.zst, the save could stop at a clash that nobody made.
    QVERIFY(document->save(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(m_program.editedAt, m_program.editedBytes.size()),
             m_program.editedBytes);
}

// Loaded and shown, the values hold no edit; the edit is one, and typed back it is none.
void DocumentContract::anEditIsWhatDiffersFromTheValuesShown()
{
    const std::unique_ptr<StateDocument> document = loaded(u"game.zst"_s);
    QVERIFY(document);
    QVERIFY(!document->holdsEdits());
    m_program.edit(*document, false);
    QVERIFY(document->holdsEdits());
    m_program.edit(*document, true);
    QVERIFY(!document->holdsEdits());
}

void DocumentContract::saveWithoutEditsKeepsTheFileAndHoldsNoEdits()
{
    const std::unique_ptr<StateDocument> document = loaded(u"game.zst"_s);
    QVERIFY(document);
    QVERIFY(document->save(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());
    QCOMPARE(differingOffsets(readFile(path(u"game.zst"_s)), m_program.state), QList<qsizetype>());
    QVERIFY(!document->holdsEdits());
    QVERIFY(document->clashingFields().isEmpty());
}

// The load tells the length, which the frame compares with where the values end.
void DocumentContract::shortStateLoadsAndSaveLengthensItToTheLastValue()
{
    const QByteArray bytes = m_program.state.first(m_program.shortLength);
    writeFile(path(u"short.zst"_s), bytes);
    // Made by hand, not through loaded(), because the test needs the length in the load's outcome.
    const std::unique_ptr<StateDocument> document = m_program.make();
    const FileOutcome outcome = document->load(native(u"short.zst"_s));
    QVERIFY(outcome.isDone());
    QCOMPARE(outcome.length(), m_program.shortLength);
    QVERIFY(outcome.length() < document->fieldsEnd());
    m_program.show(*document);
    QVERIFY(!document->holdsEdits());
    QVERIFY(document->save(native(u"short.zst"_s), SaveCheck::AgainstLoad).isDone());
    const QByteArray saved = readFile(path(u"short.zst"_s));
    // With values that end at 120 and a state of 100 bytes, the file must grow by exactly 20
    // bytes, its first 100 unchanged.
    QCOMPARE(saved.size(), document->fieldsEnd());
    QCOMPARE(saved.first(bytes.size()), bytes);
}
