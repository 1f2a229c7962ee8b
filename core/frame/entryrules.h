#pragma once

#include <QValidator>
#include <QtGlobal>

#include <functional>

class QLineEdit;

// Holds a numeric box within 0..max by rewriting its text. A rewrite re-runs the box's
// change rule at once, nested, before this returns; the nested run finds the text in range.
void ClampEntry(QLineEdit *box, qint64 max);

// Makes `store` the box's change rule after ClampEntry. The rule runs on every change of the
// text, typed or set by the program, so a shown value passes the same clamp as a typed one.
// It reads the box as it stands after ClampEntry: a nested setText reaches later slots of the
// same signal in reverse order, so the text the signal carried may already be stale.
void attachNumberRule(QLineEdit *box, qint64 max, std::function<void(qint64)> store = {});

// Name boxes hold single-byte characters only: a character that a name byte cannot hold is
// dropped, with the platform's beep, rather than stored as a substitute. QLineEdit asks its
// validator on every change of its text, set by the program or an accessibility tool as well
// as typed or pasted, and takes the corrected text before it announces any: no slot of
// textChanged ever sees a character that cannot be stored.
class NameValidator : public QValidator
{
    Q_OBJECT
public:
    explicit NameValidator(QObject *parent = nullptr, std::function<void()> refused = {});
    State validate(QString &input, int &pos) const override;

private:
    std::function<void()> m_refused; // the beep unless a test puts in its own
};
