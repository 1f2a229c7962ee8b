#include "filechooser.h"
#include "startup.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// The columns of the detail view that are narrower than what they show, by name.
QStringList cutColumns(QTreeView *view)
{
    QHeaderView *header = view->header();
    const QByteArray widths = header->saveState();
    QList<int> shown;
    for (int column = 0; column < header->count(); ++column)
        shown.append(header->sectionSize(column));
    QStringList cut;
    for (int column = 1; column < header->count(); ++column) {
        view->resizeColumnToContents(column);
        if (!header->isSectionHidden(column) && header->sectionSize(column) > shown.at(column))
            cut.append(view->model()->headerData(column, Qt::Horizontal).toString());
    }
    header->restoreState(widths);
    if (header->length() > view->viewport()->width())
        cut.append(u"(beyond the view)"_s);
    return cut;
}

} // namespace

// The open dialog as the player sees it, at the scale QT_SCALE_FACTOR sets: CTest runs this at
// 1, 1.5 and 2, on a screen of 2560 by 1440 pixels.
class OpenDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void runsAtTheScaleAskedFor();
    void isTitledAfterWhatItDoes();
    void columnsShowAllTheyHold();
    void keepsNothingInQtsSharedSettings();
};

void OpenDialogTest::runsAtTheScaleAskedFor()
{
    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s).toDouble());
}

void OpenDialogTest::isTitledAfterWhatItDoes()
{
    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, QString());
    QCOMPARE(dialog.windowTitle(), u"Load a Save State"_s);
}

void OpenDialogTest::columnsShowAllTheyHold()
{
    // A type's name and a size longer than Qt's samples, and every row has a date.
    QTemporaryDir dir;
    writeFile(dir.filePath(u"GAME.ZST"_s), "ZSNES Save State File V143");
    writeFile(dir.filePath(u"big.zs1"_s), QByteArray(1536 * 1024, 'x'));
    QVERIFY(QDir(dir.path()).mkdir(u"older states"_s));

    QFileDialog dialog;
    DialogFileChooser::prepare(dialog, dir.filePath(u"GAME.ZST"_s));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = dialog.findChild<QTreeView *>(u"treeView"_s);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()), 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(cutColumns(view), QStringList(), 10000);
    QVERIFY(dialog.frameGeometry().width() <= dialog.screen()->availableGeometry().width());
    dialog.close();
}

// A Load through the dialog as the programs show it: Qt's settings that every Qt program of
// the user shares (here another program's) are left as they were, and nothing new is beside
// them.
void OpenDialogTest::keepsNothingInQtsSharedSettings()
{
#ifdef _WIN32
    QSKIP("Windows' own dialog is checked under Wine, by windows/tests/loaddialog.sh");
#endif
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    const QString shared = config.filePath(u"QtProject.conf"_s);
    const QByteArray others = "[FileDialog]\nlastVisited=file:///elsewhere\nviewMode=List\n";
    writeFile(shared, others);
    QTemporaryDir dir;
    const QString state = dir.filePath(u"game.zst"_s);
    writeFile(state, "ZSNES Save State File");

    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&accept] {
        // QDialog's accept, which QFileDialog's own checks of the chosen name override.
        if (QDialog *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            accept.stop();
            dialog->accept();
        }
    });
    accept.start(50);
    DialogFileChooser chooser;
    QCOMPARE(chooser.chooseStateFile(nullptr, state), std::optional<QString>(state));
    QCOMPARE(readFile(shared), others);
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"QtProject.conf"_s});
}

// The dialog keeps its columns in Qt's settings, which the player's own runs would fill: each
// run starts from none.
int main(int argc, char *argv[])
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    OpenDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_opendialog.moc"
