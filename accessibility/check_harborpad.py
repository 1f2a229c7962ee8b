"""harborpad as a screen reader meets it: python3 check_harborpad.py PROGRAM

Run under dbus-run-session. Fails with a message naming what a reader would miss.
"""

import sys

import pyatspi

from busharness import (blank_state, click, expect, find_one, press_key, pump, run, states_of,
                        text_of, window_of, Announcements, EventLog,
                        check_no_controller_of_window, check_separators, CONTROL, KEY_PAGE_UP)

PORT_OFFSET = 32627
RECORD_SIZE = 22
FILE_SIZE = 40000


def ports_state():
    """A blank state with ports named "Port <k>", but port 6 "Sevilla"; none found."""
    state = blank_state(FILE_SIZE)
    for port in range(1, 131):
        name = b"Sevilla" if port == 6 else b"Port %d" % port
        at = PORT_OFFSET + (port - 1) * RECORD_SIZE
        state[at:at + len(name)] = name
    return bytes(state)


def controls(app):
    return (find_one(app, pyatspi.ROLE_TEXT, "Port Name:"),
            find_one(app, pyatspi.ROLE_CHECK_BOX, "Port Found!"),
            find_one(app, pyatspi.ROLE_SCROLL_BAR, "Port chooser"),
            find_one(app, pyatspi.ROLE_TEXT, "Port number"))


def check_before_load(app, path):
    window = window_of(app)
    expect(window.name == "Corvanta Ports Editor", f"window is named {window.name!r}")
    check_separators(app, expected=0)
    check_no_controller_of_window(app)
    name, found, chooser, position = controls(app)
    expect(name.description ==
           "Port Name, the name of the port shown; its first 13 characters are kept",
           f"the name box is described {name.description!r}")
    expect(found.description == "Port Found!, ticked once the port has been found",
           f"the Found box is described {found.description!r}")
    expect(chooser.description == "Port chooser, 1 to 130",
           f"the chooser is described {chooser.description!r}")
    expect(position.description == "Port number, 1 to 130; a larger number becomes 130",
           f"the position box is described {position.description!r}")
    for control in (chooser, position):
        states = states_of(control)
        for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_ENABLED):
            expect(state not in states, f"before Load, {control.name!r} is {state}")


def do(node, action_name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    expect(action_name in names, f"{node.name!r} offers {names}, not {action_name}")
    action.doAction(names.index(action_name))


def check_after_load(app, path):
    name, found, chooser, position = controls(app)
    check_no_controller_of_window(app)
    expect(pump(lambda: text_of(name) == "Port 1"), f"port 1 shows as {text_of(name)!r}")

    # Found ticked through the accessibility action is stored: it is still ticked after
    # showing another port and coming back.
    expect(pyatspi.STATE_CHECKED not in states_of(found), "port 1 shows as found")
    do(found, "Toggle")
    expect(pump(lambda: pyatspi.STATE_CHECKED in states_of(found)), "Toggle did not tick Found")
    chooser.queryValue().currentValue = 2
    expect(pump(lambda: text_of(name) == "Port 2"), f"port 2 shows as {text_of(name)!r}")
    expect(pyatspi.STATE_CHECKED not in states_of(found), "port 2 shows as found")
    chooser.queryValue().currentValue = 1
    expect(pump(lambda: text_of(name) == "Port 1"), f"port 1 shows as {text_of(name)!r}")
    expect(pyatspi.STATE_CHECKED in states_of(found), "Found ticked by Toggle was not stored")

    # The rules hold through EditableText as they do for typing.
    name.queryEditableText().setTextContents("\u03a9porto")
    expect(pump(lambda: text_of(name) == "porto"), f"the name set to \u03a9porto reads "
                                                   f"{text_of(name)!r}")
    position.queryEditableText().setTextContents("999")
    expect(pump(lambda: text_of(position) == "130"),
           f"the position set to 999 reads {text_of(position)!r}")
    expect(pump(lambda: text_of(name) == "Port 130"), f"port 130 shows as {text_of(name)!r}")


def inserted(log):
    return [event.any_data for event in log.events]


def check_port_told(app, path):
    """The chooser tells the port it has chosen as text, its number and name, whichever control
    chose it; Ctrl+PgUp wraps from the first port to the last."""
    name, found, chooser, position = controls(app)
    expect(pump(lambda: text_of(chooser) == "1, Port 1"), f"the chooser reads {text_of(chooser)!r}")
    texts = EventLog("object:text-changed:insert")
    values = EventLog("object:property-change:accessible-value")
    try:
        chooser.queryValue().currentValue = 6
        expect(pump(lambda: "6, Sevilla" in inserted(texts)),
               f"choosing port 6 told {inserted(texts)}")
        expect(text_of(chooser) == "6, Sevilla", f"the chooser reads {text_of(chooser)!r}")
        expect(pump(lambda: any(event.source.name == "Port chooser" for event in values.events)),
               "choosing port 6 told no new value")

        position.queryEditableText().setTextContents("7")
        expect(pump(lambda: "7, Port 7" in inserted(texts)),
               f"port 7 typed into the position box told {inserted(texts)}")

        click(name)
        chooser.queryValue().currentValue = 1
        announced = Announcements(app)
        try:
            press_key(KEY_PAGE_UP, CONTROL)
            expect(pump(lambda: "130, Port 130" in inserted(texts)),
                   f"Ctrl+PgUp from port 1 told {inserted(texts)}")
            expect(not announced.active or pump(lambda: "130, Port 130" in announced.texts()),
                   f"Ctrl+PgUp from the name box announced {announced.texts()}")
        finally:
            announced.stop()
        expect(pump(lambda: text_of(name) == "Port 130"), f"port 130 shows as {text_of(name)!r}")
    finally:
        texts.stop()
        values.stop()


if __name__ == "__main__":
    sys.exit(run(sys.argv[1], ports_state(), [(check_before_load, False),
                                              (check_after_load, True),
                                              (check_port_told, True)]))
