/*
 * Drives an editor frame through its menu, loads, saves, About box and exit. A scripted chooser
 * and a collecting sink stand in for the dialogs, while the state files are real ones in a
 * temporary folder. ProbeFrame moves the first four bytes of a file to and from `held`, so a test
 * queues the chooser's answers, runs commands, and then compares the recorded calls, the messages
 * and the bytes on disk.
 */
#include "editorframe.h"
#include "filechooser.h"
#include "stateroutine.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A frame whose routines read and write one real span, and that records its calls.
class ProbeFrame : public EditorFrame
{
public:
    ProbeFrame(ScriptedChooser *chooser, CollectingSink *sink)
        : EditorFrame({u"Probe"_s, QSize(4125, 1560), Qt::darkCyan, 9, chooser, sink})
    {
    }

    // Paths in the order of the calls. They are noted before the file is touched, so failed
    // attempts count too.
    QStringList loaded;
    QStringList saved;
    int afterLoads = 0;
    // The four bytes that stand for the window's contents; a test makes an edit by assigning to
    // it.
    QByteArray held;

protected:
    FileOutcome loadState(const QString &path) override
    {
        loaded.append(path);
        QList<QByteArray> read;
        const FileOutcome outcome = StateRoutine::load(path, {{0, 4}}, &read);
        // Only a read that succeeded replaces `held`, so a failed load leaves the former bytes for
        // the test to find.
        if (outcome.isDone())
            held = read.constFirst();
        return outcome;
    }
    FileOutcome saveState(const QString &path) override
    {
        saved.append(path);
        // One patch at offset 0. The bytes after it must survive, which the tests see by the
        // "rest" at the end of each file.
        return StateRoutine::save(path, {{0, held}});
    }
    void afterLoad() override { ++afterLoads; }
};

} // namespace

class EditorFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no answers, messages or
    // files carry over.
    void init();
    void menuHasItsCaptionsAndShortcuts_data();
    void menuHasItsCaptionsAndShortcuts();
    void windowHasAFixedClientArea();
    void cancelledLoadChangesNothing();
    void loadThenSaveWritesTheChosenFile();
    void secondLoadMovesLaterSaves();
    void failedLoadIsReportedAndKeepsTheSaveTarget();
    void saveBeforeAnyLoadDoesNothing();
    void failedSaveIsReported();
    void aboutBoxIsModal();
    void exitClosesWithoutAsking();
    void openDialogOffersStatesWhateverTheirCase();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedChooser m_chooser;
    CollectingSink m_sink;
};

void EditorFrameTest::init()
{
    // Replacing the former folder object also removes that folder from disk.
    m_dir = std::make_unique<QTemporaryDir>();
    m_chooser = ScriptedChooser();
    m_sink = CollectingSink();
    // The two files differ in their first four bytes, so a save to the wrong one shows.
    writeFile(path(u"one.zst"_s), "1111rest");
    writeFile(path(u"two.zs1"_s), "2222rest");
}

void EditorFrameTest::menuHasItsCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("load") << u"mnuFileLoad"_s << u"&Load"_s << QKeySequence(u"Ctrl+O"_s);
    QTest::newRow("save") << u"mnuFileSave"_s << u"&Save"_s << QKeySequence(u"Ctrl+S"_s);
    // An empty key sequence demands that the action has no shortcut.
    QTest::newRow("exit") << u"mnuFileExit"_s << u"&Exit"_s << QKeySequence();
    QTest::newRow("about") << u"mnuFileAbout"_s << u"&About"_s << QKeySequence();
}

void EditorFrameTest::menuHasItsCaptionsAndShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    ProbeFrame frame(&m_chooser, &m_sink);
    auto *action = frame.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);

    const QList<QAction *> top = frame.menuBar()->actions();
    // About is an action of the menu bar itself, beside the File menu and not inside it.
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->text(), u"&File"_s);
    QCOMPARE(top.at(1)->objectName(), u"mnuFileAbout"_s);
}

void EditorFrameTest::windowHasAFixedClientArea()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The size given in twips by ProbeFrame: (4125 + 7) / 15 is 275 and (1560 + 7) / 15 is 104, in
    // whole numbers.
    QCOMPARE(frame.centralWidget()->size(), QSize(275, 104));
    // Equal limits are what keep the player from resizing the window.
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(frame.windowTitle(), u"Probe"_s);
}

void EditorFrameTest::cancelledLoadChangesNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    // std::nullopt is the answer of a cancelled dialog, here to the second Load.
    m_chooser.answers = {path(u"one.zst"_s), std::nullopt};
    frame.loadCommand();
    frame.loadCommand();
    // The chooser was asked twice, yet only the first answer reached loadState() and afterLoad().
    QCOMPARE(m_chooser.uses, 2);
    QCOMPARE(frame.loaded, QStringList{path(u"one.zst"_s)});
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
    QVERIFY(m_sink.texts.isEmpty());
}

void EditorFrameTest::loadThenSaveWritesTheChosenFile()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // No wait cursor may be left over once the command has returned.
    QVERIFY(!QGuiApplication::overrideCursor());
    frame.held = "ABCD";
    // Goes through the menu action and not saveCommand(), so that the connection between them is
    // tested too.
    frame.findChild<QAction *>(u"mnuFileSave"_s)->trigger();
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("ABCDrest"));
    // Still the one use by Load: Save takes the current file without asking for a path.
    QCOMPARE(m_chooser.uses, 1);
}

