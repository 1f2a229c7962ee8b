/*
 * Starts the party window as the program would, with a file named on the command line, and checks
 * what the player then finds: a loaded state that can be edited and saved, or an untouched window
 * when the load fails. A last test drops a second state on a text box, which must load the file
 * and not take its path as text. Every test gets a new folder with two states, and a chooser and
 * sink emptied of what the test before left in them.
 */
#include "memberstrip.h"
#include "partystates.h"
#include "partywindow.h"
#include "startup.h"
#include "testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// The party editor started on a state named on its command line, and states dropped on it.
class PartyStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void init();

    void startedWithAStateEditsAndSavesIt();
    void startedWithAFaultyStateStaysAsBeforeAnyLoad();
    void aStateDroppedOnANameBoxLoadsIt();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QLineEdit *box(PartyWindow &window, const QString &name) const
    {
        return window.findChild<QLineEdit *>(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedChooser m_chooser;
    CollectingSink m_sink;
};

void PartyStartTest::init()
{
    // Replacing the pointer deletes the folder of the test before, so a file saved there cannot
    // reach this one.
    m_dir = std::make_unique<QTemporaryDir>();
    // The windows are given the addresses of these two members, so they are reset by assignment
    // and stay where they are.
    m_chooser = ScriptedChooser();
    m_sink = CollectingSink();
    writeFile(path(u"GAME.ZST"_s), plainPartyState(5));
    writeFile(path(u"other.zs4"_s), plainPartyState(6));
}

void PartyStartTest::startedWithAStateEditsAndSavesIt()
{
    const QByteArray before = readFile(path(u"GAME.ZST"_s));
    PartyWindow window(&m_chooser, &m_sink);
    // A name relative to the folder the program starts in, as a shell passes it.
    const QString startedIn = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const Startup::Request request = Startup::parse({u"rosterpad"_s, u"GAME.ZST"_s});
    // The old folder is restored before the start, so the load succeeds only if parse has already
    // resolved the relative name against the folder it was called in.
    QVERIFY(QDir::setCurrent(startedIn));
    Startup::start(window, request.nativeFile);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The closing steps ran: Save and the panel are enabled and member 1 shows.
    QVERIFY(window.findChild<QAction *>(u"mnuFileSave"_s)->isEnabled());
    QVERIFY(window.findChild<QWidget *>(u"picOptions"_s)->isEnabled());
    QCOMPARE(window.currentMember(), 1);
    QCOMPARE(window.currentFile(), path(u"GAME.ZST"_s));

    QLineEdit *flag = box(window, u"txtFlag"_s);
    // Selecting the text makes the typed 42 replace the old value instead of joining it.
    flag->selectAll();
    QTest::keyClicks(flag, u"42"_s);
    // The box is not left between typing and saving, so the save must include a value whose box
    // was never finished with.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_sink.texts.isEmpty());

    const QByteArray after = readFile(path(u"GAME.ZST"_s));
    const qint64 flagAt = PartyTable::offsetOf(1) + 28;
    // One differing byte shows that loading, showing member 1 and saving left the rest of the file
    // alone. Flag is a single byte, 28 into the record.
    QCOMPARE(differingOffsets(after, before), QList<qsizetype>{flagAt});
    QCOMPARE(static_cast<quint8>(after.at(flagAt)), quint8(42));
}

void PartyStartTest::startedWithAFaultyStateStaysAsBeforeAnyLoad()
{
    // A folder exists under a plausible state name but cannot be read as a file, so the load fails
    // after the name has been found.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder.zst"_s));
    PartyWindow window(&m_chooser, &m_sink);
    Startup::start(window, QFile::encodeName(path(u"folder.zst"_s)));
    QVERIFY(window.isVisible());
    QCOMPARE(m_sink.titles, QStringList{u"Load failed"_s});
    QVERIFY(!window.findChild<QAction *>(u"mnuFileSave"_s)->isEnabled());
    QVERIFY(!window.findChild<QWidget *>(u"picOptions"_s)->isEnabled());
    // Members count from 1, so 0 means that none is shown.
    QCOMPARE(window.currentMember(), 0);
    QVERIFY(window.currentFile().isEmpty());
}

void PartyStartTest::aStateDroppedOnANameBoxLoadsIt()
{
    PartyWindow window(&m_chooser, &m_sink);
    Startup::start(window, QFile::encodeName(path(u"GAME.ZST"_s)));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit *name = box(window, u"txtFName"_s);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(u"other.zs4"_s))});
    // The path is offered as text as well, because a QLineEdit accepts dropped text by itself. The
    // file must win over that.
    data.setText(path(u"other.zs4"_s));
    const DropAnswer answer = dropOnto(name, &data);
    QVERIFY(answer.entered);
    QVERIFY(answer.dropped);
    // Delivers what was posted during the drop, so that a load put off until the drop has ended is
    // done before the checks.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.currentFile(), path(u"other.zs4"_s));
    // Member 2 was never shown, so it holds the dropped file's bytes exactly.
    QCOMPARE(window.table().record(2).toBytes(),
             readFile(path(u"other.zs4"_s)).mid(PartyTable::offsetOf(2), PartyRecord::Size));
    QCOMPARE(box(window, u"txtLName"_s)->text(),
             FieldKinds::shownText(window.table().record(1).LName));
    // Had the box handled the drop itself, the path would now stand in the name.
    QVERIFY(!name->text().contains(u"other.zs4"_s));
}

QTEST_MAIN(PartyStartTest)
#include "tst_partystart.moc"
