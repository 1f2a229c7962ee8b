/*
 * Turns fields of the single misc record into box text and back; reads take record 1, writes go
 * through change, and visitField picks the member by field number.
 */
#include "miscdocument.h"

#include "numberrules.h"

#include <QCoreApplication>

#include <type_traits>

QString MiscDocument::shownValue(int field) const
{
    QString shown;
    RecordLayout::visitField(record(1), field, [&shown](const auto &member) {
        if constexpr (RecordLayout::IsBytes<std::decay_t<decltype(member)>>::value)
            shown = FieldKinds::shownText(member);
        else
            shown = NumberRules::shownNumber(member);
    });
    return shown;
}

void MiscDocument::setNumber(int field, qint64 value)
{
    change(1, [field, value](MiscRecord &values) {
        RecordLayout::visitField(values, field, [value](auto &member) {
            using Member = std::decay_t<decltype(member)>;
            // A number sent to the name field changes nothing. The cast checks no range: 300 in a
            // one-byte member would become 44.
            if constexpr (!RecordLayout::IsBytes<Member>::value)
                member = static_cast<Member>(value);
        });
    });
}

void MiscDocument::setName(const QString &text)
{
    change(1, [&text](MiscRecord &values) { FieldKinds::setFixedText(values.PortName, text); });
}

QString MiscDocument::spokenName(const FieldClash &clash) const
{
    // The context must match the one in MiscFields' QT_TRANSLATE_NOOP, or no translation is found.
    return QCoreApplication::translate("MiscDocument",
                                       MiscFields::all().at(std::size_t(clash.field)).spoken);
}
