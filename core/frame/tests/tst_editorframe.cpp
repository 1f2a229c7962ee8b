#include "aboutbox.h"
#include "controls.h"
#include "editorframe.h"
#include "filechooser.h"
#include "fonts.h"
#include "probeframe.h"
#include "startup.h"
#include "testsupport.h"
#include "twips.h"
#include "windowplacement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A frame whose save wrote the file and then could not read it back.
class RereadFailingFrame : public EditorFrame
{
public:
    RereadFailingFrame(ScriptedChooser *chooser, CollectingSink *sink)
        : EditorFrame({u"Probe"_s, QSize(4125, 1560), Qt::darkCyan, 9, chooser, sink})
    {
    }

protected:
    FileOutcome loadState(const QString &) override { return FileOutcome::done(); }
    FileOutcome saveState(const QString &path) override
    {
        return FileOutcome::savedThenReread(
            FileOutcome::failed(u"Could not read \u201c%1\u201d: Input/output error."_s.arg(path)));
    }
};

} // namespace

class EditorFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void init();
    void menuHasItsCaptionsAndShortcuts_data();
    void menuHasItsCaptionsAndShortcuts();
    void fileMenuHoldsItsItemsInOrder();
    void windowHasAFixedClientArea();
    void windowTakesTheEmblemOnceShown_data();
    void windowTakesTheEmblemOnceShown();
    void centringPutsTheFrameOnTheAreasCentre_data();
    void centringPutsTheFrameOnTheAreasCentre();
    void mainWindowIsCentredOnTheScreen();
    void aboutBoxIsCentredOnItsOwner();
    void aboutBoxMatchesItsTable_data();
    void aboutBoxMatchesItsTable();
    void cancelledLoadChangesNothing();
    void loadThenSaveWritesTheChosenFile();
    void secondLoadMovesLaterSaves();
    void failedLoadIsReportedAndKeepsTheSaveTarget();
    void saveBeforeAnyLoadDoesNothing();
    void frameSaysASaveThatCannotBeReadBackWasSaved();
    void failedSaveIsReported();
    void aboutBoxIsModal();
    void exitClosesWithoutAsking();
    void openDialogOffersStatesWhateverTheirCase();
    void labelsTakeTheSizeOfTheirText_data();
    void labelsTakeTheSizeOfTheirText();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedChooser m_chooser;
    CollectingSink m_sink;
};

void EditorFrameTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_chooser = ScriptedChooser();
    m_sink = CollectingSink();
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
    QCOMPARE(names,
             (QStringList{u"mnuFileLoad"_s, u"mnuFileSave"_s, u"mnuFileSep2"_s, u"mnuFileExit"_s}));
    QCOMPARE(separators, (QList<bool>{false, false, true, false}));
    QCOMPARE(frame.menuBar()->actions(),
             (QList<QAction *>{file->menuAction(), frame.findChild<QAction *>(u"mnuFileAbout"_s)}));
}

void EditorFrameTest::windowHasAFixedClientArea()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.centralWidget()->size(), QSize(275, 104));
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(frame.windowTitle(), u"Probe"_s);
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
    QFETCH(bool, onScreen);
    QFETCH(int, withinMs);
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.setAttribute(Qt::WA_DontShowOnScreen, !onScreen);
    const QImage emblem = frame.emblem().pixmap(32).toImage();
    QVERIFY(!emblem.isNull());
    frame.show();
    if (onScreen)
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    else
        QVERIFY(!frame.windowHandle() || !frame.windowHandle()->isExposed());
    QTRY_COMPARE_WITH_TIMEOUT(frame.windowIcon().pixmap(32).toImage(), emblem, withinMs);
}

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
    QTest::newRow("dialog on an owner away from the screen's centre")
        << QRect(0, 0, 310, 248) << QRect(100, 50, 321, 227) << QPoint(106, 40);
    QTest::newRow("area with a panel above it")
        << QRect(7, 9, 100, 60) << QRect(0, 30, 800, 570) << QPoint(350, 285);
    QTest::newRow("frame larger than the area")
        << QRect(0, 0, 300, 200) << QRect(0, 0, 200, 100) << QPoint(-50, -50);
}

void EditorFrameTest::centringPutsTheFrameOnTheAreasCentre()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, placed);
    QCOMPARE(WindowPlacement::centredOn(frame, area), placed);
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
    QVERIFY(frame.frameGeometry() != frame.geometry());
    const QPointF offCentre = QRectF(frame.frameGeometry()).center() - QRectF(area).center();
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
}

void EditorFrameTest::aboutBoxIsCentredOnItsOwner()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.move(200, 250);
    QTRY_COMPARE(frame.pos(), QPoint(200, 250));

    // Shown, not run: the box is modal, but nothing here waits for it to close.
    AboutBox about(Qt::darkCyan, 9, &frame);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPointF offCentre =
        QRectF(about.frameGeometry()).center() - QRectF(frame.frameGeometry()).center();
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    about.close();
}

void EditorFrameTest::aboutBoxMatchesItsTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<qreal>("points"); // 0 where the control shows no text
    QTest::newRow("title") << u"lblAbout(0)"_s << QRect(120, 120, 3540, 555) << qreal(26.25);
    QTest::newRow("picture") << u"imgAbout"_s << QRect(4080, 120, 480, 480) << qreal(0);
    QTest::newRow("credits") << u"txtAbout"_s << QRect(120, 960, 4455, 3135) << qreal(9.75);
}

