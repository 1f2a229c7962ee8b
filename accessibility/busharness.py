"""Runs one editor on a private accessibility bus under Xvfb and hands its tree to a check.

The check scripts call run(program, state, checks). Everything started here is ended here,
also when a check fails, and every wait is bounded, so a broken bus ends the test with a
message rather than hanging it.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

try:
    import pyatspi
    from gi.repository import Atspi, GLib
except ImportError as missing:
    sys.exit(f"FAIL: {missing.name} is missing; debian-packages.txt names its package")

WAIT_SECONDS = 30
STATE_SIGNATURE = b"ZSNES Save State File"


class CheckFailed(Exception):
    pass


def blank_state(size):
    """Zero bytes that begin as every state does, so that a load warns of nothing."""
    state = bytearray(size)
    state[:len(STATE_SIGNATURE)] = STATE_SIGNATURE
    return state


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Polls probe() until it returns something true; fails naming what it waited for. The
    bus's events are let in between: the client library learns of new programs from them."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        try:
            result = probe()
        except GLib.Error:  # an object that left the bus meanwhile
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"gave up waiting for {what}")
        time.sleep(0.1)


def _start(command, **options):
    return subprocess.Popen(command, start_new_session=True, **options)


def _stop(process):
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=5)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def _start_display():
    """Starts Xvfb on a display it chooses itself and returns (process, display)."""
    read_end, write_end = os.pipe()
    # Without -noreset the server resets once its last client has gone, and a program that
    # connects meanwhile, the next one started, finds no display.
    xvfb = _start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                  stderr=subprocess.DEVNULL)
    os.close(write_end)
    chosen = b""
    deadline = time.monotonic() + WAIT_SECONDS
    while not chosen.endswith(b"\n"):
        if time.monotonic() > deadline or xvfb.poll() is not None:
            _stop(xvfb)
            raise CheckFailed("Xvfb did not start")
        part = os.read(read_end, 16)
        if not part:
            break
        chosen += part
    os.close(read_end)
    return xvfb, ":" + chosen.decode().strip()


def find_application(name, pid):
    """The program of that name and process on the bus; an ended one may linger there."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.name == name and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus meanwhile
            continue
    return None


def find(root, role=None, name=None, predicate=None):
    """Every accessible under root (root too) with that role and name."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            if ((role is None or node.getRole() == role)
                    and (name is None or node.name == name)
                    and (predicate is None or predicate(node))):
                found.append(node)
            # The tab strip's 120 tabs hold nothing below them.
            if node.getRoleName() != "page tab":
                stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except GLib.Error:  # gone while the walk went on, as a closed dialog's controls
            continue
    return found


def find_one(root, role=None, name=None):
    found = find(root, role, name)
    expect(len(found) == 1, f"expected one {role} named {name!r}, found {len(found)}")
    return found[0]


def states_of(node):
    return set(node.getState().getStates())


def pump(condition=None, seconds=WAIT_SECONDS):
    """Lets the bus deliver events until condition() holds or the time is up; returns
    whether it held. A condition that meets an object gone meanwhile does not hold yet."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        try:
            if condition is not None and condition():
                return True
        except GLib.Error:
            pass
        if time.monotonic() > deadline:
            return condition is None
        time.sleep(0.05)


def text_of(node):
    return node.queryText().getText(0, -1)


def window_of(app):
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    frames = [window for window in windows if window.getRole() == pyatspi.ROLE_FRAME]
    expect(len(frames) == 1, f"{app.name} shows {len(frames)} frames")
    return frames[0]


class EventLog:
    """Collects the events of one kind from the moment it is made."""

    def __init__(self, kind):
        self.kind = kind
        self.events = []
        self._listener = self.events.append
        pyatspi.Registry.registerEventListener(self._listener, kind)

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self._listener, self.kind)


SHIFT = 1 << 0
CONTROL = 1 << 2
KEY_TAB_BACKWARDS = 0xFE20  # ISO_Left_Tab: Shift+Tab
KEY_PAGE_UP = 0xFF55
KEY_PAGE_DOWN = 0xFF56


