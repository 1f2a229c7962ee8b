/*
 * Hands the misc document to the shared document contract: how to make it, a fixture state, how to
 * show it as the window does, one edit of Spain's fame, and a table of byte changes with the bytes
 * expected for each.
 */
#include "documentcontract.h"
#include "miscdocument.h"
#include "miscshown.h"
#include "statefixtures.h"

using namespace Qt::StringLiterals;

namespace {

// The place in MiscFields::all(), counted from 0, after wind, cargo, flag, chest and Portugal.
constexpr int Spain = 5;

// Random bytes whose thirteen values lie within their boxes' ranges, so that showing them
// changes none, and whose port name is padded with spaces, as this program writes it.
QByteArray miscState()
{
    QByteArray bytes = TestSupport::stateBytes(40000, 33);
    bytes[11308] = 30;
    // Three little-endian 16-bit values, the first d2 04 for 1234, then six fames of one byte
    // each; Spain's is 0x32, or 50.
    bytes.replace(12723, 12,
                  QByteArrayView("\xd2\x04\x05\x00\x06\x00\x0a\x32\x0c\x0d\x0e\x0f", 12));
    bytes.replace(12807, 4, QByteArrayView("\x40\x42\x0f\x00", 4));
    bytes[19825] = 7;
    bytes.replace(32627, 13, "Faro         ");
    return bytes;
}

ContractProgram miscProgram()
{
    return {
        [] { return std::make_unique<MiscDocument>(); },
        miscState(),
        [](StateDocument &document) { showAsTheWindowDoes(ownDocument<MiscDocument>(document)); },
        [](StateDocument &document, bool back) {
            // 123 is the 0x7b expected at 12730, and 50 is the fixture's own value, so going back
            // undoes the edit.
            ownDocument<MiscDocument>(document).setNumber(Spain, back ? 50 : 123);
        },
        12730,
        "\x7b",
        u"Spain's fame"_s,
        {
            {"the port name padded with NULs, as the port program writes it", 32627,
             QByteArray("Faro\0\0\0\0\0\0\0\0\0", 13), false, "Faro         "},
            {"the party table's first byte, between two fields", 12815, "E", false, "E"},
            {"a byte just before the first field", 11307, "E", false, "E"},
            {"gold", 12807, QByteArray("\x01\0\0\0", 4), false, QByteArray("\x01\0\0\0", 4)},
            {"the port name", 32627, "Lisboa       ", false, "Lisboa       "},
            {"the same fame, alike", 12730, "\x7b", false, "\x7b"},
            {"the same fame", 12730, "\x63", true, "\x7b"},
        },
        20000,
    };
}

} // namespace

DOCUMENT_CONTRACT_MAIN(miscProgram())
