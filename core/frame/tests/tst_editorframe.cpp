/*
 * Drives an editor frame through its menu, its commands and its window, and compares what the
 * player would see and what the files hold. ProbeFrame reads and writes four real bytes, for tests
 * of the path from dialog to load to save; OutcomeFrame hands out ready-made outcomes, for tests
 * of the messages alone. The open dialog and the message boxes are replaced by a chooser and a
 * sink that take their answers from lists, so those answers must be set before the command that
 * uses them. Other tests build the About box, the question box, labels and window placement
 * directly.
 */
#include "aboutbox.h"
#include "controls.h"
#include "editorframe.h"
#include "filechooser.h"
#include "fixedclient.h"
#include "fonts.h"
#include "messagesink.h"
#include "probeframe.h"
#include "startup.h"
#include "statefile.h"
#include "testsupport.h"
#include "twips.h"
#include "windowplacement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#ifndef _WIN32
#include <grp.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A frame whose load and save give the outcomes it is told, touching no file.
class OutcomeFrame : public EditorFrame
{
public:
    // The changed-on-disk text that ProbeFrame fills in is left empty here, as the outcomes this
    // frame is given do not lead to that question.
    OutcomeFrame(ScriptedChooser *chooser, CollectingSink *sink)
        : EditorFrame({u"Probe"_s, QSize(4125, 1560), Qt::darkCyan, 9, {}, chooser, sink})
    {
    }

    // Both start as success, so a test sets just the step that is to go wrong and the other stays
    // silent.
    FileOutcome loadGives = FileOutcome::done();
    FileOutcome saveGives = FileOutcome::done();

protected:
    // The path is ignored, so an outcome such as a full disk or a read error can be had without
    // bringing it about.
    FileOutcome loadState(const QByteArray &) override { return loadGives; }
    FileOutcome saveState(const QByteArray &, SaveCheck) override { return saveGives; }
};

// A frame whose save wrote the file and then could not read it back.
class RereadFailingFrame : public OutcomeFrame
{
public:
    RereadFailingFrame(ScriptedChooser *chooser, CollectingSink *sink) : OutcomeFrame(chooser, sink)
    {
        // Two outcomes in one: the outer says that the save took place, the inner why the reading
        // after it failed. The frame has to report the failure without denying the save.
        saveGives = FileOutcome::savedThenReread(
            FileOutcome::failed(FileOutcome::Problem::Unreadable, u"Input/output error"_s));
    }
};

using Problem = FileOutcome::Problem;

} // namespace

// The tests of the frame and of the parts it is built from. Qt Test runs the slots in the order in
// which they are declared and calls init() before each test function and again before each of its
// data rows, so nothing a row leaves in the folder, the chooser or the sink reaches the next.
class EditorFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void init();
    void menuHasItsCaptionsAndShortcuts_data();
    void menuHasItsCaptionsAndShortcuts();
    void fileMenuHoldsItsItemsInOrder();
    void f10OpensTheFileMenu_data();
    void f10OpensTheFileMenu();
    void windowHasAFixedClientArea();
    void clientStaysCentredInALargerWindow_data();
    void clientStaysCentredInALargerWindow();
    void windowTakesTheEmblemOnceShown_data();
    void windowTakesTheEmblemOnceShown();
    void centringPutsTheFrameOnTheAreasCentre_data();
    void centringPutsTheFrameOnTheAreasCentre();
    void mainWindowIsCentredOnTheScreen();
    void aboutBoxIsCentredOnItsOwner();
    void aboutBoxMatchesItsTable_data();
    void aboutBoxMatchesItsTable();
    void aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit_data();
    void aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit();
    void cancelledLoadChangesNothing();
    void loadThenSaveWritesTheChosenFile();
    void secondLoadMovesLaterSaves();
    void failedLoadIsReportedAndKeepsTheSaveTarget();
    void saveBeforeAnyLoadDoesNothing();
    void frameSaysASaveThatCannotBeReadBackWasSaved();
    void failedSaveIsReported();
    void saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk_data();
    void saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk();
    void fileThatIsNotAStateIsToldAndAskedAboutOnce_data();
    void fileThatIsNotAStateIsToldAndAskedAboutOnce();
    void writeProtectedStateIsToldAtLoadAndRefusedAtSave();
    void messagesSayWhatHappenedThenWhatToDoThenWhy_data();
    void messagesSayWhatHappenedThenWhatToDoThenWhy();
    void questionBoxCancelsUnlessSaveAnywayIsChosen_data();
    void questionBoxCancelsUnlessSaveAnywayIsChosen();
    void aboutBoxIsModal();
    void exitClosesWithoutAsking();
    void openDialogOffersStatesWhateverTheirCase();
    void labelsTakeTheSizeOfTheirText_data();
    void labelsTakeTheSizeOfTheirText();

private:
    // Valid once init() has made the folder, and for that test only: the next init() replaces the
    // folder, and paths kept from before then point nowhere.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedChooser m_chooser;
    CollectingSink m_sink;
};

// The folder must come first, since path() goes through it. Putting a new one in its place removes
// the old one with its files, and the fresh chooser and sink drop answers that a failed test did
// not use.
void EditorFrameTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_chooser = ScriptedChooser();
    m_sink = CollectingSink();
    writeFile(path(u"one.zst"_s), asState("1111rest"));
    writeFile(path(u"two.zs1"_s), asState("2222rest"));
}

// An empty key sequence stands for an item without a shortcut, and the comparison then also fails
// if the item has been given one.
void EditorFrameTest::menuHasItsCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("load") << u"mnuFileLoad"_s << u"&Load"_s << QKeySequence(u"Ctrl+O"_s);
    QTest::newRow("save") << u"mnuFileSave"_s << u"&Save"_s << QKeySequence(u"Ctrl+S"_s);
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

    // The menu bar holds two entries, a File menu and About, which is an action of its own on the
    // bar and opens no menu. A third entry would shift nothing in the lookups by name, so the
    // count is checked here.
    const QList<QAction *> top = frame.menuBar()->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->text(), u"&File"_s);
    QCOMPARE(top.at(1)->objectName(), u"mnuFileAbout"_s);
}

