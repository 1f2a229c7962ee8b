/*
 * Runs a ProbeFrame's menu bar, its F10 key and its Exit item, and lists what the open dialog
 * offers for a folder of mixed names. The chooser and the sink that come with FrameFolder stand in
 * for dialogs and message boxes, so a test queues its file choices and answers first and then acts
 * on the frame. Each test builds its own frame, and init runs again before every data row, so no
 * row sees what an earlier one queued or collected.
 */
#include "controls.h"
#include "filechooser.h"
#include "framefolder.h"
#include "probeframe.h"
#include "startup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// The menu that the three programs share, its keys, Exit, and the open dialog's filter.
class FrameMenusTest : public QObject, private FrameFolder
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void init() { startAfresh(); }
    void menuHasItsCaptionsAndShortcuts_data();
    void menuHasItsCaptionsAndShortcuts();
    void fileMenuHoldsItsItemsInOrder();
    void f10OpensTheFileMenu_data();
    void f10OpensTheFileMenu();
    void exitClosesWithoutAsking_data();
    void exitClosesWithoutAsking();
    void openDialogOffersStatesWhateverTheirCase();
};

void FrameMenusTest::menuHasItsCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("load") << u"mnuFileLoad"_s << u"&Load"_s << QKeySequence(u"Ctrl+O"_s);
    QTest::newRow("save") << u"mnuFileSave"_s << u"&Save"_s << QKeySequence(u"Ctrl+S"_s);
    // An empty QKeySequence expects no shortcut at all, so this row fails if Exit gains one.
    QTest::newRow("exit") << u"mnuFileExit"_s << u"&Exit"_s << QKeySequence();
    QTest::newRow("about") << u"mnuFileAbout"_s << u"&About"_s << QKeySequence();
}

void FrameMenusTest::menuHasItsCaptionsAndShortcuts()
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
    // About sits on the bar as a plain action beside the File menu, hence two entries and not one.
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->text(), u"&File"_s);
    QCOMPARE(top.at(1)->objectName(), u"mnuFileAbout"_s);
}

void FrameMenusTest::fileMenuHoldsItsItemsInOrder()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    auto *file = frame.findChild<QMenu *>(u"mnuFile"_s);
    QVERIFY(file);
    QStringList names;
    QList<bool> separators;
    // Names and separator flags are gathered in step, so the true at index 2 below belongs to
    // mnuFileSep2.
    for (const QAction *action : file->actions()) {
        names.append(action->objectName());
        separators.append(action->isSeparator());
    }
    QCOMPARE(names,
             (QStringList{u"mnuFileLoad"_s, u"mnuFileSave"_s, u"mnuFileSep2"_s, u"mnuFileExit"_s}));
    QCOMPARE(separators, (QList<bool>{false, false, true, false}));
    // Pointers are compared here, so the bar must hold the very actions found by name, in this
    // order.
    QCOMPARE(frame.menuBar()->actions(),
             (QList<QAction *>{file->menuAction(), frame.findChild<QAction *>(u"mnuFileAbout"_s)}));
}

void FrameMenusTest::f10OpensTheFileMenu_data()
{
    QTest::addColumn<bool>("fromABox");
    QTest::newRow("from the window") << false;
    QTest::newRow("from a text box") << true;
}

void FrameMenusTest::f10OpensTheFileMenu()
{
    QFETCH(bool, fromABox);
    ProbeFrame frame(&m_chooser, &m_sink);
    // The box is made before the frame is shown, because a child added to a visible parent stays
    // hidden until it is shown itself, and a hidden box cannot take the focus.
    QLineEdit *box = Controls::textBox(frame.centralWidget(), u"box"_s, QRect(10, 10, 100, 20));
    frame.show();
    // Being exposed is not enough here: a widget has the keyboard focus only while its window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QWidget *from = &frame;
    if (fromABox) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // The key now goes to the box, which sees it before the window does, and the menu must
        // open all the same.
        from = box;
    }
    auto *file = frame.findChild<QMenu *>(u"mnuFile"_s);
    QVERIFY(!file->isVisible());
    QTest::keyClick(from, Qt::Key_F10);
    QTRY_VERIFY(file->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), file);
    // An open popup grabs the keyboard and mouse, so it is closed before the frame goes out of
    // scope.
    file->close();
}

void FrameMenusTest::exitClosesWithoutAsking_data()
{
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<int>("questions");
    // The state loaded holds 1111, so holding 1111 counts as unedited, while "edit" differs and
    // costs one question.
    QTest::newRow("without edits, at once") << QByteArray("1111") << 0;
    // Discarded here; tst_unsavededits tries every answer.
    QTest::newRow("with edits, after asking") << QByteArray("edit") << 1;
}

void FrameMenusTest::exitClosesWithoutAsking()
{
    QFETCH(QByteArray, held);
    QFETCH(int, questions);
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // Set after the load, which fills held from the file and would overwrite an earlier value.
    frame.held = held;
    m_sink.saveAnswers = {MessageSink::SaveAnswer::Discard};
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.findChild<QAction *>(u"mnuFileExit"_s)->trigger();
    QVERIFY(!frame.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_sink.texts.isEmpty());
    QCOMPARE(m_sink.saveQuestions, questions);
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
}

void FrameMenusTest::openDialogOffersStatesWhateverTheirCase()
{
    for (const QString &name : {u"GAME.ZST"_s, u"notes.txt"_s, u"save.zs9"_s})
        writeFile(path(name), "x");
    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, path(u"one.zst"_s));
    QCOMPARE(dialog.nameFilters(), QStringList{u"Zsnes States (*.zs*)"_s});
    dialog.show();
    auto *view = dialog.findChild<QAbstractItemView *>(u"listView"_s);
    QVERIFY(view);

    QStringList offered;
    // The dialog's model reads the folder in the background, so the list is rebuilt at each poll.
    // Waiting for at least four names lets a fifth, such as notes.txt, show up in the comparison
    // below.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            offered.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                offered.append(view->model()->index(row, 0, root).data().toString());
            // The sort is by character code, which puts capitals first and so GAME.ZST at the
            // head.
            offered.sort();
            return offered.size() >= 4;
        }(),
        5000);
    QCOMPARE(offered, (QStringList{u"GAME.ZST"_s, u"one.zst"_s, u"save.zs9"_s, u"two.zs1"_s}));
    dialog.close();
}

QTEST_MAIN(FrameMenusTest)
#include "tst_framemenus.moc"
