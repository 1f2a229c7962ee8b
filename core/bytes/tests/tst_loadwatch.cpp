/*
 * Loads a state again and again under an inotify watch on its folder and expects no event for a
 * close after writing, a change of content or a change of attributes. A write to the state at the
 * end must raise events.
 */
#include "bytefixtures.h"
#include "statefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What a program that watches the state's folder sees of a Load: an emulator or a sync client
// takes a close after a write, or a change, for a new state.
class LoadWatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadRaisesNoWriteEvent_data();
    void loadRaisesNoWriteEvent();
};

void LoadWatchTest::loadRaisesNoWriteEvent_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("writable state") << false;
    QTest::newRow("read-only state") << true;
}

void LoadWatchTest::loadRaisesNoWriteEvent()
{
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"game.zst"_s);
    TestSupport::writeFile(path, StateFile::Signature.toByteArray() + QByteArray(20000, 'x'));
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // Set up only now, so that writing the state and setting its permissions are not counted.
    // IN_NONBLOCK lets the read in events() fail on an empty queue instead of waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                                IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB) >= 0);
    // Empties the queue and counts what was in it. An event is a header followed by len bytes of
    // name, so the step to the next one varies.
    const auto events = [watch] {
        char buffer[4096];
        qsizetype count = 0;
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + n;
                 at += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(at)->len)
                ++count;
        return count;
    };

    for (int round = 0; round < 15; ++round) {
        QList<QByteArray> read;
        QVERIFY(StateFile::readSpans(QFile::encodeName(path), {{100, 50}, {12000, 6000}}, &read)
                    .isDone());
        char into[40];
        QVERIFY(StateFile::readSpan(QFile::encodeName(path), 30, into).isDone());
    }
    // The count is taken before the permissions change below, which raises IN_ATTRIB by itself.
    QCOMPARE(events(), 0);

    // The watch itself sees a write.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    TestSupport::writeFile(path, "changed");
    QVERIFY(events() > 0);
    ::close(watch);
}

QTEST_GUILESS_MAIN(LoadWatchTest)
#include "tst_loadwatch.moc"
