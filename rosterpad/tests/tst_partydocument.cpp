/*
 * Describes the party document to a shared contract test: how to make one, the state bytes it
 * starts from, how to edit member 1's first name and put it back, and what another writer may
 * change in the same file. The rows of foreign changes pair an offset and bytes with whether they
 * clash and what should stand there in the end. Only a different text in the edited name clashes;
 * the same text with other padding does not.
 */
#include "documentcontract.h"
#include "partydocument.h"
#include "partystates.h"

using namespace Qt::StringLiterals;

namespace {

ContractProgram partyProgram()
{
    // The length is given because a QByteArray built from a bare literal would stop at the first
    // NUL and lose the padding.
    const QByteArray nulName("Member5\0\0\0\0\0\0", 13);
    const QByteArray edited("Edited\0\0\0\0\0\0\0", 13);
    return {
        [] { return std::make_unique<PartyDocument>(); },
        plainPartyState(),
        // The window shows member 1 once loaded.
        [](StateDocument &document) { ownDocument<PartyDocument>(document).settle(1); },
        [](StateDocument &document, bool back) {
            ownDocument<PartyDocument>(document).change(1, [back](PartyRecord &member) {
                FieldKinds::setFixedText(member.FName, back ? u"Ana"_s : u"Edited"_s);
            });
        },
        PartyTable::offsetOf(1),
        edited,
        u"member 1's First Name"_s,
        {
            {"a last name padded with spaces", PartyTable::offsetOf(5) + 13,
             QByteArray("Member5").leftJustified(13, ' '), false, nulName},
            {"a byte before the table", PartyTable::offsetOf(1) - 1, "E", false, "E"},
            {"a byte after the table", PartyTable::End + 10, "E", false, "E"},
            {"another member's skills", PartyTable::offsetOf(7) + 48, "\x09", false, "\x09"},
            {"the same member's skills", PartyTable::offsetOf(1) + 48, "\x09", false, "\x09"},
            {"a gap byte of the last member", PartyTable::offsetOf(120) + 26, "E", false, "E"},
            {"the same first name, alike", PartyTable::offsetOf(1), "Edited       ", false, edited},
            {"the same first name", PartyTable::offsetOf(1), "Other", true, edited},
        },
        PartyTable::Offset + 70,
    };
}

} // namespace

DOCUMENT_CONTRACT_MAIN(partyProgram())
