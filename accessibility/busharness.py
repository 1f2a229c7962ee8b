"""Runs one editor on a private accessibility bus under Xvfb and hands its tree to a check.

The check scripts call run(program, state, check). Everything started here is ended here,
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

WAIT_SECONDS = 30


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Polls probe() until it returns something true; fails naming what it waited for."""
    deadline = time.monotonic() + seconds
    while True:
        result = probe()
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
    xvfb = _start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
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


def find_application(name):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def find(root, role=None, name=None, predicate=None):
    """Every accessible under root (root too) with that role and name."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if ((role is None or node.getRole() == role)
                and (name is None or node.name == name)
                and (predicate is None or predicate(node))):
            found.append(node)
        # The tab strip's 120 tabs hold nothing below them.
        if node.getRoleName() != "page tab":
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return found


def find_one(root, role=None, name=None):
    found = find(root, role, name)
    expect(len(found) == 1, f"expected one {role} named {name!r}, found {len(found)}")
    return found[0]


def states_of(node):
    return set(node.getState().getStates())


def run(program, state_bytes, check, load=True):
    """Starts program with a state file holding state_bytes and calls check(app, path); with
    load False the program starts without it, and check loads it when it needs to."""
    for tool in ("Xvfb", "dbus-daemon"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (see debian-packages.txt)", file=sys.stderr)
            return 1
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("FAIL: run this under dbus-run-session", file=sys.stderr)
        return 1
    started = []
    folder = tempfile.mkdtemp(prefix="corvanta-a11y-")
    try:
        xvfb, display = _start_display()
        started.append(xvfb)
        os.environ["DISPLAY"] = display
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        os.environ["QT_ACCESSIBILITY"] = "1"
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["NO_AT_BRIDGE"] = "0"
        started.append(_start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)

        path = os.path.join(folder, "game.zst")
        with open(path, "wb") as state:
            state.write(state_bytes)
        name = os.path.basename(program)
        started.append(_start([program, path] if load else [program], stdout=subprocess.PIPE, stderr=subprocess.PIPE))
        app = wait_for(f"{name} on the accessibility bus", lambda: find_application(name))
        wait_for(f"{name}'s window", lambda: app.childCount > 0)
        check(app, path)
        print(f"PASS: {name}")
        return 0
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    except Exception:  # a broken bus or tree: say where
        traceback.print_exc()
        return 1
    finally:
        for process in reversed(started):
            _stop(process)
        shutil.rmtree(folder, ignore_errors=True)
