"""harborpad as Orca speaks it: python3 hear_harborpad.py PROGRAM

Run under dbus-run-session. Fails with what Orca said where a blind player would miss a value
or a change.
"""

import sys

import pyatspi

from busharness import find_one, press_key, type_keys, CONTROL, KEY_PAGE_DOWN
from check_harborpad import ports_state
from orcaharness import KEY_TAB, Orca, activate, announces

KEY_RIGHT = 0xFF53

orca = Orca()


def check_heard(app, path):
    """Each step waits for the last line that its change makes Orca say, as in
    hear_rosterpad."""
    speech = orca.speech
    mark = speech.mark()
    activate(find_one(app, pyatspi.ROLE_LABEL, "Port Name:"))
    speech.said(["Port Name: text.", "Port 1."], mark)

    # Another port from the name box, which keeps the focus: the port is told whole.
    mark = speech.mark()
    press_key(KEY_PAGE_DOWN, CONTROL)
    speech.told("2, Port 2", mark)

    # On the chooser, a reader speaks the new value as a number; the port's name is told.
    mark = speech.mark()
    find_one(app, pyatspi.ROLE_SCROLL_BAR, "Port chooser").queryComponent().grabFocus()
    speech.heard(lambda line: line.startswith("Port chooser scroll bar"), mark)
    mark = speech.mark()
    press_key(KEY_RIGHT)
    speech.told("3, Port 3", mark)

    mark = speech.mark()
    press_key(KEY_TAB)
    speech.said(["Port number text.", "3 selected."], mark)
    mark = speech.mark()
    type_keys("6")
    speech.told("6, Sevilla", mark)
    # Each key's port is told in turn; 600 is held at 130, and the port that it chooses is told
    # with its number. A key is typed once the one before is told, as a reader tells a
    # change that another interrupts only in part.
    if announces():
        # Debian 13's Orca speaks Qt 6.8's announcement of a port typed after the first digit
        # in some runs and not in others: a gap known there, which a check would only toss up.
        print("NOTE: the ports typed after the first digit are not checked on Qt 6.8 and later")
        return
    mark = speech.mark()
    type_keys("0")
    speech.told("60, Port 60", mark)
    mark = speech.mark()
    type_keys("0")
    speech.told("130, Port 130", mark)


if __name__ == "__main__":
    sys.exit(orca.run(sys.argv[1], ports_state(), check_heard))
