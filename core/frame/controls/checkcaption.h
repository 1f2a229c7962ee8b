#pragma once

class QCheckBox;

// Some styles draw a check box's caption in the colour of text in a box, which on a coloured
// window can all but vanish. A box given to this draws its caption in its window-text colour
// instead, and its indicator as its style does.
namespace CheckCaption {

void paintInWindowText(QCheckBox *box);

} // namespace CheckCaption
