#pragma once

#include <QString>

// The word of the button that lets unsaved edits go, with its access key, as each system's
// own programs say it. One file per system gives it, chosen in CMake.
namespace DiscardWord {

QString text();

} // namespace DiscardWord