void EditorFrameTest::fileMenuHoldsItsItemsInOrder()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    auto *file = frame.findChild<QMenu *>(u"mnuFile"_s);
    QVERIFY(file);
    QStringList names;
    QList<bool> separators;
    for (const QAction *action : file->actions()) {
        names.append(action->objectName());
        separators.append(action->isSeparator());
    }
    // Names and separators are gathered side by side so that both order and kind are checked: a
    // separator that turned into an ordinary item would keep its name and pass the first
    // comparison.
    QCOMPARE(names,
             (QStringList{u"mnuFileLoad"_s, u"mnuFileSave"_s, u"mnuFileSep2"_s, u"mnuFileExit"_s}));
    QCOMPARE(separators, (QList<bool>{false, false, true, false}));
    // The bar must hold the very action that belongs to the File menu, not another with the same
    // caption.
    QCOMPARE(frame.menuBar()->actions(),
             (QList<QAction *>{file->menuAction(), frame.findChild<QAction *>(u"mnuFileAbout"_s)}));
}

void EditorFrameTest::f10OpensTheFileMenu_data()
{
    QTest::addColumn<bool>("fromABox");
    QTest::newRow("from the window") << false;
    QTest::newRow("from a text box") << true;
}

// F10 is sent once to the window and once to a text box, as a box with the focus gets the key
// first and could swallow it before the menu sees it.
void EditorFrameTest::f10OpensTheFileMenu()
{
    QFETCH(bool, fromABox);
    ProbeFrame frame(&m_chooser, &m_sink);
    QLineEdit *box = Controls::textBox(frame.centralWidget(), u"box"_s, QRect(10, 10, 100, 20));
    frame.show();
    // Exposed would not be enough here: focus and keys go to the active window, and setFocus() in
    // a window that is not active does not give the box the focus yet.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QWidget *from = &frame;
    if (fromABox) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        from = box;
    }
    auto *file = frame.findChild<QMenu *>(u"mnuFile"_s);
    // Without this, a menu that was open from the start would pass as opened by F10.
    QVERIFY(!file->isVisible());
    QTest::keyClick(from, Qt::Key_F10);
    QTRY_VERIFY(file->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), file);
    // An open popup grabs keyboard and mouse, so it is closed before the frame goes.
    file->close();
}

void EditorFrameTest::windowHasAFixedClientArea()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The frame was given 4125 by 1560 twips. At 15 twips to the pixel that is 275 by 104, and it
    // is the client area that must measure this, with the menu bar on top of it.
    QCOMPARE(frame.centralWidget()->size(), QSize(275, 104));
    // Equal smallest and largest sizes are what makes the window fixed, so that dragging its
    // border changes nothing.
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(frame.windowTitle(), u"Probe"_s);
}

void EditorFrameTest::clientStaysCentredInALargerWindow_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QPoint>("placed");
    // The strip of 20 pixels at the top stands for the menu bar. Here 124 - 20 leaves exactly the
    // client's 104, so there is nothing to share out.
    QTest::newRow("its own size") << QSize(275, 124) << QPoint(0, 20);
    // Half of what is left over goes before the client: (1024 - 275) / 2 is 374 in whole pixels,
    // and 20 + (588 - 104) / 2 is 262.
    QTest::newRow("maximised") << QSize(1024, 608) << QPoint(374, 262);
    // An odd surplus rounds down towards the top left: 5 pixels across give 2, and 7 down give 3,
    // which the strip makes 23.
    QTest::newRow("odd surplus") << QSize(280, 131) << QPoint(2, 23);
    // With less room than the client needs the surplus is negative and counts as none. The client
    // then starts at the strip's lower left corner and is cut at the right and bottom, so its
    // first controls stay in reach.
    QTest::newRow("smaller than the client") << QSize(200, 100) << QPoint(0, 20);
}

// Where the window system makes a window larger than its client, as a maximise on Wayland
// does, the client keeps its size in the middle of the space below the menu bar, also after
// the layout has put it back at the top left.
void EditorFrameTest::clientStaysCentredInALargerWindow()
{
    QFETCH(QSize, windowSize);
    QFETCH(QPoint, placed);
    QWidget window;
    auto *client = new QWidget(&window);
    client->setFixedSize(275, 104);
    // The area is passed as a function and not as a rectangle, since it has to be asked for again
    // after each change of the window's size.
    FixedClient::keepCentred(client, [&window] { return window.rect().adjusted(0, 20, 0, 0); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(windowSize);
    QCOMPARE(client->pos(), placed);
    // The comparison after this does not retry, so the client must be put back within the move
    // itself, before control returns to the event loop.
    client->move(0, 20); // as a layout puts it
    QCOMPARE(client->pos(), placed);
    QCOMPARE(client->size(), QSize(275, 104));
}

void EditorFrameTest::windowTakesTheEmblemOnceShown_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<int>("withinMs");
    // Well before the second that a window nobody sees waits.
    QTest::newRow("exposed: after its first frame") << true << 400;
    QTest::newRow("never exposed: at the latest a second after showing") << false << 5000;
}

// The icon waits for the first frame, and must not wait for ever.
void EditorFrameTest::windowTakesTheEmblemOnceShown()
{
    // One row shows the frame and the other keeps it off the screen. The first limit of 400 ms
    // lies under the one second of the fallback, so an exposed window that got its icon from the
    // fallback alone would fail; the second limit is loose because only the arrival matters there.
    QFETCH(bool, onScreen);
    QFETCH(int, withinMs);
    ProbeFrame frame(&m_chooser, &m_sink);
    // With this attribute Qt treats the widget as shown but puts no window on the screen, so no
    // expose event comes. It must be set before show().
    frame.setAttribute(Qt::WA_DontShowOnScreen, !onScreen);
    // Icons have no comparison of their own, so both are drawn at 32 pixels and compared as
    // images. A null image here would match a window that has no icon at all.
    const QImage emblem = frame.emblem().pixmap(32).toImage();
    QVERIFY(!emblem.isNull());
    frame.show();
    if (onScreen)
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    else
        QVERIFY(!frame.windowHandle() || !frame.windowHandle()->isExposed());
    QTRY_COMPARE_WITH_TIMEOUT(frame.windowIcon().pixmap(32).toImage(), emblem, withinMs);
}

// Where the free space is odd, the exact place lies on a half pixel and the table says which way
// it goes. For the bare window (1280 - 275) / 2 is 502.5 and becomes 502, while for the dialog 100
// + (321 - 310) / 2 is 105.5 and becomes 106.
void EditorFrameTest::centringPutsTheFrameOnTheAreasCentre_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("placed");
    // Before a window manager frames the window, its frame is the bare window.
    QTest::newRow("bare window") << QRect(0, 0, 275, 122) << QRect(0, 0, 1280, 1024)
                                 << QPoint(502, 451);
    // A title bar of 20 and borders of 1 move the window 10 lower than the bare one.
    QTest::newRow("framed window")
        << QRect(502, 451, 277, 143) << QRect(0, 0, 1280, 1024) << QPoint(501, 440);
    // The area here is the owner's rectangle and not the screen. The dialog is 21 pixels taller
    // than its owner, so it begins 10 above it, at 40.
    QTest::newRow("dialog on an owner away from the screen's centre")
        << QRect(0, 0, 310, 248) << QRect(100, 50, 321, 227) << QPoint(106, 40);
    // The area's own corner has to be added: 30 + (570 - 60) / 2 gives 285. The frame's present
    // place, (7, 9), must not matter.
    QTest::newRow("area with a panel above it")
        << QRect(7, 9, 100, 60) << QRect(0, 30, 800, 570) << QPoint(350, 285);
    // A frame too large is not pushed back to the area's corner but hangs over equally on both
    // sides: (200 - 300) / 2 is -50.
    QTest::newRow("frame larger than the area")
        << QRect(0, 0, 300, 200) << QRect(0, 0, 200, 100) << QPoint(-50, -50);
}

