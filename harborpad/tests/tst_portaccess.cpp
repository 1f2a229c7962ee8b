#include "focussupport.h"
#include "portselector.h"
#include "portstates.h"
#include "portwindow.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FocusSupport;
using namespace TestSupport;

namespace {

// Ports with names as players know them, port 9 without one; none found.
QByteArray namedPortState()
{
    QByteArray bytes = numberedPortState(77);
    bytes.replace(PortTable::offsetOf(6), 13, QByteArray("Sevilla  ").leftJustified(13, '\0'));
    bytes.replace(PortTable::offsetOf(9), 13, QByteArray(13, '\0'));
    return bytes;
}

} // namespace

// harborpad's focus as the player sees it and as a screen reader is told it.
class PortAccessTest : public WindowTest<PortWindow>
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void everyControlMarksItsFocus_data();
    void everyControlMarksItsFocus();
    void everyBoxShowsItsWidestTextWhole_data();
    void everyBoxShowsItsWidestTextWhole();
    void controlPageKeysWrapAtBothEnds_data();
    void controlPageKeysWrapAtBothEnds();
    void theChooserTellsItsPortByNumberAndName();
    void theChooserBuildsNoTextWhileNoToolListens();
    void foundAndTheChooserStandOut_data();
    void foundAndTheChooserStandOut();

private:
    void startLoaded();
    QScrollBar *selector() const { return m_ui.window->findChild<QScrollBar *>(u"hsPortNo"_s); }
    QLineEdit *nameBox() const { return m_ui.window->findChild<QLineEdit *>(u"txtPort"_s); }
};

void PortAccessTest::init()
{
    // A style of the row's own applies before the window is built.
    if (QTest::currentTestFunction() != QByteArrayLiteral("everyControlMarksItsFocus") &&
        QTest::currentTestFunction() != QByteArrayLiteral("everyBoxShowsItsWidestTextWhole") &&
        QTest::currentTestFunction() != QByteArrayLiteral("foundAndTheChooserStandOut"))
        startLoaded();
}

void PortAccessTest::startLoaded()
{
    m_ui.startActiveOn(namedPortState());
}

void PortAccessTest::everyControlMarksItsFocus_data()
{
    addStyleRows(markStyles());
}

// Each control, reached by Tab, differs from itself unfocused by 3:1 over at least a
// two-pixel ring, and keeps its size and colours: the mark lies around it.
void PortAccessTest::everyControlMarksItsFocus()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    startLoaded();
    verifyEachMarksItsFocus(
        m_ui.window.get(),
        {{u"txtPort"_s, {}}, {u"chkPort"_s, {}}, {u"hsPortNo"_s, {}}, {u"txtPos"_s, {}}});
    m_ui.stop();
}

void PortAccessTest::everyBoxShowsItsWidestTextWhole_data()
{
    addStyleRows({u"Fusion"_s, u"Adwaita-Dark"_s});
}

void PortAccessTest::everyBoxShowsItsWidestTextWhole()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    startLoaded();
    verifyEachShowsItsTextWhole(m_ui.window.get(),
                                {{u"txtPort"_s, u"Constantinopl"_s}, {u"txtPos"_s, u"130"_s}});
    m_ui.stop();
}

void PortAccessTest::controlPageKeysWrapAtBothEnds_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("up from the first, in the name box")
        << u"txtPort"_s << 1 << int(Qt::Key_PageUp) << 130;
    QTest::newRow("down from the last, in the name box")
        << u"txtPort"_s << 130 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("up from the first, on the chooser")
        << u"hsPortNo"_s << 1 << int(Qt::Key_PageUp) << 130;
    QTest::newRow("down from the last, in the position box")
        << u"txtPos"_s << 130 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("within the ports, no wrap") << u"chkPort"_s << 2 << int(Qt::Key_PageUp) << 1;
}

// As Ctrl+Tab in a tab widget, and as in the party program.
void PortAccessTest::controlPageKeysWrapAtBothEnds()
{
    QFETCH(QString, focus);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    selector()->setValue(from);
    auto *control = m_ui.window->findChild<QWidget *>(focus);
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(m_ui.window->selectedPort(), to);
    QCOMPARE(nameBox()->text(), u"Port "_s + QString::number(to));
}

