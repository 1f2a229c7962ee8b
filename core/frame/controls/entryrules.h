#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QValidator>
#include <QtGlobal>

#include <functional>

class QLineEdit;

// Holds a numeric box within 0..max by rewriting its text. A rewrite re-runs the box's
// change rule at once, nested, before this returns; the nested run finds the text in range.
void ClampEntry(QLineEdit *box, qint64 max);

// Makes `rule` the box's change rule: it runs on every change of the box's text, typed or set
// by the program, and on every fillBox().
void attachChangeRule(QLineEdit *box, std::function<void()> rule);

// Shows a text in a box and runs the box's change rules, also where the box already shows
// that text and so announces no change: a rule must run on every fill, since a name's rule
// is what turns the record's raw bytes after its first NUL into padding. The box then shows
// the start of its text, where setText leaves it scrolled to its end.
void fillBox(QLineEdit *box, const QString &text);

// Makes `store` the box's change rule after ClampEntry. The rule runs on every change of the
// text, typed or set by the program, so a shown value passes the same clamp as a typed one.
// It reads the box as it stands after ClampEntry: a nested setText reaches later slots of the
// same signal in reverse order, so the text the signal carried may already be stale.
void attachNumberRule(QLineEdit *box, qint64 max, std::function<void(qint64)> store = {});

// A change rule held by its box, so that a fill can find and run it.
class ChangeRule : public QObject
{
    Q_OBJECT
public:
    ChangeRule(QLineEdit *box, std::function<void()> rule);
    void run() const { m_rule(); }

private:
    std::function<void()> m_rule;
};

// Name boxes hold single-byte characters only: a character that a name byte cannot hold
// becomes its nearest letter there (NameLetters), and one that has none is dropped, with the
// platform's beep and a tooltip that says what a name holds, rather than stored as a
// substitute. QLineEdit asks its validator on every change of its text, set by the program or
// an accessibility tool as well as typed or pasted, and takes the corrected text before it
// announces any: no slot of textChanged ever sees a character that cannot be stored.
class NameValidator : public QValidator
{
    Q_OBJECT
public:
    // `refused` is handed the characters dropped; a box of its own as parent shows the
    // tooltip at it.
    explicit NameValidator(QObject *parent = nullptr,
                           std::function<void(const QStringList &)> refused = {});
    State validate(QString &input, int &pos) const override;

    // What the tooltip says after `refused` was dropped from a box of `maxLength` characters
    // at most (QLineEdit's 32767 where no maximum was set).
    static QString refusalText(const QStringList &refused, int maxLength);
    // QLineEdit's maximum length where none was set.
    static constexpr int NoMaximum = 32767;

private:
    void tellRefused(const QStringList &refused) const;

    // The beep and the tooltip unless a test puts in its own.
    std::function<void(const QStringList &)> m_refused;
};
