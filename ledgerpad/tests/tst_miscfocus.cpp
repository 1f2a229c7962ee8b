#include "focussupport.h"
#include "miscfields.h"
#include "miscwindow.h"
#include "startup.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FocusSupport;

// How ledgerpad's boxes look in each style: focused, and holding their widest values.
class MiscFocusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void cleanup() { m_ui.stop(); }

    void everyBoxMarksItsFocus_data();
    void everyBoxMarksItsFocus();
    void everyBoxShowsItsWidestValueWhole_data();
    void everyBoxShowsItsWidestValueWhole();

private:
    QLineEdit *box(const MiscField &field) const
    {
        return m_ui.window->findChild<QLineEdit *>(QString::fromLatin1(field.box));
    }

    WindowUnderTest<MiscWindow> m_ui;
};

void MiscFocusTest::everyBoxMarksItsFocus_data()
{
    addStyleRows(markStyles());
}

// Each box, reached by Tab with its caret moved on, differs from itself unfocused by 3:1 over
// at least a two-pixel ring: the selection that Tab makes is not what marks it.
void MiscFocusTest::everyBoxMarksItsFocus()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    m_ui.start();
    m_ui.activate();
    for (const MiscField &field : MiscFields::all()) {
        QLineEdit *control = box(field);
        control->setText(field.kind == MiscField::Kind::Name ? u"Lisboa"_s : u"12"_s);
        VERIFY_MARKS_FOCUS(control);
    }
    m_ui.stop();
}

void MiscFocusTest::everyBoxShowsItsWidestValueWhole_data()
{
    QStringList styles = QStyleFactory::keys();
    if (!styles.contains(u"Adwaita-Dark"_s))
        styles.append(u"Adwaita-Dark"_s); // skipped, saying so
    addStyleRows(styles);
}

// The boxes' sizes are fixed; a style whose frame and margins are too wide for them must not
// cut a value: the box shows it whole, without scrolling it.
void MiscFocusTest::everyBoxShowsItsWidestValueWhole()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    m_ui.start();
    for (const MiscField &field : MiscFields::all()) {
        const QString widest =
            field.kind == MiscField::Kind::Name ? u"Lisboa"_s : QString::number(field.max);
        QVERIFY2(showsWhole(box(field), widest),
                 qPrintable(u"%1 cuts %2"_s.arg(QString::fromLatin1(field.box), widest)));
    }
    m_ui.stop();
}

QTEST_MAIN(MiscFocusTest)
#include "tst_miscfocus.moc"