void EditorFrameTest::centringPutsTheFrameOnTheAreasCentre()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, placed);
    QCOMPARE(WindowPlacement::centredOn(frame, area), placed);
    // A second check that does not lean on the table: centres are taken in floating point, because
    // QRect's own center() rounds to whole pixels and would hide an error of half a pixel.
    const QPointF centre = QRectF(QRect(placed, frame.size())).center();
    QVERIFY(qAbs(centre.x() - QRectF(area).center().x()) <= 0.5);
    QVERIFY(qAbs(centre.y() - QRectF(area).center().y()) <= 0.5);
}

void EditorFrameTest::mainWindowIsCentredOnTheScreen()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect area = frame.screen()->availableGeometry();
    // The window manager must have framed the window by now. On the bare window the centring would
    // pass without showing that title bar and borders are counted in.
    QVERIFY(frame.frameGeometry() != frame.geometry());
    const QPointF offCentre = QRectF(frame.frameGeometry()).center() - QRectF(area).center();
    // Both values go into the failure text, since a plain "false" would not tell in which
    // direction the frame is off.
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
}

void EditorFrameTest::aboutBoxIsCentredOnItsOwner()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // At this place the frame's centre and the screen's differ, so the box can pass just by
    // following its owner. The comparison retries because the window manager may move the frame
    // later than the call.
    frame.move(200, 250);
    QTRY_COMPARE(frame.pos(), QPoint(200, 250));

    // Shown, not run: the box is modal, but nothing here waits for it to close.
    AboutBox about(Qt::darkCyan, 9, &frame);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPointF offCentre =
        QRectF(about.frameGeometry()).center() - QRectF(frame.frameGeometry()).center();
    // The frames with title bar and borders are compared, not the client areas. Half a pixel is
    // allowed for widths or heights that differ by an odd number.
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    about.close();
}

// Places are in twips and relative to the client area, so the title's (120, 120, 3540, 555)
// becomes 236 by 37 pixels at (8, 8). The picture's 0 points also choose the branch that checks
// its accessible name instead of a font.
void EditorFrameTest::aboutBoxMatchesItsTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<qreal>("points"); // 0 where the control shows no text
    QTest::newRow("title") << u"lblAbout(0)"_s << QRect(120, 120, 3540, 555) << qreal(26.25);
    QTest::newRow("picture") << u"imgAbout"_s << QRect(4080, 120, 480, 480) << qreal(0);
    QTest::newRow("credits") << u"txtAbout"_s << QRect(120, 960, 4455, 3135) << qreal(9.75);
}

// The title keeps the table's place with whatever display face is in use, and its text fits
// there: each release's face has its own widths and heights.
void EditorFrameTest::aboutBoxMatchesItsTable()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    QFETCH(qreal, points);

    // No owner and no show(): what is checked here has to hold as soon as the box is constructed.
    AboutBox about(Qt::darkCyan, 9);
    QCOMPARE(about.size(), QSize(twips(4620), twips(3405)));
    QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(about.autoFillBackground());
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *control = about.findChild<QWidget *>(name);
    QVERIFY(control);
    // The controls stand on a client area that fills the box at its own size.
    QCOMPARE(control->parentWidget()->parentWidget(), &about);
    QCOMPARE(control->parentWidget()->geometry(), about.rect());
    const QRect expected = twipsRect(twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(),
                                     twipsGeometry.height());
    // The title and the other controls share the geometry check, but the title also has to prove
    // that its text fits, because a QLabel with a fixed place cuts what is too long without a
    // word.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), u"Corvanta Editor"_s);
        QCOMPARE(label->geometry(), expected);
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= expected.width(),
                 qPrintable(QString::number(metrics.horizontalAdvance(label->text()))));
        // The height of the ink counts here and not that of the line, as the space a font keeps
        // above and below its letters may be cut without harm.
        QVERIFY2(metrics.tightBoundingRect(label->text()).height() <= expected.height(),
                 qPrintable(QString::number(metrics.tightBoundingRect(label->text()).height())));
    } else {
        QCOMPARE(control->geometry(), expected);
    }
    if (points == 0) {
        // Screen readers name the picture by what it shows.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), u"Corvanta Editor emblem"_s);
    } else {
        QCOMPARE(control->font().pointSizeF(), points);
        QVERIFY(control->font().bold());
        const QPalette &palette = control->palette();
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::Window), QColor(Qt::black));
    }
    if (auto *credits = qobject_cast<QPlainTextEdit *>(control)) {
        QVERIFY(credits->isReadOnly());
        QCOMPARE(credits->frameShape(), QFrame::NoFrame);
        // The credits are a text edit, which paints with Text on Base and not with the WindowText
        // and Window checked above, so both pairs must be white on black.
        QCOMPARE(credits->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(credits->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(credits->toPlainText(), AboutBox::creditsText(9));
        // Guards against credits that came out empty or short on both sides of the comparison
        // above; eight breaks are nine lines.
        QVERIFY(credits->toPlainText().count(u'\n') >= 8);
    }
}

// The widths are measured with the fonts in use and not written down, because they differ from one
// system to the next. The third row is one pixel narrower than the second, which puts the border
// between keeping and condensing exactly at the text's own width.
void EditorFrameTest::aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("condensed");
    const QString title = u"Corvanta Editor"_s;
    const QFont display = Fonts::display(26.25);
    const int displayWidth = QFontMetrics(display).horizontalAdvance(title);
    // Liberation Sans, which every release's fonts group brings, is wider than the narrow
    // display face at the same size.
    const QFont wide = Fonts::arial(26.25, true);
    const int wideWidth = QFontMetrics(wide).horizontalAdvance(title);
    QTest::newRow("display face in its place") << display << twips(3540) << false;
    QTest::newRow("a face that just fits") << wide << wideWidth << false;
    QTest::newRow("a face a pixel too wide") << wide << wideWidth - 1 << true;
    QTest::newRow("a face far too wide") << wide << displayWidth * 2 / 3 << true;
}

