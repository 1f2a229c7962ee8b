"""ledgerpad as a screen reader meets it: python3 check_ledgerpad.py PROGRAM

Run under dbus-run-session. Fails with a message naming what a reader would miss.
"""

import sys

import pyatspi

from busharness import (blank_state, expect, find, find_one, pump, run, text_of, window_of,
                        check_no_controller_of_window, check_separators)

FIRST_PORT_OFFSET = 32627
FILE_SIZE = 40000

# Each box by the caption that names it, with the tooltip that explains it.
BOXES = {
    "Wind:": "Wind, 0 to 255; a larger number becomes 255",
    "Cargo:": "Cargo, 0 to 9999; a larger number becomes 9999",
    "P Flag.:": "P Flag., 0 to 9999; a larger number becomes 9999",
    "T Chest:": "T Chest, 0 to 9999; a larger number becomes 9999",
    "Portugal:": "Portugal, 0 to 200; a larger number becomes 200",
    "Spain:": "Spain, 0 to 200; a larger number becomes 200",
    "Turkey:": "Turkey, 0 to 200; a larger number becomes 200",
    "England:": "England, 0 to 200; a larger number becomes 200",
    "Italy:": "Italy, 0 to 200; a larger number becomes 200",
    "Holland:": "Holland, 0 to 200; a larger number becomes 200",
    "Gold:": "Gold, 0 to 999999999; a larger number becomes 999999999",
    "Days at Sea:": "Days at Sea, 0 to 255; a larger number becomes 255",
    "Port Nm:": "Port Nm, the name of the first port, at most 13 characters",
}


def misc_state():
    """A blank state with a first port whose name fills all 13 bytes."""
    state = blank_state(FILE_SIZE)
    state[FIRST_PORT_OFFSET:FIRST_PORT_OFFSET + 13] = b"Constantinopl"
    return bytes(state)


def check_loaded(app, path):
    window = window_of(app)
    expect(window.name == "Corvanta Misc. Editor", f"window is named {window.name!r}")
    check_separators(app, expected=0)
    check_no_controller_of_window(app)
    boxes = {box.name: box for box in find(app, role=pyatspi.ROLE_TEXT)}
    expect(set(boxes) == set(BOXES), f"box names {sorted(boxes)} are not {sorted(BOXES)}")
    for caption, tooltip in BOXES.items():
        box = boxes[caption]
        expect(box.description == tooltip, f"box {caption!r} is described {box.description!r}")
        label = find_one(app, pyatspi.ROLE_LABEL, caption)
        targets = [relation.getTarget(0) for relation in label.getRelationSet()
                   if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
        expect(len(targets) == 1 and targets[0].name == caption,
               f"label {caption!r} is not the label for its box")

    port = boxes["Port Nm:"]
    expect(pump(lambda: text_of(port) == "Constantinopl"), f"Port Nm reads {text_of(port)!r}")
    expect(port.queryText().caretOffset == 0,
           f"Port Nm shows its text from offset {port.queryText().caretOffset}, not its start")

    # The rules hold through EditableText as they do for typing.
    for caption, written, shown in (("Port Nm:", "\u03a9porto", "porto"),
                                    ("Gold:", "1234567890", "999999999"),
                                    ("Wind:", "300", "255"),
                                    ("Spain:", "-7", "0")):
        boxes[caption].queryEditableText().setTextContents(written)
        expect(pump(lambda: text_of(boxes[caption]) == shown),
               f"{caption} set to {written!r} reads {text_of(boxes[caption])!r}, not {shown!r}")


if __name__ == "__main__":
    sys.exit(run(sys.argv[1], misc_state(), [(check_loaded, True)]))
