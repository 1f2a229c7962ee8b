#include "focussupport.h"
#include "miscfields.h"
#include "miscwindow.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FocusSupport;

// How ledgerpad's boxes look in each style: focused, and holding their widest values.
class MiscFocusTest : public WindowTest<MiscWindow>
{
    Q_OBJECT

private Q_SLOTS:
    void everyBoxMarksItsFocus_data();
    void everyBoxMarksItsFocus();
    void everyBoxShowsItsWidestValueWhole_data();
    void everyBoxShowsItsWidestValueWhole();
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
    QList<ControlText> boxes;
    for (const MiscField &field : MiscFields::all())
        boxes.append({QString::fromLatin1(field.box),
                      field.kind == MiscField::Kind::Name ? u"Lisboa"_s : u"12"_s});
    verifyEachMarksItsFocus(m_ui.window.get(), boxes);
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
    QList<ControlText> boxes;
    for (const MiscField &field : MiscFields::all())
        boxes.append({QString::fromLatin1(field.box), field.kind == MiscField::Kind::Name
                                                          ? u"Lisboa"_s
                                                          : QString::number(field.max)});
    verifyEachShowsItsTextWhole(m_ui.window.get(), boxes);
    m_ui.stop();
}

QTEST_MAIN(MiscFocusTest)
#include "tst_miscfocus.moc"
