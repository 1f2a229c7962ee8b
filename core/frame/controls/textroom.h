#pragma once

class QLineEdit;

// Keeps a box's text whole in any style. A box's size is fixed, but styles differ in how much
// of it their frame and text margins take: some leave too little for a value's digits. Where
// a style would, the box keeps less of the style's margins and, where that is not enough,
// draws a one-pixel frame of its own in place of the style's.
namespace TextRoom {

// Watches the box from now on, through every change of style, font and size. Until
// setDigits() says otherwise, the box must have the room that a one-pixel frame leaves.
void keep(QLineEdit *box);

// The box must show any number of that many digits whole: its range's widest.
void setDigits(QLineEdit *box, int digits);

// The width in which the box shows its text without scrolling it, as it stands now.
int room(const QLineEdit *box);

// The width that the box needs to show its widest text whole, in its font.
int needed(const QLineEdit *box);

} // namespace TextRoom
