"""rosterpad as a screen reader meets it: python3 check_rosterpad.py PROGRAM

Run under dbus-run-session. Fails with a message naming what a reader would miss.
"""

import sys

import pyatspi

from busharness import (blank_state, click, expect, find, find_one, press_into_dialog,
                        press_key, pump, run, states_of, text_of, type_keys, wait_for,
                        window_of, Announcements, EventLog, check_no_controller_of_window,
                        check_separators, CONTROL, KEY_PAGE_DOWN, KEY_TAB_BACKWARDS)

PARTY_OFFSET = 12815
RECORD_SIZE = 50
FILE_SIZE = 40000

NUMBER_BOXES = {
    # accessible name: the tooltip that explains it
    "Flag": "Flag, 0 to 100; a larger number becomes 100",
    "Anchor": "Anchor, 0 to 100; a larger number becomes 100",
    "Book and quill": "Book and quill, 0 to 100; a larger number becomes 100",
    "Symbol": "Symbol, 0 to 100; a larger number becomes 100",
    "Hand": "Hand, 0 to 100; a larger number becomes 100",
    "Sword": "Sword, 0 to 100; a larger number becomes 100",
    "Heart": "Heart, 0 to 100; a larger number becomes 100",
    "Ship, left": "Ship, left, 0 to 100; a larger number becomes 100",
    "Ship, right": "Ship, right, 0 to 9999; a larger number becomes 9999",
    "Sword, left": "Sword, left, 0 to 100; a larger number becomes 100",
    "Sword, right": "Sword, right, 0 to 9999; a larger number becomes 9999",
    "Skills": "Skills, 0 to 255; a larger number becomes 255",
}
NAME_BOXES = {
    "First Name:": "First Name, the member's first name, at most 13 characters",
    "Last Name:": "Last Name, the member's last name, at most 13 characters",
}


NAMED = {40: (b"Marisol", b"Vega"), 41: (b"Septimo", b"Ruiz")}


def party_state():
    """A blank state with every member named "Ana" and "Member<k>", but for those of NAMED."""
    state = blank_state(FILE_SIZE)
    for member in range(1, 121):
        at = PARTY_OFFSET + (member - 1) * RECORD_SIZE
        first, last = NAMED.get(member, (b"Ana", b"Member%d" % member))
        state[at:at + len(first)] = first
        state[at + 13:at + 13 + len(last)] = last
    return bytes(state)


def boxes(app):
    return find(app, role=pyatspi.ROLE_TEXT)


def check_names_and_tooltips(app):
    named = {box.name: box for box in boxes(app)}
    expected = {**NUMBER_BOXES, **NAME_BOXES}
    expect(set(named) == set(expected),
           f"box names {sorted(named)} are not {sorted(expected)}")
    for name, tooltip in expected.items():
        expect(named[name].description == tooltip,
               f"box {name!r} is described {named[name].description!r}, not {tooltip!r}")
    for label_text, box_name in (("First Name:", "First Name:"), ("Last Name:", "Last Name:"),
                                 ("Ship:", "Ship, left"), ("Sword:", "Sword, left"),
                                 ("Skills:", "Skills")):
        label = find_one(app, pyatspi.ROLE_LABEL, label_text)
        targets = [relation.getTarget(i) for relation in label.getRelationSet()
                   if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
                   for i in range(relation.getNTargets())]
        expect([target.name for target in targets] == [box_name],
               f"label {label_text!r} is the label for {[t.name for t in targets]}")


def check_before_load(app, path):
    window = window_of(app)
    expect(window.name == "Corvanta Party Editor v1.0", f"window is named {window.name!r}")
    strip = find_one(app, pyatspi.ROLE_PAGE_TAB_LIST, "Party members")
    expect(strip.childCount == 120, f"the strip has {strip.childCount} tabs")
    check_separators(app, expected=2)
    check_names_and_tooltips(app)
    check_no_controller_of_window(app)
    for box in boxes(app):
        states = states_of(box)
        for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_ENABLED):
            expect(state not in states, f"before Load, box {box.name!r} is {state}")
        expect(pyatspi.STATE_READ_ONLY in states, f"before Load, box {box.name!r} is not read-only")


def check_load_through_the_dialog(app, path):
    """The boxes turn editable once the chosen state has loaded."""
    press_into_dialog(find_one(app, pyatspi.ROLE_MENU_ITEM, "Load"))
    dialog = wait_for("the open dialog", lambda: next(
        (app.getChildAtIndex(i) for i in range(app.childCount)
         if app.getChildAtIndex(i).name == "Load a Save State"), None))
    find_one(dialog, pyatspi.ROLE_TEXT, "File name:").queryEditableText().setTextContents(path)
    press(find_one(dialog, pyatspi.ROLE_PUSH_BUTTON, "Open"))
    # The boxes are found afresh: each is told as a new object once enabled.
    expect(pump(lambda: any(pyatspi.STATE_EDITABLE in states_of(box)
                            for box in find(app, pyatspi.ROLE_TEXT, "First Name:"))),
           "after Load, the first name box is not editable")
    check_after_load(app, path)


def tab(strip, number):
    return strip.getChildAtIndex(number - 1)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    expect("Press" in names, f"{node.getRoleName()} {node.name!r} offers {names}, not Press")
    action.doAction(names.index("Press"))


