/*
 * Follows a file's name from the command line, a drop or the open dialog to the state that a frame
 * loads. Startup::parse turns the arguments into a Request, and Startup::start shows a frame and
 * loads the bytes of the name it is given. The scripted chooser and the collecting sink replace
 * dialogs and message boxes, so the tests read back what was loaded, offered and reported. Names
 * are handled as bytes wherever text could not tell two files apart. A fresh folder, chooser and
 * sink are made before every data row.
 */
#include "controls.h"
#include "editorframe.h"
#include "fonts.h"
#include "probeframe.h"
#include "startup.h"
#include "testsupport.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// The probe frame with a box on its client area, for drops on a child control.
class StartFrame : public ProbeFrame
{
public:
    // The base is built first, so the client area is there by the time the box is placed on it.
    StartFrame(ScriptedChooser *chooser, CollectingSink *sink) : ProbeFrame(chooser, sink)
    {
        box = Controls::textBox(clientArea(), u"box"_s, QRect(10, 10, 100, 20));
    }

    QLineEdit *box = nullptr;
};

// Notes the icon that each message's box would show: its owner's.
class IconNotingSink : public CollectingSink
{
public:
    void showError(QWidget *parent, const QString &title, const QString &text) override
    {
        // Copied at the moment of the message, since the window may take another icon later. The
        // parent is used unchecked, so each message sent here needs an owner.
        icons.append(parent->windowIcon());
        CollectingSink::showError(parent, title, text);
    }

    QList<QIcon> icons;
};

// The caller owns the result; the drop test puts it in a unique_ptr at once.
QMimeData *urlData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace

using Action = Startup::Request::Action;

class FrameStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any frame is built, which windowsTakeTheFontSetAtStart depends on.
    void initTestCase() { Startup::setUpApplication(); }
    void init();

    void commandLineAsksFor_data();
    void commandLineAsksFor();
    void startWithAFileLoadsItAsLoadDoes();
    void startWithoutAFileChangesNothing();
    void startWithAFaultyFileReportsAsLoadDoes_data();
    void startWithAFaultyFileReportsAsLoadDoes();
    void messagesAtStartShowTheProgramsIcon();
    void dropsOfOneLocalFileLoadIt_data();
    void dropsOfOneLocalFileLoadIt();
    void commandLineNamesTheFileByItsBytes_data();
    void commandLineNamesTheFileByItsBytes();
    void chosenNamesThatTextCannotHoldAreRefused_data();
    void chosenNamesThatTextCannotHoldAreRefused();
    void windowsTakeTheFontSetAtStart();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Joins bytes to bytes: the folder's path is encoded, but the name is added as it stands, so a
    // name that is not UTF-8 survives.
    QByteArray nativePath(const QByteArray &name) const
    {
        return QFile::encodeName(m_dir->path()) + '/' + name;
    }
    // Makes a state under a name of any bytes, its probe bytes the name's first four.
    void makeState(const QByteArray &name) const
    {
        QFile file;
        // Opened through the system call because QFile takes its name as text. O_EXCL makes the
        // call fail if the name already exists, so two names that the file system treats as one do
        // not pass unnoticed.
        const int fd = ::open(nativePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        // The file takes over the descriptor and closes it when it goes out of scope.
        QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        // The name needs at least four bytes. For plain.zst the state is made from "plairest", so
        // the probe bytes tell which file was opened.
        QVERIFY(file.write(asState(name.first(4) + "rest")) > 0);
    }
    QByteArray stateBytes(const QByteArray &name) const
    {
        QFile file(QFile::decodeName(nativePath(name)));
        // The descriptor, not the QFile's text name, decides which file is read, because two byte
        // names can decode to the same text.
        const int fd = ::open(nativePath(name).constData(), O_RDONLY);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return {};
        return file.readAll();
    }
    // Held by pointer so that init can replace it: assigning a new folder destroys the old one,
    // and its contents are removed with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedChooser m_chooser;
    CollectingSink m_sink;
};

void FrameStartTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Drops the answers and the last offered name left from the row before; the next line does the
    // same for messages.
    m_chooser = ScriptedChooser();
    m_sink = CollectingSink();
    // The probe bytes differ, 1111 against 2222, so held shows which of the two was loaded.
    writeFile(path(u"one.zst"_s), asState("1111rest"));
    writeFile(path(u"two.zs1"_s), asState("2222rest"));
    // A folder whose name ends like a state's, so a check of the name alone would let it through.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder.zs2"_s));
}

void FrameStartTest::commandLineAsksFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("output");

    // A relative name is expected back as an absolute one, resolved against the folder that the
    // test runs in.
    const QString here = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{u"rosterpad"_s} << Action::Open << QString()
                             << QString();
    QTest::newRow("relative file") << QStringList{u"/usr/bin/rosterpad"_s, u"GAME.ZST"_s}
                                   << Action::Open << here + u"/GAME.ZST"_s << QString();
    // The expected path goes through QFileInfo as well, since on Windows an absolute path gains a
    // drive.
    QTest::newRow("absolute file") << QStringList{u"ledgerpad"_s, u"/tmp/a b.zs3"_s} << Action::Open
                                   << QFileInfo(u"/tmp/a b.zs3"_s).absoluteFilePath() << QString();
    // After "--" everything is a file name, even one that begins with a dash.
    QTest::newRow("file that looks like an option")
        << QStringList{u"harborpad"_s, u"--"_s, u"-x.zst"_s} << Action::Open << here + u"/-x.zst"_s
        << QString();
    QTest::newRow("empty argument")
        << QStringList{u"rosterpad"_s, QString()} << Action::Open << QString() << QString();
    // Empty arguments are dropped before the files are counted, so this is one file and not three.
    QTest::newRow("empty argument beside a file")
        << QStringList{u"rosterpad"_s, QString(), u"a.zst"_s, QString()} << Action::Open
        << here + u"/a.zst"_s << QString();
    // Qt's options are skipped in each of their forms: -platform takes the next argument,
    // -style=fusion carries its value, and -reverse has none. That leaves a.zst as the one file.
    QTest::newRow("Qt's own options")
        << QStringList{u"ledgerpad"_s,      u"-platform"_s, u"offscreen"_s, u"-style=fusion"_s,
                       u"--qwindowtitle"_s, u"a title"_s,   u"-reverse"_s,  u"a.zst"_s}
        << Action::Open << here + u"/a.zst"_s << QString();
    QTest::newRow("two files") << QStringList{u"rosterpad"_s, u"a.zst"_s, u"b.zst"_s}
                               << Action::Misuse << QString()
                               << u"rosterpad: one file at most, not 2\n"
                                  "Usage: rosterpad [--help] [--version] [FILE]\n"_s;
    // Messages name the program by the last part of its path: /opt/ledgerpad becomes ledgerpad.
    QTest::newRow("unknown option")
        << QStringList{u"/opt/ledgerpad"_s, u"--bogus"_s} << Action::Misuse << QString()
        << u"ledgerpad: Unknown option 'bogus'.\n"
           "Usage: ledgerpad [--help] [--version] [FILE]\n"_s;
    // The word is reported whole and not as the letter b, so one dash introduces a long option
    // just as two do.
    QTest::newRow("unknown option among Qt's")
        << QStringList{u"harborpad"_s, u"-platform"_s, u"offscreen"_s, u"-bogus"_s}
        << Action::Misuse << QString()
        << u"harborpad: Unknown option 'bogus'.\n"
           "Usage: harborpad [--help] [--version] [FILE]\n"_s;
    QTest::newRow("Qt's option without its value")
        << QStringList{u"rosterpad"_s, u"-platform"_s} << Action::Misuse << QString()
        << u"rosterpad: Missing value after '-platform'.\n"
           "Usage: rosterpad [--help] [--version] [FILE]\n"_s;
    // Help leaves the file empty although one was named.
    QTest::newRow("help wins over a file")
        << QStringList{u"harborpad"_s, u"a.zst"_s, u"--help"_s} << Action::Help << QString()
        << u"harborpad - edit what a test edits\nUsage: harborpad [--help] [--version] [FILE]\n"_s;
    QTest::newRow("short help")
        << QStringList{u"harborpad"_s, u"-h"_s} << Action::Help << QString()
        << u"harborpad - edit what a test edits\nUsage: harborpad [--help] [--version] [FILE]\n"_s;
    QTest::newRow("version") << QStringList{u"rosterpad"_s, u"--version"_s} << Action::Version
                             << QString()
                             << u"rosterpad %1\n"_s.arg(QStringLiteral(CORVANTA_VERSION));
}

