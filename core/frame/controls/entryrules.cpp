#include "entryrules.h"

#include "announcement.h"
#include "fieldkinds.h"
#include "numberrules.h"
#include "textroom.h"

#include <QApplication>
#include <QLineEdit>

void ClampEntry(QLineEdit *box, qint64 max)
{
    using namespace NumberRules;
    const double number = numberOfText(box->text());
    if (number > static_cast<double>(max))
        box->setText(shownNumber(max));
    else if (number < 0)
        box->setText(QStringLiteral("0"));
    else
        return;
    // A reader speaks what the player types, not the text that replaced it.
    if (box->hasFocus())
        Announcement::tell(box, box->text());
}

ChangeRule::ChangeRule(QLineEdit *box, std::function<void()> rule)
    : QObject(box), m_rule(std::move(rule))
{
    connect(box, &QLineEdit::textChanged, this, &ChangeRule::run);
}

void attachChangeRule(QLineEdit *box, std::function<void()> rule)
{
    new ChangeRule(box, std::move(rule));
}

void fillBox(QLineEdit *box, const QString &text)
{
    if (box->text() != text) {
        box->setText(text);
    } else {
        for (const ChangeRule *rule : box->findChildren<ChangeRule *>(Qt::FindDirectChildrenOnly))
            rule->run();
    }
    box->setCursorPosition(0);
}

void attachNumberRule(QLineEdit *box, qint64 max, std::function<void(qint64)> store)
{
    TextRoom::setDigits(box, static_cast<int>(NumberRules::shownNumber(max).size()));
    attachChangeRule(box, [box, max, store = std::move(store)] {
        ClampEntry(box, max);
        if (store)
            store(NumberRules::storedNumber(box->text(), max));
    });
}

NameValidator::NameValidator(QObject *parent, std::function<void()> refused)
    : QValidator(parent), m_refused(refused ? std::move(refused) : [] { QApplication::beep(); })
{
}

QValidator::State NameValidator::validate(QString &input, int &pos) const
{
    if (FieldKinds::isLatin1(input))
        return Acceptable;
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input.at(i).unicode() > 0xFF)
            continue;
        kept.append(input.at(i));
        if (i < pos)
            ++keptPos;
    }
    input = kept;
    pos = keptPos;
    m_refused();
    return Acceptable;
}