// A reader hears the port's name with its number, and the number alone where it has none.
void PortAccessTest::theChooserTellsItsPortByNumberAndName()
{
    QAccessibleInterface *chooser = QAccessible::queryAccessibleInterface(selector());
    QCOMPARE(chooser->role(), QAccessible::ScrollBar);
    QVERIFY(chooser->valueInterface());
    QVERIFY(chooser->textInterface());
    const auto told = [chooser] {
        return std::pair(chooser->text(QAccessible::Value), chooser->textInterface()->text(0, -1));
    };

    selector()->setValue(6);
    QCOMPARE(chooser->valueInterface()->currentValue().toInt(), 6);
    QCOMPARE(told(), std::pair(u"6, Sevilla"_s, u"6, Sevilla"_s));
    QCOMPARE(chooser->textInterface()->characterCount(), 10);

    nameBox()->setFocus();
    nameBox()->end(false);
    QTest::keyClick(nameBox(), Qt::Key_Backspace);
    QTest::keyClick(nameBox(), Qt::Key_Backspace);
    QCOMPARE(told(), std::pair(u"6, Sevil"_s, u"6, Sevil"_s));

    m_ui.window->findChild<QLineEdit *>(u"txtPos"_s)->setText(u"9"_s);
    QCOMPARE(told(), std::pair(u"9"_s, u"9"_s));
    chooser->valueInterface()->setCurrentValue(12);
    QCOMPARE(nameBox()->text(), u"Port 12"_s);
    QCOMPARE(told(), std::pair(u"12, Port 12"_s, u"12, Port 12"_s));
}

// The chooser's spoken text is the port's number and name, built from the table: building it
// on every change would cost each dragged step, and no one hears it while no tool listens.
void PortAccessTest::theChooserBuildsNoTextWhileNoToolListens()
{
    QVERIFY2(!QAccessible::isActive(), "a tool listens to this test");
    PortSelector chooser;
    chooser.setRange(1, PortTable::Count);
    int built = 0;
    chooser.setNameOf([&built](int port) {
        ++built;
        return QString::number(port);
    });
    for (int port = 2; port <= PortTable::Count; ++port)
        chooser.setValue(port);
    chooser.retell();
    QCOMPARE(built, 0);
    // A tool that asks still hears the chosen port.
    QCOMPARE(chooser.spokenValue(), u"130, 130"_s);
}

namespace {

// The colour of the text's strongest pixel against the background around it, and that ratio.
double textContrast(const QImage &image, const QRect &text, const QColor &background)
{
    double best = 1;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
    }
    return best;
}

QStyleOptionSlider sliderOption(const QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return option;
}

} // namespace

void PortAccessTest::foundAndTheChooserStandOut_data()
{
    addStyleRows(markStyles());
}

// "Port Found!" stands 4.5:1 against the window, as text must; the chooser's thumb 3:1
// against its track, and the track 3:1 against the window, as the parts of a control must.
void PortAccessTest::foundAndTheChooserStandOut()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    startLoaded();
    QWidget *client = m_ui.window->findChild<QWidget *>(u"chkPort"_s)->parentWidget();
    const QImage window = client->grab().toImage();
    const QColor background = window.pixelColor(2, 2);

    auto *found = m_ui.window->findChild<QCheckBox *>(u"chkPort"_s);
    QStyleOptionButton button;
    button.initFrom(found);
    button.text = found->text();
    const QRect contents =
        found->style()->subElementRect(QStyle::SE_CheckBoxContents, &button, found);
    const QImage foundImage = client->grab(found->geometry()).toImage();
    const double text = textContrast(foundImage, contents, background);
    QVERIFY2(text >= 4.5, qPrintable(u"Port Found! stands at %1:1"_s.arg(text, 0, 'f', 2)));

    const QStyleOptionSlider slider = sliderOption(selector());
    const QImage bar = client->grab(selector()->geometry()).toImage();
    const auto part = [&](QStyle::SubControl sub) {
        return selector()->style()->subControlRect(QStyle::CC_ScrollBar, &slider, sub, selector());
    };
    const QRect track = part(QStyle::SC_ScrollBarAddPage);
    const QColor trackColour = bar.pixelColor(track.center());
    const double thumb = textContrast(bar, part(QStyle::SC_ScrollBarSlider), trackColour);
    const double trackEdge = textContrast(bar, track, background);
    QVERIFY2(thumb >= 3, qPrintable(u"the thumb stands at %1:1"_s.arg(thumb, 0, 'f', 2)));
    QVERIFY2(trackEdge >= 3, qPrintable(u"the track stands at %1:1"_s.arg(trackEdge, 0, 'f', 2)));
    m_ui.stop();
}

QTEST_MAIN(PortAccessTest)
#include "tst_portaccess.moc"