void FrameStartTest::commandLineAsksFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, file);
    QFETCH(QString, output);

    const Startup::Request request = Startup::parse(arguments, u"edit what a test edits"_s);
    QCOMPARE(request.action, action);
    QCOMPARE(request.file, file);
    // Help goes on after its usage line; the rest is compared whole.
    if (action == Action::Help)
        QVERIFY2(request.output.startsWith(output) && request.output.contains(u"--version"_s),
                 qPrintable(request.output));
    else
        QCOMPARE(request.output, output);
}

void FrameStartTest::startWithAFileLoadsItAsLoadDoes()
{
    StartFrame frame(&m_chooser, &m_sink);
    // start takes the name as bytes, so the text path is encoded first.
    Startup::start(frame, QFile::encodeName(path(u"one.zst"_s)));
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.loaded, QStringList{path(u"one.zst"_s)});
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
    // A wait cursor set for the load must be gone once start returns.
    QVERIFY(!QGuiApplication::overrideCursor());

    // The probe bytes are the first four of the contents, so ABCD replaces 1111 and "rest" has to
    // stay.
    frame.held = "ABCD";
    frame.saveCommand();
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("ABCDrest"));
    QVERIFY(m_sink.texts.isEmpty());

    // An answer of nullopt is a cancelled dialog: this second Load changes nothing and serves to
    // record the name the dialog was offered.
    m_chooser.answers = {std::nullopt};
    frame.loadCommand();
    QCOMPARE(m_chooser.lastOffered, path(u"one.zst"_s));
}

void FrameStartTest::startWithoutAFileChangesNothing()
{
    StartFrame frame(&m_chooser, &m_sink);
    // Empty bytes mean that no file was named: the frame is shown, and nothing is loaded or
    // reported.
    Startup::start(frame, QByteArray());
    QVERIFY(frame.isVisible());
    QVERIFY(frame.loaded.isEmpty());
    QCOMPARE(frame.afterLoads, 0);
    QVERIFY(frame.currentFile().isEmpty());
    QVERIFY(m_sink.texts.isEmpty());
    m_chooser.answers = {std::nullopt};
    frame.loadCommand();
    QVERIFY(m_chooser.lastOffered.isEmpty());
}

void FrameStartTest::startWithAFaultyFileReportsAsLoadDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << u"missing.zst"_s;
    QTest::newRow("folder") << u"folder.zs2"_s;
    // one.zst is an ordinary file, so nothing can lie beneath it, and the system's error differs
    // from that of a name that is simply missing.
    QTest::newRow("path through a file") << u"one.zst/inner.zst"_s;
}

