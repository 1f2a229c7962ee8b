/*
 * Describes the ports' document to the shared document contract: how to make one, the state it
 * starts from, an edit to port 3's name and how to take it back. The table of cases then pairs
 * bytes changed on disk with the bytes expected afterwards. Only the last case, flagged true,
 * touches the edited field itself.
 */
#include "documentcontract.h"
#include "portdocument.h"
#include "portstates.h"

using namespace Qt::StringLiterals;

namespace {

ContractProgram portProgram()
{
    // The length is given because the literal holds NULs: 6 letters and 7 NULs fill the 13-byte
    // name.
    const QByteArray edited("Edited\0\0\0\0\0\0\0", 13);
    return {
        [] { return std::make_unique<PortDocument>(); },
        markedPortState(),
        // Showing a port changes none of its values.
        [](StateDocument &) {},
        [](StateDocument &document, bool back) {
            // Taking the edit back types the name that numberedPortState() gave port 3.
            ownDocument<PortDocument>(document).change(3, [back](PortRecord &port) {
                FieldKinds::setFixedText(port.Name, back ? u"Port 3"_s : u"Edited"_s);
            });
        },
        PortTable::offsetOf(3),
        edited,
        u"port 3's Name"_s,
        {
            {"port 1's name padded with spaces, as the misc program writes it",
             PortTable::offsetOf(1), QByteArray("Port 1").leftJustified(13, ' '), false,
             QByteArray("Port 1").leftJustified(13, '\0')},
            {"a byte before the table", PortTable::offsetOf(1) - 1, "E", false, "E"},
            {"a byte after the table", PortTable::End + 10, "E", false, "E"},
            {"a port found", PortTable::offsetOf(8) + 17, "\x16", false, "\x16"},
            {"the same port found", PortTable::offsetOf(3) + 17, "\x16", false, "\x16"},
            {"a gap byte of a port", PortTable::offsetOf(9) + 13, "E", false, "E"},
            {"another port's name", PortTable::offsetOf(130), "N", false, "N"},
            {"the same name", PortTable::offsetOf(3), "Other", true, edited},
        },
        PortTable::Offset + 30,
    };
}

} // namespace

DOCUMENT_CONTRACT_MAIN(portProgram())
