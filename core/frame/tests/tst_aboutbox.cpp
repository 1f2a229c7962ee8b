/*
 * Builds the About box both directly and through the frame's menu, and compares it with the
 * measures, colours and fonts its table gives. Geometry is written in twips and converted at 15 to
 * the pixel, so the box of 4620 by 3405 must come out at 308 by 227. Tests that need an owner put
 * up a ProbeFrame first, because the box takes its place from that frame. The menu test has to
 * plan the box's closing before it opens the box, as the call that opens it returns after the box
 * has gone. Each data row starts from the fresh fixture that init() makes.
 */
#include "aboutbox.h"
#include "fonts.h"
#include "framefolder.h"
#include "probeframe.h"
#include "startup.h"
#include "twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// The About box: its controls as its table gives them, its place and its modality.
class AboutBoxTest : public QObject, private FrameFolder
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void init() { startAfresh(); }
    void aboutBoxIsCentredOnItsOwner();
    void aboutBoxMatchesItsTable_data();
    void aboutBoxMatchesItsTable();
    void aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit_data();
    void aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit();
    void aboutBoxIsModal();
};

void AboutBoxTest::aboutBoxIsCentredOnItsOwner()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The frame is moved away from the middle of the screen, so that a box centred on the screen
    // instead of on its owner would fail. A window manager may carry out the move later, hence the
    // retrying comparison below.
    frame.move(200, 250);
    QTRY_COMPARE(frame.pos(), QPoint(200, 250));

    // Shown, not run: the box is modal, but nothing here waits for it to close.
    AboutBox about(Qt::darkCyan, 9, &frame);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPointF offCentre =
        QRectF(about.frameGeometry()).center() - QRectF(frame.frameGeometry()).center();
    // Windows stand on whole pixels, so where the two frames' widths or heights differ by an odd
    // number the centres cannot meet: 311 against 320 leaves 9, or 4.5 on each side. Half a pixel
    // is the best that can be had.
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    about.close();
}

void AboutBoxTest::aboutBoxMatchesItsTable_data()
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
void AboutBoxTest::aboutBoxMatchesItsTable()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    QFETCH(qreal, points);

    // Built without an owner and never shown: size, palette and the controls' geometry must be
    // right from the constructor on.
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
    // The title's label must fill its whole place in the table, 236 by 37 pixels at (8, 8),
    // whatever the text needs. The text is therefore measured apart from the label.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), u"Corvanta Editor"_s);
        QCOMPARE(label->geometry(), expected);
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= expected.width(),
                 qPrintable(QString::number(metrics.horizontalAdvance(label->text()))));
        // This measures the ink of the letters and not the line height, which includes leading and
        // may exceed the 37 pixels without anything being cut.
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
        QCOMPARE(credits->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(credits->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(credits->toPlainText(), AboutBox::creditsText(9));
        // Eight line breaks mean at least nine lines; comparing with creditsText() alone would
        // also pass if both were empty.
        QVERIFY(credits->toPlainText().count(u'\n') >= 8);
    }
}

void AboutBoxTest::aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit_data()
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
    // The first two rows must keep the font as it is. The second has no pixel to spare, so it
    // shows that a text exactly as wide as its place counts as fitting, while the row after it,
    // one pixel narrower, needs a smaller stretch.
    QTest::newRow("display face in its place") << display << twips(3540) << false;
    QTest::newRow("a face that just fits") << wide << wideWidth << false;
    QTest::newRow("a face a pixel too wide") << wide << wideWidth - 1 << true;
    QTest::newRow("a face far too wide") << wide << displayWidth * 2 / 3 << true;
}

void AboutBoxTest::aboutBoxTitleIsCondensedOnlyWhereItWouldNotFit()
{
    QFETCH(QFont, font);
    QFETCH(int, width);
    QFETCH(bool, condensed);
    const QString title = u"Corvanta Editor"_s;

    const QFont fitted = AboutBox::fittedFont(font, title, width);
    // Fitting may change the stretch alone: a smaller size or another face would also fit, but
    // would no longer be the font that was asked for.
    QCOMPARE(fitted.family(), font.family());
    QCOMPARE(fitted.pointSizeF(), font.pointSizeF());
    QCOMPARE(fitted.bold(), font.bold());
    const int fittedWidth = QFontMetrics(fitted).horizontalAdvance(title);
    QVERIFY2(fittedWidth <= width, qPrintable(QString::number(fittedWidth)));
    if (!condensed) {
        QCOMPARE(fitted.stretch(), font.stretch());
        return;
    }
    // In Qt a stretch of 100 is the normal width and 0 means that none is set, so a condensed font
    // lies strictly between.
    QVERIFY(fitted.stretch() > 0 && fitted.stretch() < 100);
    // The widest stretch that fits, not merely one that does.
    QFont wider = fitted;
    wider.setStretch(fitted.stretch() + 1);
    QVERIFY(QFontMetrics(wider).horizontalAdvance(title) > width);
}

void AboutBoxTest::aboutBoxIsModal()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QString name, title;
    QWidget *owner = nullptr;
    QSize size;
    bool modalToTheApplication = false;
    // trigger() below stays inside the modal box's own event loop until the box closes. The timer
    // is therefore set first; it fires in that loop, copies what is to be checked and closes the
    // box, without which the test would hang.
    QTimer::singleShot(0, &frame, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // With no modal box up, the copies stay empty and the comparisons after trigger() fail.
        if (!modal)
            return;
        name = modal->objectName();
        title = modal->windowTitle();
        owner = modal->parentWidget();
        size = modal->size();
        modalToTheApplication = modal->isModal() && modal->windowModality() == Qt::ApplicationModal;
        // The box must be read before this, and its properties compared after it from the copies,
        // since it may be gone once trigger() returns.
        modal->close();
    });
    frame.findChild<QAction *>(u"mnuFileAbout"_s)->trigger();
    QCOMPARE(name, u"frmAbout"_s);
    QCOMPARE(title, u"About Corvanta Editor"_s);
    QCOMPARE(owner, &frame);
    QCOMPARE(size, QSize(308, 227));
    QVERIFY(modalToTheApplication);
}

QTEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
