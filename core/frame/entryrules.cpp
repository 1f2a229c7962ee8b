#include "entryrules.h"

#include "fieldkinds.h"
#include "numberrules.h"

#include <QLineEdit>

void ClampEntry(QLineEdit *box, qint64 max)
{
    using namespace NumberRules;
    if (numberOfText(box->text()) > static_cast<double>(max))
        box->setText(shownNumber(max));
    if (numberOfText(box->text()) < 0)
        box->setText(QStringLiteral("0"));
}

void attachNumberRule(QLineEdit *box, qint64 max, std::function<void(qint64)> store)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box, max, store = std::move(store)] {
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
