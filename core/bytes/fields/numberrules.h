#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// How the text of an entry box reads as a number, and how a number is stored and shown.
namespace NumberRules {

// Reads the leading number of a text; a text without one reads as 0. Blanks, tabs and line
// feeds are ignored wherever they stand, and only "." separates a fraction, whatever the
// locale. "&H"/"&O" introduce a hexadecimal/octal whole number, signed 16-bit where it fits
// in 16 bits, signed 32-bit where it fits in 32 bits; a wider literal reads as the unsigned
// value it names. A decimal number too large for a double reads as the largest double with
// its sign, one too small as 0, however long its text, so every text reads as a finite
// number.
double numberOfText(QStringView text);

// The nearest whole number, an exact half going to the even neighbour, saturated to
// [lowest, highest] so that no conversion can overflow.
qint64 roundedNumber(double number, qint64 lowest, qint64 highest);

// The whole number to store for a text, held within 0..max.
qint64 storedNumber(QStringView text, qint64 max);

// Decimal digits with "-" before a negative value, no blanks and no grouping.
QString shownNumber(qint64 value);

} // namespace NumberRules