void EditorFrameTest::aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit()
{
    QFETCH(QFont, font);
    QFETCH(int, width);
    QFETCH(bool, condensed);
    const QString title = u"Corvanta Editor"_s;

    const QFont fitted = AboutBox::fittedFont(font, title, width);
    // Family, size and weight have to come back as they went in, which leaves the stretch as the
    // one means of making the text narrower.
    QCOMPARE(fitted.family(), font.family());
    QCOMPARE(fitted.pointSizeF(), font.pointSizeF());
    QCOMPARE(fitted.bold(), font.bold());
    const int fittedWidth = QFontMetrics(fitted).horizontalAdvance(title);
    QVERIFY2(fittedWidth <= width, qPrintable(QString::number(fittedWidth)));
    if (!condensed) {
        // A text that fits must get its font back with the stretch it had, whatever that was, and
        // not a stretch of 100 set anew.
        QCOMPARE(fitted.stretch(), font.stretch());
        return;
    }
    // 100 is Qt's normal width and 0 stands for no stretch set, so neither may come out for a text
    // that had to be narrowed.
    QVERIFY(fitted.stretch() > 0 && fitted.stretch() < 100);
    // The widest stretch that fits, not merely one that does.
    QFont wider = fitted;
    // One step wider must already be too wide. If 80 were returned, the text at 81 would have to
    // exceed the place.
    wider.setStretch(fitted.stretch() + 1);
    QVERIFY(QFontMetrics(wider).horizontalAdvance(title) > width);
}

void EditorFrameTest::cancelledLoadChangesNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    // The second answer is empty, which is how the chooser tells of a cancelled dialog. The dialog
    // is used twice but the file is loaded once, and the frame keeps its file and says nothing.
    m_chooser.answers = {path(u"one.zst"_s), std::nullopt};
    frame.loadCommand();
    frame.loadCommand();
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
    // An override cursor holds for the whole application until it is restored, so one left behind
    // by the load would stay over everything that follows.
    QVERIFY(!QGuiApplication::overrideCursor());
    // Setting the held bytes directly stands in for an edit: they now differ from the loaded ones.
    frame.held = "ABCD";
    frame.findChild<QAction *>(u"mnuFileSave"_s)->trigger();
    // The save replaces the four bytes after the signature and leaves "rest" as it was. The dialog
    // count below shows that Save went to the loaded file without asking for a name.
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("ABCDrest"));
    QCOMPARE(m_chooser.uses, 1);
}

void EditorFrameTest::secondLoadMovesLaterSaves()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s), path(u"two.zs1"_s)};
    frame.loadCommand();
    frame.loadCommand();
    // The second dialog was offered the path chosen in the first, which lets a real dialog open in
    // the same folder.
    QCOMPARE(m_chooser.lastOffered, path(u"one.zst"_s));
    frame.held = "XXXX";
    frame.saveCommand();
    // The first file must be untouched: a save target that stayed behind would write the second
    // state's edits into it.
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
    QCOMPARE(readFile(path(u"two.zs1"_s)), asState("XXXXrest"));
}

void EditorFrameTest::failedLoadIsReportedAndKeepsTheSaveTarget()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    // The second path names a file that was never made. The frame must stay with the first in all
    // respects: its values, its save target and the count of finished loads.
    m_chooser.answers = {path(u"one.zst"_s), path(u"missing.zst"_s)};
    frame.loadCommand();
    frame.loadCommand();

    QCOMPARE(m_sink.texts.size(), 1);
    QVERIFY(m_sink.texts.first().contains(QDir::toNativeSeparators(path(u"missing.zst"_s))));
    // The system's own words for it, whichever system runs.
    QList<QByteArray> none;
    // Asking for no spans at all still has to open the file, so this gives the reason for the very
    // same path without a list of expected words for each system.
    const QString words = StateFile::readSpans(path(u"missing.zst"_s), {}, &none).reason();
    // Every text contains the empty string, so without this the check after it could not fail.
    QVERIFY(!words.isEmpty());
    QVERIFY2(m_sink.texts.first().contains(words), qPrintable(m_sink.texts.first()));
    QVERIFY(!QGuiApplication::overrideCursor());
    // Opening for the load must not create the file that was missing.
    QVERIFY(!QFileInfo::exists(path(u"missing.zst"_s)));
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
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
    // Save does reach saveState(), with an empty path. That the player sees nothing therefore
    // depends on how the outcome for an empty path is treated, and not on Save stopping earlier.
    QCOMPARE(frame.saved, QStringList{QString()});
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
    QVERIFY(m_sink.texts.isEmpty());
}

void EditorFrameTest::failedSaveIsReported()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // The file goes between load and save, as when another program deletes it. The save must fail
    // and tell so; writing a file of four bytes there would leave something that is not a state.
    QVERIFY(QFile::remove(path(u"one.zst"_s)));
    frame.saveCommand();
    QCOMPARE(m_sink.titles, QStringList{u"Save failed"_s});
    QVERIFY(m_sink.texts.first().contains(QDir::toNativeSeparators(path(u"one.zst"_s))));
    QVERIFY(!QFileInfo::exists(path(u"one.zst"_s)));
    // The failing path has to give the cursor back too, just as the successful one does.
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
    // The box runs an event loop of its own inside trigger(), which does not return until it
    // closes. This timer, set beforehand, fires in that loop, notes the box's properties and
    // closes it; set afterwards, it would never get its turn.
    QTimer::singleShot(0, &frame, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // If no box is up the variables keep their empty values, and the comparisons below report
        // the failure.
        if (!modal)
            return;
        name = modal->objectName();
        title = modal->windowTitle();
        owner = modal->parentWidget();
        size = modal->size();
        // Application modal, and not just modal to its owner: while the box is up no other window
        // of the program takes input.
        modalToTheApplication = modal->isModal() && modal->windowModality() == Qt::ApplicationModal;
        modal->close();
    });
    frame.findChild<QAction *>(u"mnuFileAbout"_s)->trigger();
    QCOMPARE(name, u"frmAbout"_s);
    QCOMPARE(title, u"About Corvanta Editor"_s);
    QCOMPARE(owner, &frame);
    // Pixels this time, from 4620 / 15 and 3405 / 15.
    QCOMPARE(size, QSize(308, 227));
    QVERIFY(modalToTheApplication);
}