void FrameStartTest::startWithAFaultyFileReportsAsLoadDoes()
{
    QFETCH(QString, name);
    // The last row's path runs through one.zst, so its bytes are kept to show that neither attempt
    // changed it.
    const QByteArray before = readFile(path(u"one.zst"_s));

    // Both frames report to the same sink: text 0 comes from the start and text 1 from the Load
    // below.
    StartFrame started(&m_chooser, &m_sink);
    Startup::start(started, QFile::encodeName(path(name)));
    QVERIFY(started.isVisible());
    QCOMPARE(started.afterLoads, 0);
    QVERIFY(started.currentFile().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(m_sink.titles, QStringList{u"Load failed"_s});
    QVERIFY(m_sink.texts.constFirst().contains(QDir::toNativeSeparators(path(name))));

    // The same words as Load gives for that file.
    StartFrame loaded(&m_chooser, &m_sink);
    m_chooser.answers = {path(name)};
    loaded.loadCommand();
    QCOMPARE(m_sink.texts.size(), 2);
    QCOMPARE(m_sink.texts.at(1), m_sink.texts.at(0));
    QCOMPARE(readFile(path(u"one.zst"_s)), before);

    // The dialog offers the name given, as after a Load that failed.
    m_chooser.answers = {std::nullopt};
    started.loadCommand();
    QCOMPARE(m_chooser.lastOffered, path(name));
}

// The window takes its icon only after its first frame, which a failure at start comes
// before.
void FrameStartTest::messagesAtStartShowTheProgramsIcon()
{
    // A window without an icon of its own returns the application's. With one set there, the
    // comparison below could not show where the icon came from.
    QVERIFY(QApplication::windowIcon().isNull());
    IconNotingSink sink;
    StartFrame frame(&m_chooser, &sink);
    // QIcon has no equality operator, so both icons are drawn at 32 pixels and compared as images.
    const QImage emblem = frame.emblem().pixmap(32).toImage();
    Startup::start(frame, StatePath::fromText(path(u"missing.zst"_s)));
    QCOMPARE(sink.icons.size(), 1);
    QCOMPARE(sink.icons.constFirst().pixmap(32).toImage(), emblem);
}

void FrameStartTest::dropsOfOneLocalFileLoadIt_data()
{
    QTest::addColumn<bool>("onABox");
    QTest::addColumn<QStringList>("names"); // files in the folder, or whole URLs with "://"
    QTest::addColumn<bool>("loads");

    for (const bool onABox : {false, true}) {
        const char *where = onABox ? "on a box: " : "on the window: ";
        // Returns a pointer because a lambda's plain auto return would drop the reference that
        // newRow gives and try to copy the row.
        auto row = [&](const char *name) {
            return &QTest::newRow((QByteArray(where) + name).constData());
        };
        *row("one file") << onABox << QStringList{u"two.zs1"_s} << true;
        *row("two files") << onABox << QStringList{u"one.zst"_s, u"two.zs1"_s} << false;
        *row("remote URL") << onABox << QStringList{u"https://host.example/two.zs1"_s} << false;
        *row("folder") << onABox << QStringList{u"folder.zs2"_s} << false;
        *row("text") << onABox << QStringList() << false;
    }
}

void FrameStartTest::dropsOfOneLocalFileLoadIt()
{
    QFETCH(bool, onABox);
    QFETCH(QStringList, names);
    QFETCH(bool, loads);

    StartFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // A state is loaded first, so that a refused drop can be seen to leave it in place.
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // A line edit accepts dropped text by itself; this text shows that it took none.
    frame.box->setText(u"kept"_s);

    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(name.contains(u"://"_s) ? QUrl(name) : QUrl::fromLocalFile(path(name)));
    const std::unique_ptr<QMimeData> data(urls.isEmpty() ? new QMimeData : urlData(urls));
    // A drop of files carries text too, here the path of two.zs1, so a box that took the text
    // would no longer read "kept". Without URLs the text is all there is.
    data->setText(urls.isEmpty() ? u"some text"_s : path(u"two.zs1"_s));

    QWidget *target = onABox ? static_cast<QWidget *>(frame.box) : frame.centralWidget();
    const DropAnswer answer = dropOnto(target, data.get());
    QCOMPARE(answer.entered, loads);
    QCOMPARE(answer.dropped, loads);
    QCOMPARE(frame.loaded.size(), 1); // not before the drop has ended
    // The frame queues the load as a posted event, and this delivers it without running an event
    // loop.
    QCoreApplication::sendPostedEvents();

    const QString expected = loads ? path(u"two.zs1"_s) : path(u"one.zst"_s);
    QCOMPARE(frame.currentFile(), expected);
    // An accepted drop adds a second load and brings in 2222; a refused one leaves the count at 1
    // and the bytes at 1111.
    QCOMPARE(frame.loaded.size(), loads ? 2 : 1);
    QCOMPARE(frame.afterLoads, loads ? 2 : 1);
    QCOMPARE(frame.held, loads ? QByteArray("2222") : QByteArray("1111"));
    QCOMPARE(frame.box->text(), u"kept"_s);
    QVERIFY(m_sink.texts.isEmpty());
}

namespace {
// The same two letters with an accent, once as Latin-1 bytes, which are not UTF-8, and once
// spelt with U+FFFD, which is how Qt reads the first.
const QByteArray NotUtf8("\xe9t\xe9.zst");
// The letter t is not a hexadecimal digit, so it ends the escape before it, and the literals need
// no splitting.
const QByteArray SpeltWithReplacement("\xef\xbf\xbdt\xef\xbf\xbd.zst");
} // namespace

void FrameStartTest::commandLineNamesTheFileByItsBytes_data()
{
#if defined(_WIN32)
    // A skip in the data function skips the whole test, not one row.
    QSKIP("Windows names files in UTF-16, which text holds whole.");
#elif !defined(CORVANTA_POSIX_FILE_ACCESS)
    QSKIP("Qt's files name a file by text, which cannot hold a name that is not UTF-8.");
#endif
    QTest::addColumn<QList<QByteArray>>("arguments"); // after the program's name
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("not UTF-8, relative") << QList<QByteArray>{NotUtf8} << true << NotUtf8;
    QTest::newRow("not UTF-8, absolute") << QList<QByteArray>{NotUtf8} << false << NotUtf8;
    QTest::newRow("spelt with U+FFFD")
        << QList<QByteArray>{SpeltWithReplacement} << true << SpeltWithReplacement;
    // The "--" is passed on as it is, since the test swaps in a full path just for the argument
    // that equals the name.
    QTest::newRow("not UTF-8, after --") << QList<QByteArray>{"--", NotUtf8} << true << NotUtf8;
}

// Both names read as the same text; the one named is the one opened and saved.
void FrameStartTest::commandLineNamesTheFileByItsBytes()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(bool, relative);
    QFETCH(QByteArray, name);
    // Both files are there in every row. Their first four bytes differ as their names do, so held
    // tells them apart although their names read alike.
    makeState(NotUtf8);
    makeState(SpeltWithReplacement);
    const QByteArray other = name == NotUtf8 ? SpeltWithReplacement : NotUtf8;
    const QByteArray otherBefore = stateBytes(other);

    // The program's name comes first in both lists, and the text list is decoded from this one
    // entry by entry, so the same index means the same argument.
    QList<QByteArray> native{"rosterpad"};
    for (const QByteArray &argument : arguments)
        native.append(argument == name && !relative ? nativePath(name) : argument);
    QStringList text;
    for (const QByteArray &argument : native)
        text.append(QFile::decodeName(argument));
    const QString startedIn = QDir::currentPath();
    // parse resolves a relative name against the current folder, so it has to be the test's folder
    // during the call.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const Startup::Request request = Startup::parse(text, QString(), native);
    // Put back before the comparisons, because a failed one returns at once and would leave later
    // tests in a folder that is about to be removed.
    QVERIFY(QDir::setCurrent(startedIn));
    QCOMPARE(request.action, Action::Open);
    QCOMPARE(request.nativeFile, nativePath(name));

    StartFrame frame(&m_chooser, &m_sink);
    Startup::start(frame, request.nativeFile);
    QCOMPARE(frame.loadedNative, QList<QByteArray>{nativePath(name)});
    QCOMPARE(frame.held, name.first(4));
    QCOMPARE(frame.currentNativeFile(), nativePath(name));
    frame.held = "SAVE";
    frame.saveCommand();
    QVERIFY2(m_sink.texts.isEmpty(), qPrintable(m_sink.texts.join(u'\n')));
    QCOMPARE(stateBytes(name), asState("SAVErest"));
    // A save that went by the text of the name could have written to the other file.
    QCOMPARE(stateBytes(other), otherBefore);
}

