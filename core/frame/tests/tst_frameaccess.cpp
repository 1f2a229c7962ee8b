#include "aboutbox.h"
#include "focussupport.h"
#include "messagesink.h"
#include "startup.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FocusSupport;

// The frame's own windows, the About box and the message boxes, as a screen reader and a
// keyboard player meet them.
class FrameAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }

    void theCreditsMarkTheirFocus_data();
    void theCreditsMarkTheirFocus();
    void theAboutBoxNamesWhatItShows();
    void theAboutBoxDescribesItselfByTheCredits();
    void messageBoxIconsAreNamed_data();
    void messageBoxIconsAreNamed();
};

void FrameAccessTest::theCreditsMarkTheirFocus_data()
{
    QTest::addColumn<QString>("style");
    for (const QString &style : markStyles())
        QTest::newRow(qPrintable(style)) << style;
}

// The credits take the focus when the box opens; they run past the box's lower edge, so the
// mark must show within what shows of them.
void FrameAccessTest::theCreditsMarkTheirFocus()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    AboutBox about(Qt::darkCyan, 2);
    about.show();
    about.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    auto *credits = about.findChild<QPlainTextEdit *>(u"txtAbout"_s);
    const int marked = focusedContrast(credits);
    QVERIFY2(marked >= leastMarkArea(credits),
             qPrintable(u"%1 of %2 pixels"_s.arg(marked).arg(leastMarkArea(credits))));
}

void FrameAccessTest::theAboutBoxNamesWhatItShows()
{
    AboutBox about(Qt::darkCyan, 2);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const auto named = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    auto *credits = about.findChild<QPlainTextEdit *>(u"txtAbout"_s);
    QCOMPARE(named(credits), u"Credits"_s);
    QVERIFY(credits->hasFocus() || credits->focusPolicy() != Qt::NoFocus);
    for (QWidget *child : about.findChildren<QWidget *>()) {
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(child);
        if (shown && shown->role() == QAccessible::Graphic)
            QVERIFY2(!named(child).isEmpty(), qPrintable(child->objectName()));
    }
}

// A reader speaks of a text box the line at its caret alone, and of a dialog that opens its
// name and description: the credits, every line of them, are the dialog's description.
void FrameAccessTest::theAboutBoxDescribesItselfByTheCredits()
{
    AboutBox about(Qt::darkCyan, 2);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QString credits = about.findChild<QPlainTextEdit *>(u"txtAbout"_s)->toPlainText();
    QVERIFY(credits.count(u'\n') > 2);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(&about);
    QCOMPARE(box->role(), QAccessible::Dialog);
    QCOMPARE(box->text(QAccessible::Description), credits);
}

void FrameAccessTest::messageBoxIconsAreNamed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("error") << 0 << u"Warning"_s;
    QTest::newRow("question") << 1 << u"Warning"_s;
    QTest::newRow("offer") << 2 << u"Question"_s;
}

// The icon is the first thing a reader meets in the box, and "image" alone says nothing.
void FrameAccessTest::messageBoxIconsAreNamed()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QMessageBox box;
    switch (kind) {
    case 0:
        BoxMessageSink::prepareError(box, u"Title"_s, u"Text"_s);
        break;
    case 1:
        BoxMessageSink::prepareQuestion(box, u"Title"_s, u"Text"_s, u"Go on"_s);
        break;
    default:
        BoxMessageSink::prepareOffer(box, u"Title"_s, u"Text"_s, u"Other"_s, u"Chosen"_s);
    }
    QStringList iconNames;
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            iconNames.append(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name));
    }
    QCOMPARE(iconNames, QStringList{name});
}

QTEST_MAIN(FrameAccessTest)
#include "tst_frameaccess.moc"