void EditorFrameTest::exitClosesWithoutAsking()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.held = "edit";
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.findChild<QAction *>(u"mnuFileExit"_s)->trigger();
    QVERIFY(!frame.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_sink.texts.isEmpty());
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
}

void EditorFrameTest::openDialogOffersStatesWhateverTheirCase()
{
    // One name in capitals, one with another slot's digit and one that the filter must leave out
    // join the two states from init(). Their contents are a single letter, as the dialog goes by
    // names alone.
    for (const QString &name : {u"GAME.ZST"_s, u"notes.txt"_s, u"save.zs9"_s})
        writeFile(path(name), "x");
    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, path(u"one.zst"_s));
    QCOMPARE(dialog.nameFilters(), QStringList{u"Zsnes States (*.zs*)"_s});
    dialog.show();
    // This is the name of a view inside Qt's own file dialog, so the lookup also fails if a dialog
    // without Qt's widgets were used.
    auto *view = dialog.findChild<QAbstractItemView *>(u"listView"_s);
    QVERIFY(view);

    QStringList offered;
    // Qt reads the folder in the background and fills the model bit by bit, so the names are
    // gathered afresh at each try, root index included, until enough are there or five seconds
    // have passed.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            offered.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                offered.append(view->model()->index(row, 0, root).data().toString());
            // Sorting makes the result independent of the view's order; capitals sort before small
            // letters, which puts GAME.ZST first.
            offered.sort();
            // At least four and not exactly four: if notes.txt were offered as well, the wait
            // would still end and the comparison below would show the whole list.
            return offered.size() >= 4;
        }(),
        5000);
    QCOMPARE(offered, (QStringList{u"GAME.ZST"_s, u"one.zst"_s, u"save.zs9"_s, u"two.zs1"_s}));
    dialog.close();
}

// The last column tells which form of Controls::label() is used, the one that is given a font or
// the one that leaves the label with its parent's.
void EditorFrameTest::labelsTakeTheSizeOfTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("ownFont");
    QTest::newRow("window font") << u"First Name:"_s << QFont() << false;
    QTest::newRow("bold") << u"Gold:"_s << Fonts::arial(8.25, true) << true;
    QTest::newRow("heading") << u"Other"_s << Fonts::arial(12, true) << true;
    QTest::newRow("fixed pitch") << u"www.example.org"_s << Fonts::terminal() << true;
    // A line break makes the label two lines tall and as wide as the longer line.
    QTest::newRow("two lines") << u"Port\nName:"_s << Fonts::arial(8.25, true) << true;
    // A QLabel without a buddy draws the ampersand as it is. Measured as a shortcut mark it would
    // take no room, and the label would come out too narrow.
    QTest::newRow("ampersand") << u"Ship & Sword"_s << QFont() << false;
    // No text at all still has to give the size that Qt gives an empty label.
    QTest::newRow("empty") << QString() << QFont() << false;
}

// The shared labels size themselves without QLabel's size hint; they must still come out as
// big as adjustSize() would make them, or their text would be cut or the layout shift.
void EditorFrameTest::labelsTakeTheSizeOfTheirText()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(bool, ownFont);
    QWidget parent;
    const QLabel *built = ownFont ? Controls::label(&parent, u"built"_s, text, QPoint(3, 4), font)
                                  : Controls::label(&parent, u"built"_s, text, QPoint(3, 4));
    // The reference has the same parent as the label under test, so both inherit the same font
    // where none is set.
    auto *reference = new QLabel(text, &parent);
    if (ownFont)
        reference->setFont(font);
    reference->adjustSize();
    QCOMPARE(built->size(), reference->size());
    QCOMPARE(built->pos(), QPoint(3, 4));
}

void EditorFrameTest::frameSaysASaveThatCannotBeReadBackWasSaved()
{
    ScriptedChooser chooser;
    CollectingSink sink;
    RereadFailingFrame frame(&chooser, &sink);
    chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.saveCommand();
    QCOMPARE(sink.titles, QStringList{u"Read back failed"_s});
    // value() gives an empty text if no message came, so the checks below fail in the ordinary way
    // instead of reaching past the list's end.
    const QString text = sink.texts.value(0);
    QVERIFY2(text.startsWith(
                 u"Saved \u201c%1\u201d"_s.arg(QDir::toNativeSeparators(path(u"one.zst"_s)))),
             qPrintable(text));
    QVERIFY2(text.contains(u"Input/output error"_s), qPrintable(text));
    // A player told that the save failed might save again or give the state up for lost, though
    // the new bytes are already in it.
    QVERIFY2(!text.contains(u"Could not save"_s), qPrintable(text));
}

// The signature is followed by the probe's four bytes and then by "rest", which belongs to others.
// Capitals in "REST" mark a change outside the probe's bytes, and "9999" a change inside them;
// only the latter may lead to a question.
void EditorFrameTest::saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk_data()
{
    QTest::addColumn<QByteArray>("meanwhile"); // the file as another program left it
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("nothing changed")
        << asState("1111rest") << QList<bool>() << false << asState("ABCDrest");
    QTest::newRow("only another program's bytes changed")
        << asState("1111REST") << QList<bool>() << false << asState("ABCDREST");
    QTest::newRow("own bytes changed: Cancel writes nothing")
        << asState("9999rest") << QList<bool>{false} << true << asState("9999rest");
    QTest::newRow("own bytes changed: Save anyway writes the values shown")
        << asState("9999rest") << QList<bool>{true} << true << asState("ABCDrest");
    // Both parts changed: the probe's 9999 give way to ABCD, but REST stays, so even a save that
    // goes on regardless writes just its own four bytes into the file as it now is.
    QTest::newRow("own and other bytes changed: Save anyway keeps the others")
        << asState("9999REST") << QList<bool>{true} << true << asState("ABCDREST");
}

