#pragma once

// Whether a save first makes sure that the program's own values in the file are still the
// ones the last load read, so that a newer save by another program is not overwritten
// unasked. The player's "Save anyway" saves without the check.
enum class SaveCheck { AgainstLoad, None };
