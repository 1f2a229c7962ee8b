"""rosterpad as Orca speaks it: python3 hear_rosterpad.py PROGRAM

Run under dbus-run-session. Fails with what Orca said where a blind player would miss a value
or a change.
"""

import sys

import pyatspi

from busharness import (blank_state, find, find_one, press_key, type_keys, CONTROL,
                        KEY_PAGE_DOWN)
from orcaharness import KEY_TAB, Orca, activate

PARTY_OFFSET = 12815
RECORD_SIZE = 50
FLAG_AT = 28
STATE_SIZE = 40000
KEY_LEFT = 0xFF51
MEMBERS = {1: (b"Joao", b"Silva"), 2: (b"Diego", b"Ortiz")}


def party_state():
    """A blank state with members 1 and 2 named, each with a one-digit Flag."""
    state = blank_state(STATE_SIZE)
    for member, (first, last) in MEMBERS.items():
        at = PARTY_OFFSET + (member - 1) * RECORD_SIZE
        state[at:at + len(first)] = first
        state[at + 13:at + 13 + len(last)] = last
        state[at + FLAG_AT] = 7
    return bytes(state)


orca = Orca()


def check_heard(app, path):
    """Each step waits for the last line that its change makes Orca say: Orca works through
    the program's events in order, and one still pending from a change before (a box showing
    another member) would take the focus's place at the next step."""
    speech = orca.speech
    mark = speech.mark()
    # The strip has the focus at start; its tabs are told by number and name.
    activate(find_one(app, pyatspi.ROLE_LABEL, "First Name:"))
    speech.said(["1 page tab.", "Joao Silva."], mark)

    mark = speech.mark()
    press_key(KEY_TAB)
    speech.said(["First Name: text.", "Joao selected."], mark)
    mark = speech.mark()
    press_key(KEY_TAB)
    speech.said(["Last Name: text.", "Silva selected."], mark)

    # Another member from a box: the box keeps the focus, and the member is told whole.
    mark = speech.mark()
    press_key(KEY_PAGE_DOWN, CONTROL)
    speech.told("2, Diego Ortiz", mark)

    mark = speech.mark()
    find_one(app, pyatspi.ROLE_TEXT, "Flag").queryComponent().grabFocus()
    speech.said(["Flag text.", "7."], mark)
    mark = speech.mark()
    type_keys("150")
    speech.told("100", mark)

    # Another member from the strip, which has the focus.
    mark = speech.mark()
    find(app, pyatspi.ROLE_PAGE_TAB_LIST)[0].queryComponent().grabFocus()
    speech.said(["2 page tab.", "Diego Ortiz."], mark)
    mark = speech.mark()
    press_key(KEY_LEFT)
    speech.said(["1 page tab.", "Joao Silva."], mark)


if __name__ == "__main__":
    sys.exit(orca.run(sys.argv[1], party_state(), check_heard))
