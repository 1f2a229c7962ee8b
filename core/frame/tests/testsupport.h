#pragma once

#include "bytefixtures.h"
#include "filechooser.h"
#include "messagesink.h"
#include "statefixtures.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

class QImage;
class QLabel;
class QLineEdit;
class QMimeData;

// Stand-ins and checks shared by the window tests.

// Answers the open dialog with the paths it is given, one per use; nothing means cancel.
class ScriptedChooser : public FileChooser
{
public:
    std::optional<QString> chooseStateFile(QWidget *, const QString &lastChosen) override
    {
        lastOffered = lastChosen;
        ++uses;
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }

    QList<std::optional<QString>> answers;
    QString lastOffered;
    int uses = 0;
};

// Collects the messages, and answers each question with the next of `answers`: true goes
// on, and where no answer is left it cancels, as Enter or Escape on the real box would.
class CollectingSink : public MessageSink
{
public:
    void showError(QWidget *, const QString &title, const QString &text) override
    {
        titles.append(title);
        texts.append(text);
    }
    bool askToGoOn(QWidget *, const QString &title, const QString &text,
                   const QString &goOn) override
    {
        questionTitles.append(title);
        questions.append(text);
        goOnAnswers.append(goOn);
        return !answers.isEmpty() && answers.takeFirst();
    }
    // Offers are collected with the questions: `goOnAnswers` holds what takes the other file.
    bool offerInstead(QWidget *parent, const QString &title, const QString &text,
                      const QString &instead, const QString &asChosen) override
    {
        keepAnswers.append(asChosen);
        return askToGoOn(parent, title, text, instead);
    }
    // Asked with the questions too; where no answer is left it cancels, as Escape would.
    SaveAnswer askToSave(QWidget *, const QString &title, const QString &text) override
    {
        questionTitles.append(title);
        questions.append(text);
        ++saveQuestions;
        return saveAnswers.isEmpty() ? SaveAnswer::Cancel : saveAnswers.takeFirst();
    }

    QStringList titles;
    QStringList texts;
    QStringList questionTitles;
    QStringList questions;
    QStringList goOnAnswers;
    QStringList keepAnswers; // the other answer of each offer
    QList<bool> answers;
    QList<SaveAnswer> saveAnswers; // for the questions before edits go
    int saveQuestions = 0;
};

namespace TestSupport {
// A window's client area of the table's size (in twips), painted black.
void verifyBlackClientArea(const QWidget *client, const QSize &twipsSize);

// A label at the table's place (in logical pixels), sized to its text: with the font in use
// its size comes within a few pixels of the table's.
void verifyLabelPlacement(const QLabel *label, const QRect &expected);

// Whether the window took a drag's entry and then its drop.
struct DropAnswer
{
    bool entered = false;
    bool dropped = false;
};

// Drags data onto the middle of `over` and drops it there, delivered to its window as the
// window system delivers them, so that the window chooses which control takes the drop.
DropAnswer dropOnto(QWidget *over, const QMimeData *data);

// Types any text, also characters that QTest::keyClicks cannot (it takes ASCII only).
void typeText(QWidget *widget, const QString &text);

// The window's box of that name.
QLineEdit *boxNamed(const QWidget *window, const QString &name);

// Types `text` over all that the box holds, as a player who selects it first.
void typeOver(QLineEdit *box, const QString &text);

// Deletes all that the box holds and then types `text`, so that an empty `text` leaves the
// box empty, as the player's Delete does.
void retype(QLineEdit *box, const QString &text);

// Runs File > Exit and tells whether the window went.
bool closesOnExit(QWidget *window);

// The contrast ratio of two colours, 1 to 21, from their relative luminance as WCAG reckons it.
double contrastRatio(const QColor &a, const QColor &b);

// How many pixels of `focused` differ from the same pixels of `unfocused` by a contrast ratio
// of at least 3:1, reckoned from their relative luminance as WCAG reckons it.
int contrastingPixels(const QImage &focused, const QImage &unfocused);

// The area of a ring two pixels wide along the outline of a control of that size: the least
// a focus mark must cover under WCAG 2.2's focus appearance.
inline int twoPixelPerimeterArea(const QSize &size)
{
    return 4 * (size.width() + size.height());
}
} // namespace TestSupport

// A window under test, with a folder of its own, scripted answers for the open dialog and
// the messages it shows collected. Window takes (FileChooser *, MessageSink *).
template <typename Window> class WindowUnderTest
{
public:
    void start()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        chooser = ScriptedChooser();
        sink = CollectingSink();
        window = std::make_unique<Window>(&chooser, &sink);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void stop() { window.reset(); }
    // Makes the window the active one, as Tab and the keys need.
    void activate()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Starts the window loaded on a state of those bytes, and active.
    void startActiveOn(const QByteArray &state)
    {
        start();
        TestSupport::writeFile(path(QStringLiteral("game.zst")), state);
        load(QStringLiteral("game.zst"));
        activate();
    }

    QString path(const QString &name) const { return dir->filePath(name); }
    // Runs Load with the open dialog answering the file of that name.
    void load(const QString &name)
    {
        chooser.answers = {path(name)};
        window->loadCommand();
    }

    std::unique_ptr<QTemporaryDir> dir;
    ScriptedChooser chooser;
    CollectingSink sink;
    std::unique_ptr<Window> window;
};

// The state that an edit test's windows share, in a folder of its own.
class SharedState
{
public:
    // A fresh folder whose state holds `bytes`.
    void start(const QByteArray &bytes)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        TestSupport::writeFile(path(), bytes);
    }
    QString path() const { return m_dir->filePath(QStringLiteral("game.zst")); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// One window with its own dialog and messages, loaded on a state that others may share.
// Window takes (FileChooser *, MessageSink *).
template <typename Window> struct WindowOnState
{
    explicit WindowOnState(const QString &state)
    {
        window = std::make_unique<Window>(&chooser, &sink);
        window->show();
        chooser.answers = {state};
        window->loadCommand();
    }

    QLineEdit *box(const QString &name) const { return TestSupport::boxNamed(window.get(), name); }
    void type(const QString &name, const QString &text) { TestSupport::typeOver(box(name), text); }
    bool closes() { return TestSupport::closesOnExit(window.get()); }

    ScriptedChooser chooser;
    CollectingSink sink;
    std::unique_ptr<Window> window;
};
