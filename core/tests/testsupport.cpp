/*
 * Helpers for the tests: repeatable bytes, file access, byte comparison, work in a child process,
 * typed keys, and checks of widgets. Where a helper uses a Qt Test macro, a failure marks the
 * running test and returns from the helper, but its caller goes on.
 */
#include "testsupport.h"

#include "twips.h"

#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

// The same seed gives the same bytes, so a failing test can be repeated.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<qsizetype> differingOffsets(const QByteArray &a, const QByteArray &b)
{
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // -1 stands for a missing byte and equals no real one, so offsets past the end of the
        // shorter array count as different, even where the longer holds zeros.
        const int left = i < a.size() ? static_cast<quint8>(a.at(i)) : -1;
        const int right = i < b.size() ? static_cast<quint8>(b.at(i)) : -1;
        if (left != right)
            offsets.append(i);
    }
    return offsets;
}

int exitCodeInChild(const std::function<int()> &work)
{
    const pid_t child = fork();
    // _exit() skips the exit handlers and stream buffers that the child inherited from the test
    // process.
    if (child == 0)
        _exit(work());
    int status = 0;
    // A failed fork or a child ended by a signal gives -1, which lies outside the 0 to 255 of real
    // exit codes.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace TestSupport

namespace TestSupport {

void typeText(QWidget *widget, const QString &text)
{
    // The character travels in the event's text; the key code stays unknown.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace TestSupport

namespace TestSupport {

void verifyBlackClientArea(const QWidget *client, const QSize &twipsSize)
{
    QCOMPARE(client->size(), QSize(twips(twipsSize.width()), twips(twipsSize.height())));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(client->autoFillBackground());
}

void verifyLabelPlacement(const QLabel *label, const QRect &expected)
{
    QCOMPARE(label->pos(), expected.topLeft());
    // The label must have its natural size, which depends on the font, so the expected size only
    // has to be within 4 pixels.
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY2(qAbs(label->width() - expected.width()) <= 4,
             qPrintable(QString::number(label->width())));
    QVERIFY2(qAbs(label->height() - expected.height()) <= 4,
             qPrintable(QString::number(label->height())));
}

} // namespace TestSupport
