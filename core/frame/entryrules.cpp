/*
 * Ties rules to a line edit that run on each change of its text, and again by hand when it is
 * filled with the text it already shows.
 */
#include "entryrules.h"

#include "fieldkinds.h"
#include "numberrules.h"

#include <QLineEdit>

void ClampEntry(QLineEdit *box, qint64 max)
{
    using namespace NumberRules;
    if (numberOfText(box->text()) > static_cast<double>(max))
        box->setText(shownNumber(max));
    // Reads the box anew, as the rewrite above may have changed it: with max 255, 300 goes to max
    // and -5 to 0.
    if (numberOfText(box->text()) < 0)
        box->setText(QStringLiteral("0"));
}

ChangeRule::ChangeRule(QLineEdit *box, std::function<void()> rule)
    : QObject(box), m_rule(std::move(rule))
{
    connect(box, &QLineEdit::textChanged, this, &ChangeRule::run);
}

void attachChangeRule(QLineEdit *box, std::function<void()> rule)
{
    // The box is the rule's parent: it deletes the rule, and fillBox finds it among the box's
    // children.
    new ChangeRule(box, std::move(rule));
}

void fillBox(QLineEdit *box, const QString &text)
{
    if (box->text() != text) {
        box->setText(text);
        return;
    }
    // Setting an equal text emits no textChanged, so the rules would not run.
    for (const ChangeRule *rule : box->findChildren<ChangeRule *>(Qt::FindDirectChildrenOnly))
        rule->run();
}

void attachNumberRule(QLineEdit *box, qint64 max, std::function<void(qint64)> store)
{
    attachChangeRule(box, [box, max, store = std::move(store)] {
        ClampEntry(box, max);
        if (store)
            store(NumberRules::storedNumber(box->text(), max));
    });
}

QValidator::State NameValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    return FieldKinds::isLatin1(input) ? Acceptable : Invalid;
}
