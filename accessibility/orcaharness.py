"""Orca, the screen reader, beside the checks of busharness: what a blind player hears.

Orca runs with a home and XDG folders of the run's own; speech-dispatcher speaks through
espeak-ng, whose sound goes to /dev/null, with ALSA's null device as its own output, so no
sound device is needed; and Orca's debug log is written line by
line into the run's folder. A check marks the log, acts, and waits for a line that Orca
speaks; every wait is bounded, and a line that does not come fails the check with what Orca
said instead.
"""

import os
import re
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

from busharness import (CheckFailed, _start, expect, find, find_one, press_into_dialog,
                        press_key, run, text_of, wait_for)

SPEECH_SECONDS = 90
KEY_TAB = 0xFF09
KEY_ESCAPE = 0xFF1B
LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orcalauncher.py")
# A record of the log: its time, then the text; a long text goes on in lines indented past
# the time. A spoken line ends with the voice that speaks it, a {...} after its quote.
RECORD_START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
SPOKEN = re.compile(r"^SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{.*\}$", re.S)
CONTINUED = " " * 18

SPEECHD_MODULE = """\
GenericExecuteSynth "printf %s \\'$DATA\\' | espeak-ng --stdin -v $VOICE -s $RATE -p $PITCH \
-a $VOLUME --stdout > /dev/null"
GenericCmdDependency "espeak-ng"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
"""
SPEECHD_CONF = """\
LogLevel 3
LogDir "{logs}"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng-quiet" "sd_generic" "espeak-ng-quiet.conf"
DefaultModule "espeak-ng-quiet"
"""


def missing_tools():
    """The tools that the checks need and this machine lacks, by Debian package."""
    needed = {"orca": "orca", "speech-dispatcher": "speech-dispatcher", "espeak-ng": "espeak-ng"}
    return [package for tool, package in needed.items() if shutil.which(tool) is None]


class SpeechLog:
    """What Orca has spoken, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self._read = 0
        self._pending = b""
        self._record = None
        self.spoken = []

    def _finish(self):
        if self._record is not None:
            match = SPOKEN.match(self._record)
            if match:
                self.spoken.append(match.group(1))
        self._record = None

    def refresh(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self._read)
                data = log.read()
        except FileNotFoundError:
            return
        self._read += len(data)
        # Only whole lines are read: the last may still be being written.
        *complete, self._pending = (self._pending + data).split(b"\n")
        for line in (whole.decode("utf-8", "replace") for whole in complete):
            if line.startswith(CONTINUED) and self._record is not None:
                self._record += "\n" + line[len(CONTINUED):]
            else:
                self._finish()
                found = RECORD_START.match(line)
                self._record = line[found.end():] if found else None
            # A spoken line is whole once the voice that speaks it follows its quote.
            if self._record is not None and SPOKEN.match(self._record):
                self._finish()

    def mark(self):
        """Where the speech from now on begins."""
        self.refresh()
        return len(self.spoken)

    def heard(self, wanted, since=0, seconds=SPEECH_SECONDS):
        """Waits until Orca has spoken a line, after the mark since, that wanted(line) accepts
        (a string: that line exactly), and returns it; fails with what was spoken instead."""
        accepts = wanted if callable(wanted) else (lambda line: line == wanted)
        deadline = time.monotonic() + seconds
        while True:
            self.refresh()
            for line in self.spoken[since:]:
                if accepts(line):
                    return line
            if time.monotonic() > deadline:
                raise CheckFailed(f"Orca did not say {wanted!r}; it said {self.spoken[since:]}")
            time.sleep(0.1)

    def told(self, text, since=0):
        """Waits until Orca has spoken a telling of text, after the mark since. Before Qt 6.8
        the program tells it through a notification, which Orca speaks as "notification
        TEXT."; from 6.8 on through Qt's announcement, which Orca speaks as the text alone."""
        if announces():
            return self.heard(lambda line: line in (text, text + "."), since)
        return self.heard(f"notification {text}.", since)

    def said(self, lines, since=0):
        """Waits for each line in turn, each after the one before."""
        for line in lines:
            self.heard(line, since)
            since = self.spoken.index(line, since) + 1
        return since


def announces():
    """Whether the program under test tells changes through Qt's announcement (Qt 6.8 on)."""
    version = os.environ.get("CORVANTA_QT_VERSION", "")
    parts = tuple(int(part) for part in version.split(".")[:2] if part.isdigit())
    if len(parts) < 2:
        raise CheckFailed(f"CORVANTA_QT_VERSION is {version!r}: which Qt the program runs on "
                          "is not known")
    return parts >= (6, 8)


def allow_queued_key_copies(folder):
    """Where the program is built with the leak check, lets it end with Qt's copies of key events
    still held. While a screen reader listens to the keys, Qt's accessibility bridge keeps a
    copy of each key event until the reader answers, and frees none that are left when the
    program ends; the allocation lies inside libQt6Gui, unnamed there. Only these checks run
    with a reader listening: every other check keeps the project's own suppressions alone."""
    options = os.environ.get("LSAN_OPTIONS", "")
    found = re.findall(r"(?:^|:)suppressions=([^:]*)", options)
    if not found:
        return
    combined = os.path.join(folder, "lsan-suppressions.txt")
    with open(found[-1]) as own, open(combined, "w") as out:
        out.write(own.read())
        out.write("\n# Qt's accessibility bridge: key events copied for a listening reader.\n")
        out.write("leak:libQt6Gui.so\n")
    os.environ["LSAN_OPTIONS"] = f"{options}:suppressions={combined}"