void EditorFrameTest::saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asks);
    QFETCH(QByteArray, saved);

    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.held = "ABCD";
    // Written after the load and before the save, so the frame's memory of the file is out of date
    // at the moment that matters.
    writeFile(path(u"one.zst"_s), meanwhile);
    m_sink.answers = answers;
    frame.saveCommand();

    QCOMPARE(readFile(path(u"one.zst"_s)), saved);
    QVERIFY2(m_sink.texts.isEmpty(), qPrintable(m_sink.texts.join(u'\n')));
    QVERIFY(!QGuiApplication::overrideCursor());
    const bool savedAnyway = asks && answers.value(0);
    // Going on anyway is a second call of saveState(), this time without the check. With Cancel,
    // or when there is nothing to ask, the first call is the last.
    QCOMPARE(frame.checks, savedAnyway ? (QList<SaveCheck>{SaveCheck::AgainstLoad, SaveCheck::None})
                                       : QList<SaveCheck>{SaveCheck::AgainstLoad});
    if (!asks) {
        // A row without a question ends here, as the remaining checks are about the question's
        // words and what follows from its answer.
        QVERIFY(m_sink.questions.isEmpty());
        return;
    }
    const QString shown = QDir::toNativeSeparators(path(u"one.zst"_s));
    QCOMPARE(m_sink.questionTitles, QStringList{u"State changed on disk"_s});
    QCOMPARE(m_sink.goOnAnswers, QStringList{u"Save anyway"_s});
    QCOMPARE(m_sink.questions.constFirst(),
             u"The probe's bytes in \u201c%1\u201d have changed on disk since it was loaded "
             "(perhaps the emulator saved it). Saving now writes the values shown over the newer "
             "ones."_s.arg(shown));

    // What a later save compares with is what this one left: no question without a change.
    m_sink.questions.clear();
    frame.held = "EFGH";
    frame.saveCommand();
    // After "Save anyway" the probe remembers ABCD, which is what the disk holds, so EFGH goes in
    // unasked. After Cancel it still remembers 1111 while the disk holds 9999, so the same
    // question comes again.
    QVERIFY(m_sink.questions.isEmpty() == savedAnyway);
}

// The saves write SAV1, SAV2 and so on, so the last column shows which of them got through. The
// answers are used up one for each question, and the number of questions tells whether the frame
// remembers an earlier yes.
void EditorFrameTest::fileThatIsNotAStateIsToldAndAskedAboutOnce_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("saved");

    // A Zstandard archive's first bytes, where a state has its signature.
    const QByteArray archive = QByteArray("\x28\xb5\x2f\xfd", 4) + QByteArray(17, 'z');
    QTest::newRow("a state: no word and no question")
        << asState("1111rest") << QList<bool>() << 2 << 0 << asState("SAV2rest");
    // Four bytes and seventeen make 21, the length of a signature. The probe's "1111" thus lies
    // where it does in a real state, and the beginning alone is wrong.
    QTest::newRow("Cancel writes nothing")
        << archive + "1111rest" << QList<bool>{false} << 1 << 1 << archive + "1111rest";
    QTest::newRow("Save anyway, then later saves ask no more")
        << archive + "1111rest" << QList<bool>{true} << 2 << 1 << archive + "SAV2rest";
    // A no is not remembered, so the second save asks again; the yes then given lets SAV2 through,
    // while SAV1 never reached the file.
    QTest::newRow("Cancel, then the next save asks again")
        << archive + "1111rest" << QList<bool>{false, true} << 2 << 2 << archive + "SAV2rest";
    // Twenty bytes of the signature are right and the last is an exclamation mark, so this row
    // fails if the comparison stops short of the end.
    QTest::newRow("the signature cut short")
        << StateFile::Signature.first(20).toByteArray() + "!1111rest" << QList<bool>{false} << 1
        << 1 << StateFile::Signature.first(20).toByteArray() + "!1111rest";
}

void EditorFrameTest::fileThatIsNotAStateIsToldAndAskedAboutOnce()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<bool>, answers);
    QFETCH(int, saves);
    QFETCH(int, questions);
    QFETCH(QByteArray, saved);

    writeFile(path(u"game.zst"_s), contents);
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"game.zst"_s)};
    frame.loadCommand();
    // A wrong beginning does not stop the load: the values are read and shown, and the frame adds
    // its warning.
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.held, QByteArray("1111"));
    const QString quoted = u"\u201c%1\u201d"_s.arg(QDir::toNativeSeparators(path(u"game.zst"_s)));
    if (questions == 0) {
        QVERIFY(m_sink.titles.isEmpty());
    } else {
        QCOMPARE(m_sink.titles, QStringList{u"Not a save state"_s});
        QCOMPARE(m_sink.texts.constFirst().count(quoted), 1);
        QVERIFY2(m_sink.texts.constFirst().contains(u"does not begin as every save state does"_s),
                 qPrintable(m_sink.texts.constFirst()));
    }

    // The answers are set after the load, so that a question asked during the load would find none
    // and show up in the count below.
    m_sink.answers = answers;
    for (int i = 1; i <= saves; ++i) {
        // "SAV" and one digit are exactly the four bytes that the probe writes.
        frame.held = "SAV" + QByteArray::number(i);
        frame.saveCommand();
    }
    QCOMPARE(readFile(path(u"game.zst"_s)), saved);
    QCOMPARE(m_sink.questions.size(), questions);
    for (qsizetype i = 0; i < m_sink.questions.size(); ++i) {
        QCOMPARE(m_sink.questionTitles.at(i), u"Not a save state"_s);
        QCOMPARE(m_sink.goOnAnswers.at(i), u"Save anyway"_s);
        QCOMPARE(m_sink.questions.at(i).count(quoted), 1);
    }
    // The warning belongs to the load and comes once, however many saves and questions follow.
    QCOMPARE(m_sink.titles.size(), questions == 0 ? 0 : 1);
}