void EditorFrameTest::secondLoadMovesLaterSaves()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s), path(u"two.zs1"_s)};
    frame.loadCommand();
    frame.loadCommand();
    // The second dialog was offered the file that the first Load chose.
    QCOMPARE(m_chooser.lastOffered, path(u"one.zst"_s));
    frame.held = "XXXX";
    frame.saveCommand();
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("1111rest"));
    QCOMPARE(readFile(path(u"two.zs1"_s)), QByteArray("XXXXrest"));
}

void EditorFrameTest::failedLoadIsReportedAndKeepsTheSaveTarget()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    // init() creates no missing.zst, so the second load fails when the file is opened.
    m_chooser.answers = {path(u"one.zst"_s), path(u"missing.zst"_s)};
    frame.loadCommand();
    frame.loadCommand();

    QCOMPARE(m_sink.texts.size(), 1);
    QVERIFY(m_sink.texts.first().contains(path(u"missing.zst"_s)));
    QVERIFY(m_sink.texts.first().contains(u"No such file"_s));
    QVERIFY(!QGuiApplication::overrideCursor());
    // A failed load must not leave an empty file behind.
    QVERIFY(!QFileInfo::exists(path(u"missing.zst"_s)));
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
    // The bytes of the first load are still held, matching the file that Save would write.
    QCOMPARE(frame.held, QByteArray("1111"));
    // The dialog still offers the name last chosen, though Save keeps its file.
    m_chooser.answers = {std::nullopt};
    frame.loadCommand();
    QCOMPARE(m_chooser.lastOffered, path(u"missing.zst"_s));
}

void EditorFrameTest::saveBeforeAnyLoadDoesNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.held = "ZZZZ";
    frame.saveCommand();
    // saveState() is called once, with an empty path, and must end without a message or a change
    // on disk.
    QCOMPARE(frame.saved, QStringList{QString()});
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("1111rest"));
    QVERIFY(m_sink.texts.isEmpty());
}

void EditorFrameTest::failedSaveIsReported()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // The file goes away between load and save; Save must report that and not create it again.
    QVERIFY(QFile::remove(path(u"one.zst"_s)));
    frame.saveCommand();
    QCOMPARE(m_sink.titles, QStringList{u"Save failed"_s});
    QVERIFY(m_sink.texts.first().contains(path(u"one.zst"_s)));
    QVERIFY(!QFileInfo::exists(path(u"one.zst"_s)));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void EditorFrameTest::aboutBoxIsModal()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QString name, title;
    QWidget *owner = nullptr;
    QSize size;
    bool modalToTheApplication = false;
    // trigger() does not return while the modal box is open, so the look at the box is queued
    // beforehand and runs inside the box's event loop. It copies what it finds, because the box
    // may be gone by the time of the comparisons.
    QTimer::singleShot(0, &frame, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Without a box the copies stay empty and the comparisons below fail.
        if (!modal)
            return;
        name = modal->objectName();
        title = modal->windowTitle();
        owner = modal->parentWidget();
        size = modal->size();
        modalToTheApplication = modal->isModal() && modal->windowModality() == Qt::ApplicationModal;
        // Ends the box's event loop; otherwise trigger() would wait for a player.
        modal->close();
    });
    frame.findChild<QAction *>(u"mnuFileAbout"_s)->trigger();
    QCOMPARE(name, u"frmAbout"_s);
    QCOMPARE(title, u"About Corvanta Editor"_s);
    QCOMPARE(owner, &frame);
    QCOMPARE(size, QSize(308, 227));
    QVERIFY(modalToTheApplication);
}

void EditorFrameTest::exitClosesWithoutAsking()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // An edit that is never saved: exit must drop it without a question, and the file keeps its
    // "1111".
    frame.held = "edit";
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.findChild<QAction *>(u"mnuFileExit"_s)->trigger();
    QVERIFY(!frame.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_sink.texts.isEmpty());
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("1111rest"));
}

void EditorFrameTest::openDialogOffersStatesWhateverTheirCase()
{
    // Upper-case GAME.ZST must pass the lower-case filter, and notes.txt must not.
    for (const QString &name : {u"GAME.ZST"_s, u"notes.txt"_s, u"save.zs9"_s})
        writeFile(path(name), "x");
    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, path(u"one.zst"_s));
    QCOMPARE(dialog.nameFilters(), QStringList{u"Zsnes States (*.zs*)"_s});
    dialog.show();
    auto *view = dialog.findChild<QAbstractItemView *>(u"listView"_s);
    QVERIFY(view);

    QStringList offered;
    // The file dialog fills its list in the background, so the rows are read again and again for
    // up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The lambda runs anew at each try, so the names of the try before have to go.
            offered.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                offered.append(view->model()->index(row, 0, root).data().toString());
            offered.sort();
            // Four names are due: the two files from init() and the two added above that match the
            // filter. A surplus name ends the wait as well and then fails the comparison.
            return offered.size() >= 4;
        }(),
        5000);
    QCOMPARE(offered, (QStringList{u"GAME.ZST"_s, u"one.zst"_s, u"save.zs9"_s, u"two.zs1"_s}));
    dialog.close();
}

QTEST_MAIN(EditorFrameTest)
#include "tst_editorframe.moc"