class Orca:
    """Starts speech-dispatcher and Orca for busharness.run(..., companions=orca.start)."""

    def __init__(self):
        self.speech = None

    def start(self, folder):
        allow_queued_key_copies(folder)
        environment = dict(os.environ)
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "XDG_RUNTIME_DIR"):
            place = os.path.join(folder, "orca-" + name.lower())
            os.makedirs(place, mode=0o700)
            environment[name] = place
        environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        socket = os.path.join(folder, "speechd.sock")
        environment["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        speechd = self._start_speech(folder, socket, environment)
        log = os.path.join(folder, "orca-debug.log")
        self.speech = SpeechLog(log)
        with open(os.path.join(folder, "orca.out"), "wb") as out:
            orca = _start(["/usr/bin/python3", LAUNCHER, log], env=environment, stdout=out,
                          stderr=subprocess.STDOUT)
        self._orca_out = os.path.join(folder, "orca.out")
        try:
            self.speech.heard("Screen reader on.")
        except CheckFailed:
            with open(self._orca_out, errors="replace") as out:
                sys.stderr.write(out.read())
            raise CheckFailed("Orca did not start: it never said \"Screen reader on.\"")
        return [speechd, orca]

    def run(self, program, state_bytes, check):
        """Runs check(app, path) on program with Orca beside it, as busharness.run does."""
        missing = missing_tools()
        if missing:
            print(f"FAIL: {', '.join(missing)} not installed (see debian-packages.txt)",
                  file=sys.stderr)
            return 1
        return run(program, state_bytes, [(check, True)], companions=self.start)

    @staticmethod
    def _start_speech(folder, socket, environment):
        config = os.path.join(folder, "speechd")
        os.makedirs(os.path.join(config, "modules"))
        logs = os.path.join(folder, "speechd-logs")
        os.makedirs(logs)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF.format(logs=logs))
        with open(os.path.join(config, "modules", "espeak-ng-quiet.conf"), "w") as module:
            module.write(SPEECHD_MODULE)
        speechd = _start(["speech-dispatcher", "--run-single", "--timeout", "0",
                          "--communication-method", "unix_socket", "--socket-path", socket,
                          "--config-dir", config, "--log-dir", logs],
                         env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + SPEECH_SECONDS
        while not os.path.exists(socket):
            expect(speechd.poll() is None,
                   f"speech-dispatcher ended with status {speechd.returncode} at start")
            expect(time.monotonic() < deadline, "speech-dispatcher made no socket")
            time.sleep(0.1)
        return speechd


def activate(node):
    """Clicks the middle of node, a label beside the boxes, so that the window takes the
    keyboard without a box under the pointer: Orca then speaks the box that has the focus."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    Atspi.generate_mouse_event(extents.x + extents.width // 2,
                               extents.y + extents.height // 2, "b1c")


def reads_credits(app, speech):
    """The About box, opened from the menu: Orca speaks every line of the credits as it opens.
    It closes again with Escape."""
    mark = speech.mark()
    press_into_dialog(find_one(app, pyatspi.ROLE_MENU_ITEM, "About"))
    credits = text_of(wait_for("the credits", lambda: find_one(app, pyatspi.ROLE_TEXT,
                                                               "Credits")))
    lines = [line for line in credits.split("\n") if line]
    expect(len(lines) > 2, f"the credits read {credits!r}")
    speech.heard(lambda said: said.startswith("About Corvanta Editor dialog")
                 and all(line in said for line in lines), mark)
    press_key(KEY_ESCAPE)
    wait_for("the About box to close", lambda: not find(app, pyatspi.ROLE_TEXT, "Credits"))


def spoken_as_button(said, button):
    """Whether Orca spoke a line as the named button: Orca 43 calls it a push button, later
    Orcas a button."""
    return said.startswith((f"{button} push button", f"{button} button"))


def answers_question(app, speech):
    """File, Exit over an edit: Orca speaks the question, its text, and each button as Tab
    reaches it. Escape keeps the window."""
    mark = speech.mark()
    press_into_dialog(find_one(app, pyatspi.ROLE_MENU_ITEM, "Exit"))
    speech.heard("alert Unsaved changes.", mark)
    speech.heard(lambda said: "have not been saved" in said, mark)
    speech.heard(lambda said: spoken_as_button(said, "Save"), mark)
    for button in ("Discard", "Cancel", "Save"):
        mark = speech.mark()
        press_key(KEY_TAB)
        speech.heard(lambda said: spoken_as_button(said, button), mark)
    press_key(KEY_ESCAPE)
    wait_for("the question to close",
             lambda: not find(app, pyatspi.ROLE_PUSH_BUTTON, "Discard"))