def check_after_load(app, path):
    strip = find_one(app, pyatspi.ROLE_PAGE_TAB_LIST, "Party members")
    first_name = find_one(app, pyatspi.ROLE_TEXT, "First Name:")
    flag = find_one(app, pyatspi.ROLE_TEXT, "Flag")
    for box in boxes(app):
        states = states_of(box)
        for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_ENABLED):
            expect(state in states, f"after Load, box {box.name!r} is not {state}")
    check_no_controller_of_window(app)

    expect(tab(strip, 7).name == "7", f"tab 7 is named {tab(strip, 7).name!r}")
    expect(tab(strip, 7).description == "Ana Member7",
           f"tab 7 is described {tab(strip, 7).description!r}")
    expect(pyatspi.STATE_SELECTED in states_of(tab(strip, 1)), "tab 1 is not selected")

    # Both tabs of a switch announce their selected state.
    log = EventLog("object:state-changed:selected")
    try:
        press(tab(strip, 5))
        pump(lambda: len(log.events) >= 2)
    finally:
        log.stop()
    announced = {(event.source.name, event.detail1) for event in log.events}
    expect({("1", 0), ("5", 1)} <= announced,
           f"a switch from tab 1 to tab 5 announced {sorted(announced)}")
    expect(pyatspi.STATE_SELECTED in states_of(tab(strip, 5)), "tab 5 is not selected")
    expect(pyatspi.STATE_SELECTED not in states_of(tab(strip, 1)), "tab 1 is still selected")
    pump(lambda: text_of(first_name) == "Ana")

    # The rules hold through EditableText as they do for typing; what is stored shows
    # after leaving the member and coming back.
    first_name.queryEditableText().setTextContents("\u03a9mega")
    expect(pump(lambda: text_of(first_name) == "mega"),
           f"the first name set to \u03a9mega reads {text_of(first_name)!r}")
    first_name.queryEditableText().insertText(0, "Z\u20ac", 2)
    expect(pump(lambda: text_of(first_name) == "Zmega"),
           f"inserting Z\u20ac gave {text_of(first_name)!r}")
    flag.queryEditableText().setTextContents("150")
    expect(pump(lambda: text_of(flag) == "100"), f"Flag set to 150 reads {text_of(flag)!r}")
    press(tab(strip, 6))
    pump(lambda: text_of(first_name) == "Ana")
    press(tab(strip, 5))
    expect(pump(lambda: text_of(first_name) == "Zmega" and text_of(flag) == "100"),
           f"member 5 came back as {text_of(first_name)!r}, Flag {text_of(flag)!r}")
    expect(pump(lambda: tab(strip, 5).description == "Zmega Member5"),
           f"tab 5 is described {tab(strip, 5).description!r}")


def told(events):
    """What the events' sources tell: (name, description, detail1) for each."""
    return [(event.source.name, event.source.description, event.detail1) for event in events]


def expect_focus_on(log, name, description):
    """The last focus event came from the tab of that name, which shows it holds the focus."""
    expect(pump(lambda: log.events and log.events[-1].source.name == name),
           f"focus went to {told(log.events)}, not to tab {name!r}")
    last = log.events[-1].source
    expect(last.getRole() == pyatspi.ROLE_PAGE_TAB and last.description == description,
           f"the focused tab is {last.getRoleName()} {last.name!r}, {last.description!r}")
    expect(pyatspi.STATE_FOCUSED in states_of(last), f"tab {name!r} is not focused")


def check_keyboard(app, path):
    """Tab into the strip lands on the selected tab; typing on the strip finds members; a
    member changed from a box is told by its selected tab."""
    strip = find_one(app, pyatspi.ROLE_PAGE_TAB_LIST, "Party members")
    first_name = find_one(app, pyatspi.ROLE_TEXT, "First Name:")
    press(tab(strip, 7))
    expect(pump(lambda: text_of(first_name) == "Ana"), "member 7 did not show")
    click(first_name)

    log = EventLog("focus:")
    try:
        press_key(KEY_TAB_BACKWARDS)
        expect_focus_on(log, "7", "Ana Member7")
        expect(pyatspi.STATE_FOCUSED not in states_of(strip),
               "the strip claims the focus that its selected tab holds")

        # Type-ahead: letters typed together find the next member whose name begins with them,
        # digits then begin a search by number.
        type_keys("se")
        expect_focus_on(log, "41", "Septimo Ruiz")
        type_keys("12")
        expect_focus_on(log, "12", "Ana Member12")
        expect(pump(lambda: text_of(first_name) == "Ana"), "member 12 did not show")
    finally:
        log.stop()

    # From a box, the focus stays in the box: the new tab tells its selection, with its name
    # and member, and where Qt can, the member is announced.
    click(first_name)
    selected = EventLog("object:state-changed:selected")
    announced = Announcements(app)
    try:
        press_key(KEY_PAGE_DOWN, CONTROL)
        expect(pump(lambda: ("13", "Ana Member13", 1) in told(selected.events)),
               f"Ctrl+PgDn from a box told {told(selected.events)}")
        expect(not announced.active or pump(lambda: "13, Ana Member13" in announced.texts()),
               f"Ctrl+PgDn from a box announced {announced.texts()}")
    finally:
        selected.stop()
        announced.stop()
    expect(pyatspi.STATE_FOCUSED in states_of(first_name), "Ctrl+PgDn took the focus away")


if __name__ == "__main__":
    program = sys.argv[1]
    sys.exit(run(program, party_state(), [(check_before_load, False),
                                                   (check_load_through_the_dialog, False),
                                                   (check_after_load, True),
                                                   (check_keyboard, True)]))