def click(node):
    """Clicks the middle of node with the first button, as the player would: without a window
    manager, this is what makes the program's window take the keyboard."""
    # On a busy machine a click that comes while the window is still being placed lands
    # beside it: the place is asked again, and the click given again, before judging.
    for _ in range(3):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        Atspi.generate_mouse_event(extents.x + extents.width // 2,
                                   extents.y + extents.height // 2, "b1c")
        if pump(lambda: pyatspi.STATE_FOCUSED in states_of(node), WAIT_SECONDS / 3):
            return
    raise CheckFailed(f"a click did not give {node.getRoleName()} {node.name!r} the focus")


def press_key(keysym, modifiers=0):
    """Presses and releases one key, with the modifiers of the mask held meanwhile."""
    if modifiers:
        Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    finally:
        if modifiers:
            Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def type_keys(text):
    """Types text, one key per character, in one quick run."""
    for character in text:
        Atspi.generate_keyboard_event(ord(character), None, Atspi.KeySynthType.SYM)


def announces(app):
    """Whether the program's Qt sends announcements: Qt 6.8 brought them."""
    version = tuple(int(part) for part in app.get_toolkit_version().split(".")[:2])
    return version >= (6, 8)


class Announcements(EventLog):
    """The texts announced from now on, where the program's Qt can announce."""

    def __init__(self, app):
        self.active = announces(app)
        self.events = []
        if self.active:
            super().__init__("object:announcement")

    def texts(self):
        return [event.any_data for event in self.events]

    def stop(self):
        if self.active:
            super().stop()


def press_into_dialog(node):
    """Presses a control that opens a modal dialog. Qt answers the press only once the
    dialog has closed, so the call is left to time out while the dialog stays open."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    expect("Press" in names, f"{node.getRoleName()} {node.name!r} offers {names}, not Press")
    Atspi.set_timeout(500, -1)
    try:
        action.doAction(names.index("Press"))
    except GLib.Error:
        pass
    finally:
        Atspi.set_timeout(-1, -1)


def check_no_controller_of_window(app):
    """No control claims to control a whole window."""
    for node in find(app):
        for relation in node.getRelationSet():
            if relation.getRelationType() != pyatspi.RELATION_CONTROLLER_FOR:
                continue
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                expect(target.getRole() != pyatspi.ROLE_FRAME,
                       f"{node.getRoleName()} {node.name!r} is the controller for the window")


def check_separators(app, expected):
    """The lines of a window are separators, and nothing but the window is a frame."""
    window = window_of(app)
    frames = [node for node in find(window) if node.getRole() == pyatspi.ROLE_FRAME]
    expect(frames == [window] or len(frames) == 1,
           f"{len(frames) - 1} controls of the window are frames")
    lines = [node for node in find(window, role=pyatspi.ROLE_SEPARATOR)
             if node.parent.getRole() not in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU)]
    expect(len(lines) == expected, f"the window has {len(lines)} separators, not {expected}")


def running(process, name):
    expect(process.poll() is None, f"{name} ended with status {process.returncode} at start")
    return True


def _unsaved_question(app):
    """The question that Exit asks where a check left edits behind, or None."""
    for node in find(app):
        if node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) \
                and node.name == "Unsaved changes":
            return node
    return None


def _exit_through_menu(app, editor):
    """Ends the program as a reader would, with File, Exit, so that it leaves as it does for
    a user, with its sanitizer reports if it was built with them. Where a check left edits,
    Exit asks first, and the reader lets them go with Discard."""
    exit_item = find_one(app, pyatspi.ROLE_MENU_ITEM, "Exit")
    press_into_dialog(exit_item)
    question = wait_for("File, Exit to end the program or ask about the edits",
                        lambda: editor.poll() is not None or _unsaved_question(app))
    if question is not True and editor.poll() is None:
        discard = find_one(question, pyatspi.ROLE_PUSH_BUTTON, "Discard")
        press_into_dialog(discard)
    try:
        status = editor.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise CheckFailed("File, Exit did not end the program")
    expect(status == 0, f"the program ended with status {status}")


def run(program, state_bytes, checks, companions=None):
    """Starts program once for each (check, load) of checks, with a state file holding
    state_bytes given on its command line where load is true, and calls check(app, path).
    All share one display and one accessibility bus, as a client library keeps its first.
    companions(folder), where given, starts the tools that listen beside the checks, such as
    a screen reader, once the bus is up, in a folder of the run's own, and returns them to be
    ended with the rest."""
    for tool in ("Xvfb", "dbus-daemon"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (see debian-packages.txt)", file=sys.stderr)
            return 1
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("FAIL: run this under dbus-run-session", file=sys.stderr)
        return 1
    started = []
    folder = tempfile.mkdtemp(prefix="corvanta-a11y-")
    name = os.path.basename(program)
    log_path = os.path.join(folder, "program.log")
    passed = False
    try:
        xvfb, display = _start_display()
        started.append(xvfb)
        os.environ["DISPLAY"] = display
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The session bus starts the accessibility bus, and that bus its registry, on the
        # first call for them; both must be given the display first. A launcher started here
        # instead could lose that race to the first call, and a registry without the display
        # makes no clicks or keys.
        subprocess.run(["dbus-update-activation-environment", f"DISPLAY={display}"],
                       check=True)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)

        if companions is not None:
            started.extend(companions(folder))
        path = os.path.join(folder, "game.zst")
        for check, load in checks:
            with open(path, "wb") as state:
                state.write(state_bytes)
            with open(log_path, "wb") as log:
                editor = _start([program, path] if load else [program],
                                stdout=subprocess.DEVNULL, stderr=log)
            started.append(editor)
            app = wait_for(f"{name} on the accessibility bus",
                           lambda: running(editor, name) and find_application(name, editor.pid))
            wait_for(f"{name}'s window", lambda: app.childCount > 0)
            check(app, path)
            _exit_through_menu(app, editor)
            print(f"PASS: {name}, {check.__name__}")
        passed = True
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
    except Exception:  # a broken bus or tree: say where
        traceback.print_exc()
    finally:
        for process in reversed(started):
            _stop(process)
        if not passed and os.path.exists(log_path):
            with open(log_path, errors="replace") as log:
                sys.stderr.write(log.read())
        # CORVANTA_KEEP_A11Y=1 keeps the run's folder, with the logs of its tools, to read.
        if not os.environ.get("CORVANTA_KEEP_A11Y"):
            shutil.rmtree(folder, ignore_errors=True)
    return 0 if passed else 1