void FrameStartTest::chosenNamesThatTextCannotHoldAreRefused_data()
{
#ifdef _WIN32
    QSKIP("Windows names files in UTF-16, which text holds whole.");
#endif
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("loads"); // empty where nothing loads
    QTest::addColumn<QString>("says");     // the message, where there is one

    const QString read = QFile::decodeName(NotUtf8);
    // The later rows depend on this: if decoding kept the bytes in some other form, the two names
    // would not read alike.
    QVERIFY(read.contains(QChar::ReplacementCharacter));
    const QString refused = u"the open dialog cannot pass its name on unchanged"_s;
    QTest::newRow("plain name") << QList<QByteArray>{"plain.zst"} << u"plain.zst"_s
                                << QByteArray("plain.zst") << QString();
    QTest::newRow("not UTF-8") << QList<QByteArray>{NotUtf8} << read << QByteArray() << refused;
    // With just this file there, the text encodes to exactly its bytes, so the name is unambiguous
    // and loads.
    QTest::newRow("spelt with U+FFFD")
        << QList<QByteArray>{SpeltWithReplacement} << read << SpeltWithReplacement << QString();
    // The chosen text matches one file byte for byte, yet it is also how the other one reads, so
    // the choice is refused and not guessed.
    QTest::newRow("both, shown as one")
        << QList<QByteArray>{NotUtf8, SpeltWithReplacement} << read << QByteArray() << refused;
    // With neither file there, nothing can be confused, and the usual message for a missing file
    // is due.
    QTest::newRow("neither: missing, as any name")
        << QList<QByteArray>() << read << QByteArray() << u"there is no file of that name"_s;
}