// The title is sized to its text, and so to the display face in use: only its place is
// exact, and its size comes near the table's.
void EditorFrameTest::aboutBoxMatchesItsTable()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    QFETCH(qreal, points);

    AboutBox about(Qt::darkCyan, 9);
    QCOMPARE(about.size(), QSize(twips(4620), twips(3405)));
    QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(about.autoFillBackground());
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *control = about.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &about);
    const QRect expected = twipsRect(twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(),
                                     twipsGeometry.height());
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), u"Corvanta Editor"_s);
        QCOMPARE(label->pos(), expected.topLeft());
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY2(qAbs(label->width() - expected.width()) <= expected.width() / 10,
                 qPrintable(QString::number(label->width())));
        QVERIFY2(qAbs(label->height() - expected.height()) <= expected.height() / 10,
                 qPrintable(QString::number(label->height())));
    } else {
        QCOMPARE(control->geometry(), expected);
    }
    if (points > 0) {
        QCOMPARE(control->font().pointSizeF(), points);
        QVERIFY(control->font().bold());
        const QPalette &palette = control->palette();
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::Window), QColor(Qt::black));
    }
    if (auto *credits = qobject_cast<QPlainTextEdit *>(control)) {
        QVERIFY(credits->isReadOnly());
        QCOMPARE(credits->frameShape(), QFrame::NoFrame);
        QCOMPARE(credits->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(credits->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(credits->toPlainText(), AboutBox::creditsText(9));
        QVERIFY(credits->toPlainText().count(u'\n') >= 8);
    }
}

void EditorFrameTest::cancelledLoadChangesNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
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
    QVERIFY(!QGuiApplication::overrideCursor());
    frame.held = "ABCD";
    frame.findChild<QAction *>(u"mnuFileSave"_s)->trigger();
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("ABCDrest"));
    QCOMPARE(m_chooser.uses, 1);
}

void EditorFrameTest::secondLoadMovesLaterSaves()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s), path(u"two.zs1"_s)};
    frame.loadCommand();
    frame.loadCommand();
    QCOMPARE(m_chooser.lastOffered, path(u"one.zst"_s));
    frame.held = "XXXX";
    frame.saveCommand();
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("1111rest"));
    QCOMPARE(readFile(path(u"two.zs1"_s)), QByteArray("XXXXrest"));
}

void EditorFrameTest::failedLoadIsReportedAndKeepsTheSaveTarget()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s), path(u"missing.zst"_s)};
    frame.loadCommand();
    frame.loadCommand();

    QCOMPARE(m_sink.texts.size(), 1);
    QVERIFY(m_sink.texts.first().contains(path(u"missing.zst"_s)));
    QVERIFY(m_sink.texts.first().contains(u"No such file"_s));
    QVERIFY(!QGuiApplication::overrideCursor());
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
    QCOMPARE(frame.saved, QStringList{QString()});
    QCOMPARE(readFile(path(u"one.zst"_s)), QByteArray("1111rest"));
    QVERIFY(m_sink.texts.isEmpty());
}

void EditorFrameTest::failedSaveIsReported()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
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
    QTimer::singleShot(0, &frame, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        name = modal->objectName();
        title = modal->windowTitle();
        owner = modal->parentWidget();
        size = modal->size();
        modalToTheApplication = modal->isModal() && modal->windowModality() == Qt::ApplicationModal;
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
    for (const QString &name : {u"GAME.ZST"_s, u"notes.txt"_s, u"save.zs9"_s})
        writeFile(path(name), "x");
    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, path(u"one.zst"_s));
    QCOMPARE(dialog.nameFilters(), QStringList{u"Zsnes States (*.zs*)"_s});
    dialog.show();
    auto *view = dialog.findChild<QAbstractItemView *>(u"listView"_s);
    QVERIFY(view);

    QStringList offered;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            offered.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                offered.append(view->model()->index(row, 0, root).data().toString());
            offered.sort();
            return offered.size() >= 4;
        }(),
        5000);
    QCOMPARE(offered, (QStringList{u"GAME.ZST"_s, u"one.zst"_s, u"save.zs9"_s, u"two.zs1"_s}));
    dialog.close();
}

void EditorFrameTest::labelsTakeTheSizeOfTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("ownFont");
    QTest::newRow("window font") << u"First Name:"_s << QFont() << false;
    QTest::newRow("bold") << u"Gold:"_s << Fonts::arial(8.25, true) << true;
    QTest::newRow("heading") << u"Other"_s << Fonts::arial(12, true) << true;
    QTest::newRow("fixed pitch") << u"www.example.org"_s << Fonts::terminal() << true;
    QTest::newRow("two lines") << u"Port\nName:"_s << Fonts::arial(8.25, true) << true;
    QTest::newRow("ampersand") << u"Ship & Sword"_s << QFont() << false;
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
    const QString text = sink.texts.value(0);
    QVERIFY2(text.startsWith(
                 u"Saved \u201c%1\u201d"_s.arg(QDir::toNativeSeparators(path(u"one.zst"_s)))),
             qPrintable(text));
    QVERIFY2(text.contains(u"Input/output error"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"Could not save"_s), qPrintable(text));
}

QTEST_MAIN(EditorFrameTest)
#include "tst_editorframe.moc"