// Root writes through mode bits, so the player who meets them is nobody, in a child.
void EditorFrameTest::writeProtectedStateIsToldAtLoadAndRefusedAtSave()
{
#ifdef _WIN32
    QSKIP("POSIX users and mode bits; Windows' read-only attribute is tst_windowssave's.");
#else
    const QString file = path(u"locked.zst"_s);
    writeFile(file, asState("1111rest"));
    // Other users may list and enter the folder but not write to it. Its owner still can, so when
    // the tests do not run as root it is the file's own mode that must stop the save, which may
    // not get round it by putting a new file in its place.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther));

    // Dropping root's rights cannot be taken back, so it happens in a child process. A failed
    // comparison there would not reach this test, hence the exit codes: 0 is success and each
    // other number names the step that went wrong.
    const int code = exitCodeInChild([&] {
        // The order matters: once the user id has changed, the process may no longer change its
        // groups. A failure gives 10, so that a test which kept root's rights cannot pass for the
        // wrong reason.
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0))
            return 10;
        ScriptedChooser chooser;
        CollectingSink sink;
        ProbeFrame frame(&chooser, &sink);
        chooser.answers = {file};
        frame.loadCommand();
        // Being protected against writing does not keep the state from being read, so the load has
        // to finish with its values.
        if (frame.afterLoads != 1 || frame.held != "1111")
            return 11;
        const QString quoted = u"\u201c%1\u201d"_s.arg(QDir::toNativeSeparators(file));
        // The warning comes at the load already, before the player has put work into edits that
        // cannot be saved here.
        if (sink.titles != QStringList{u"Write-protected state"_s})
            return 12;
        const QString note = sink.texts.constFirst();
        if (!note.startsWith(quoted + u" is write-protected, so Save cannot change it."_s) ||
            !note.contains(u"make it writable, or copy it to a folder of your own"_s) ||
            !note.endsWith(u"\n\nPermission denied."_s) || note.count(quoted) != 1)
            return 13;
        frame.held = "ABCD";
        frame.saveCommand();
        // The save adds exactly one message to the one from the load.
        if (sink.titles != QStringList{u"Write-protected state"_s, u"Save failed"_s})
            return 14;
        const QString refusal = sink.texts.at(1);
        // The refusal says what to do about it but must not speak of saving again, which would
        // fail the same way.
        if (!refusal.startsWith(
                u"Nothing was saved, because %1 is write-protected."_s.arg(quoted)) ||
            !refusal.contains(u"make it writable, or copy it to a folder of your own"_s) ||
            !refusal.endsWith(u"\n\nPermission denied."_s) || refusal.contains(u"again"_s))
            return 15;
        // A write-protected state is refused outright, with no question whether to go on.
        return sink.questions.isEmpty() ? 0 : 16;
    });
    QCOMPARE(code, 0);
    QCOMPARE(readFile(file), asState("1111rest"));
    // The listing includes hidden files, so a working file that the refused save left in the
    // folder would show up as a fourth name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{u"locked.zst"_s, u"one.zst"_s, u"two.zs1"_s}));
#endif
}

// One row for each outcome that the frame has words for. An empty reason stands for a failure
// found by the program itself, with no system text to add, and an empty whatToDo leaves that
// sentence out. The same problem may appear under load and under save, with other words for each.
void EditorFrameTest::messagesSayWhatHappenedThenWhatToDoThenWhy_data()
{
    QTest::addColumn<QString>("step"); // load, note, save, damaged, unconfirmed or unread
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("happened"); // with %1 for the quoted path
    QTest::addColumn<QString>("whatToDo"); // empty where the player can do nothing
    QTest::addColumn<bool>("againHelps");

    // The row belongs to Qt Test's table and outlives this call, so the pointer stays good while
    // the cells are streamed into it.
    const auto row = [](const char *name) {
        return &QTest::newRow(name);
    };
    *row("load: missing") << u"load"_s << Problem::Missing << u"No such file or directory"_s
                          << u"Load failed"_s
                          << u"Could not load %1, because there is no file of that name."_s
                          << QString() << false;
    *row("load: folder") << u"load"_s << Problem::Folder << u"Is a directory"_s << u"Load failed"_s
                         << u"Could not load %1, because it is a folder."_s
                         << u"Choose a state inside it with Load."_s << false;
    *row("load: not a file") << u"load"_s << Problem::NotAFile << QString() << u"Load failed"_s
                             << u"Could not load %1, because it is not an ordinary file."_s
                             << QString() << false;
    *row("load: in use") << u"load"_s << Problem::InUse << u"Resource temporarily unavailable"_s
                         << u"Load failed"_s
                         << u"Could not load %1, because another program is using it."_s
                         << u"Load it again once that program has let it go."_s << true;
    *row("load: unreadable") << u"load"_s << Problem::Unreadable << u"Input/output error"_s
                             << u"Load failed"_s
                             << u"Could not load %1, because it could not be read."_s << QString()
                             << false;
    *row("load: other") << u"load"_s << Problem::Other << u"Operation not supported"_s
                        << u"Load failed"_s << u"Could not load %1."_s << QString() << false;
    *row("load note: write-protected")
        << u"note"_s << Problem::None << u"Read-only file system"_s << u"Write-protected state"_s
        << u"%1 is write-protected, so Save cannot change it."_s
        << u"To save your changes, make it writable, or copy it to a folder of your own and load "
           "the copy."_s
        << false;
    *row("save: write-protected")
        << u"save"_s << Problem::WriteProtected << u"Operation not permitted"_s << u"Save failed"_s
        << u"Nothing was saved, because %1 is write-protected."_s
        << u"To save anyway, make it writable, or copy it to a folder of your own and load the "
           "copy."_s
        << false;
    *row("save: missing") << u"save"_s << Problem::Missing << u"No such file or directory"_s
                          << u"Save failed"_s
                          << u"Nothing was saved, because %1 no longer exists."_s << QString()
                          << false;
    *row("save: folder") << u"save"_s << Problem::Folder << QString() << u"Save failed"_s
                         << u"Nothing was saved, because %1 is now a folder."_s << QString()
                         << false;
    *row("save: not a file") << u"save"_s << Problem::NotAFile << QString() << u"Save failed"_s
                             << u"Nothing was saved, because %1 is no longer an ordinary file."_s
                             << QString() << false;
    *row("save: in use") << u"save"_s << Problem::InUse << u"Resource temporarily unavailable"_s
                         << u"Save failed"_s
                         << u"Nothing was saved, because another program is using %1."_s
                         << u"Your changes are still here: save again once that program has let "
                            "it go."_s
                         << true;
    *row("save: no room") << u"save"_s << Problem::NoRoom << u"No space left on device"_s
                          << u"Save failed"_s
                          << u"Nothing was saved, because the disk that holds %1 is full."_s
                          << u"Your changes are still here: make room on the disk, then save "
                             "again."_s
                          << true;
    *row("save: kept changing") << u"save"_s << Problem::Changed << QString() << u"Save failed"_s
                                << u"Nothing was saved, because another program kept changing %1 "
                                   "meanwhile."_s
                                << u"Your changes are still here: save again once that program "
                                   "has finished with it."_s
                                << true;
    *row("save: other") << u"save"_s << Problem::Other << u"Input/output error"_s
                        << u"Save failed"_s << u"Nothing was saved to %1."_s
                        << u"Your changes are still here, so you can save again."_s << true;
    *row("save: may be damaged")
        << u"damaged"_s << Problem::Other << u"Input/output error"_s << u"Save failed"_s
        << u"Saving %1 failed partway, and the state may be damaged."_s
        << u"Your changes are still here: save again, or put back a copy of the state."_s << true;
    *row("saved, unconfirmed")
        << u"unconfirmed"_s << Problem::Other << u"Input/output error"_s << u"Save not confirmed"_s
        << u"Saved %1, but the system could not confirm that the new contents reached the disk."_s
        << QString() << false;
    *row("saved, not read back")
        << u"unread"_s << Problem::Unreadable << u"Input/output error"_s << u"Read back failed"_s
        << u"Saved %1, but reading it back failed, so the window may not show what the state now "
           "holds."_s
        << u"Load it again to see its values."_s << true;
}

