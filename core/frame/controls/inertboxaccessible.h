#pragma once

class QLineEdit;

// Qt tells accessibility tools that every line edit is editable, read-only or disabled as it
// may be. While a marked box is disabled, tools are handed an interface of ours instead,
// which tells it read-only only; once enabled again, the one for boxes in use, with all its text
// interfaces.
namespace InertBoxAccessible {

// Marks the box and hands tools the interface that fits its enabled state; call it again on
// every change of that state.
void follow(QLineEdit *box);

// Whether tools are handed this interface for the box rather than the one for boxes in use.
bool standsIn(const QLineEdit *box);

} // namespace InertBoxAccessible