void FrameStartTest::chosenNamesThatTextCannotHoldAreRefused()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, loads);
    QFETCH(QString, says);
    for (const QByteArray &name : files)
        makeState(name);

    StartFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(chosen)};
    frame.loadCommand();
    if (loads.isEmpty()) {
        QCOMPARE(frame.afterLoads, 0);
        QVERIFY(frame.currentNativeFile().isEmpty());
    } else {
        QCOMPARE(frame.loadedNative, QList<QByteArray>{nativePath(loads)});
        QCOMPARE(frame.held, loads.first(4));
    }
    if (says.isEmpty()) {
        QVERIFY(m_sink.texts.isEmpty());
    } else {
        QCOMPARE(m_sink.titles, QStringList{u"Load failed"_s});
        QVERIFY2(m_sink.texts.constFirst().contains(says), qPrintable(m_sink.texts.constFirst()));
        // The path appears once in the message, so the refusal must not repeat it.
        QCOMPARE(m_sink.texts.constFirst().count(QDir::toNativeSeparators(path(chosen))), 1);
    }
    // The dialog offers the name as chosen next time, whether or not it loaded.
    m_chooser.answers = {std::nullopt};
    frame.loadCommand();
    QCOMPARE(m_chooser.lastOffered, path(chosen));
}

// The font is the application's, set once before any window: a window and its boxes take
// it without setting it themselves.
void FrameStartTest::windowsTakeTheFontSetAtStart()
{
    // The frame is not shown, so the font has to be in place from construction.
    const StartFrame frame(&m_chooser, &m_sink);
    QCOMPARE(frame.font(), Fonts::arial(8.25));
    QCOMPARE(frame.box->font(), Fonts::arial(8.25));
}

QTEST_MAIN(FrameStartTest)
#include "tst_framestart.moc"