// The message names the path once, says what happened in its first sentence, then what the
// player can do, and gives the system's words last; it never speaks of how the save works.
void EditorFrameTest::messagesSayWhatHappenedThenWhatToDoThenWhy()
{
    QFETCH(QString, step);
    QFETCH(Problem, problem);
    QFETCH(QString, reason);
    QFETCH(QString, title);
    QFETCH(QString, happened);
    QFETCH(QString, whatToDo);
    QFETCH(bool, againHelps);

    // No disk fault is needed: the step's name decides which outcome the frame will give, and
    // whether it comes from the load or from the save.
    OutcomeFrame frame(&m_chooser, &m_sink);
    if (step == u"load"_s)
        frame.loadGives = FileOutcome::failed(problem, reason);
    else if (step == u"note"_s)
        frame.loadGives = FileOutcome::done().withWriteProtectedNote(reason);
    else if (step == u"save"_s)
        frame.saveGives = FileOutcome::failed(problem, reason);
    else if (step == u"damaged"_s)
        frame.saveGives = FileOutcome::damaged(problem, reason);
    else if (step == u"unconfirmed"_s)
        frame.saveGives = FileOutcome::savedUnconfirmed(reason);
    else
        frame.saveGives = FileOutcome::savedThenReread(FileOutcome::failed(problem, reason));
    const QString file = path(u"one.zst"_s);
    // Opening by path takes the same way as Load but without the dialog. It succeeds in all steps
    // but a failed load; a load with a write-protection note counts as done.
    QVERIFY(frame.openState(file) == (step != u"load"_s));
    if (step != u"load"_s && step != u"note"_s) {
        // The load before a save must be silent, or the single title expected below could be the
        // load's and not the save's.
        QVERIFY(m_sink.texts.isEmpty());
        frame.saveCommand();
    }

    QCOMPARE(m_sink.titles, QStringList{title});
    const QString text = m_sink.texts.constFirst();
    const QString quoted = u"\u201c%1\u201d"_s.arg(QDir::toNativeSeparators(file));
    // The text is put together in the order the message must keep. For a folder it reads: Could
    // not load “path”, because it is a folder. Choose a state inside it with Load. Then come an
    // empty line and "Is a directory." with a full stop added to the system's words.
    QString expected = happened.arg(quoted);
    if (!whatToDo.isEmpty())
        expected += u' ' + whatToDo;
    if (!reason.isEmpty())
        expected += u"\n\n"_s + reason + u'.';
    QCOMPARE(text, expected);
    // The whole text is compared already; this also catches a table row that would itself ask for
    // the path twice.
    QCOMPARE(text.count(QDir::toNativeSeparators(file)), 1);
    for (const QString &word : {u"temporary"_s, u"mode"_s, u"attribute"_s, u"owner"_s})
        QVERIFY2(!text.contains(word, Qt::CaseInsensitive), qPrintable(text));
    // Where trying again cannot help, the message must not suggest it. In the other rows the
    // comparison above has checked the wording.
    if (!againHelps)
        QVERIFY2(!text.contains(u"again"_s), qPrintable(text));
    QVERIFY(m_sink.questions.isEmpty());
}

// Return and Enter are separate keys in Qt, the second being the one on the number pad, and a
// player used to either may press it without reading. Both must therefore cancel, as Escape does.
void EditorFrameTest::questionBoxCancelsUnlessSaveAnywayIsChosen_data()
{
    QTest::addColumn<int>("key"); // 0: click Save anyway
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Save anyway clicked") << 0 << true;
}

// Shown, not run, so that nothing waits for a person.
void EditorFrameTest::questionBoxCancelsUnlessSaveAnywayIsChosen()
{
    QFETCH(int, key);
    QFETCH(bool, goesOn);
    QMessageBox box;
    // The function sets up the box and returns the button that goes on, so the caller can
    // recognise it later among those clicked.
    QAbstractButton *goOn = BoxMessageSink::prepareQuestion(
        box, u"State changed on disk"_s, u"Saving now writes…"_s, u"Save anyway"_s);
    QCOMPARE(box.buttons().size(), 2);
    QCOMPARE(goOn->text(), u"Save anyway"_s);
    QCOMPARE(box.buttonRole(goOn), QMessageBox::AcceptRole);
    QAbstractButton *cancel = box.button(QMessageBox::Cancel);
    QVERIFY(cancel);
    // The default button is the one that Return and Enter press. The cast is needed because
    // QCOMPARE wants both sides to be of one type and Qt gives this one as a QPushButton.
    QCOMPARE(static_cast<QAbstractButton *>(box.defaultButton()), cancel);
    // Set or found, the escape button also answers for the window's close button.
    QCOMPARE(box.escapeButton(), cancel);
    QCOMPARE(box.windowTitle(), u"State changed on disk"_s);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Keys go to the box as a whole, so that it is the default and escape buttons that decide and
    // not a button the test picked.
    if (key)
        QTest::keyClick(&box, Qt::Key(key));
    else
        QTest::mouseClick(goOn, Qt::LeftButton);
    QTRY_VERIFY(!box.isVisible());
    // A button pressed through a key counts as clicked too, so the same two checks serve for keys
    // and mouse. Testing for Cancel as well rules out a box that closed with no button chosen.
    QCOMPARE(box.clickedButton() == goOn, goesOn);
    QCOMPARE(box.clickedButton() == cancel, !goesOn);
}

// Supplies main() with a QApplication, which has to exist before any widget here is made. The
// class is declared in a .cpp file, so moc's code for it is included after this.
QTEST_MAIN(EditorFrameTest)
#include "tst_editorframe.moc"
