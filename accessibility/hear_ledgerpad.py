"""ledgerpad as Orca speaks it: python3 hear_ledgerpad.py PROGRAM

Run under dbus-run-session. Fails with what Orca said where a blind player would miss a value,
a change, a question or the credits.
"""

import struct
import sys

import pyatspi

from busharness import (blank_state, expect, find_one, press_key, pump, text_of,
                        type_keys, CONTROL)
from orcaharness import KEY_TAB, Orca, activate, answers_question, reads_credits

KEY_DELETE = 0xFFFF
STATE_SIZE = 40000


def misc_state():
    """A blank state with a two-digit wind, a four-digit cargo and a one-digit flag."""
    state = blank_state(STATE_SIZE)
    state[11308] = 30
    state[12723:12725] = struct.pack("<H", 1234)
    state[12725:12727] = struct.pack("<H", 7)
    return bytes(state)


orca = Orca()


def check_heard(app, path):
    speech = orca.speech
    mark = speech.mark()
    # The window takes the keyboard from a click beside its boxes, as the player's first.
    activate(find_one(app, pyatspi.ROLE_LABEL, "Wind:"))
    speech.said(["Wind: text.", "30."], mark)

    mark = speech.mark()
    press_key(KEY_TAB)
    speech.said(["Cargo: text.", "1234 selected."], mark)
    mark = speech.mark()
    press_key(KEY_TAB)
    speech.said(["P Flag.: text.", "7 selected."], mark)

    mark = speech.mark()
    type_keys("12345")
    speech.told("9999", mark)
    mark = speech.mark()
    press_key(ord("s"), CONTROL)
    speech.told("Saved game.zst", mark)

    reads_credits(app, speech)
    # Without a window manager, a window that a dialog leaves takes the keyboard again only
    # from a click; Orca tells the box that has the focus once the window has it.
    mark = speech.mark()
    activate(find_one(app, pyatspi.ROLE_LABEL, "Wind:"))
    speech.heard("P Flag.: text.", mark)
    # The save showed the box from its start: Delete makes it 999, an edit to ask about.
    press_key(KEY_DELETE)
    flag = find_one(app, pyatspi.ROLE_TEXT, "P Flag.:")
    expect(pump(lambda: text_of(flag) == "999"), f"P Flag reads {text_of(flag)!r}, not 999")
    answers_question(app, speech)


if __name__ == "__main__":
    sys.exit(orca.run(sys.argv[1], misc_state(), check_heard))
