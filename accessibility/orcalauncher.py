"""Starts Orca as /usr/bin/orca does, with its debug log: python3 orcalauncher.py LOG

Two things differ from a plain start. The log is opened line-buffered, so that what Orca says
is in it as Orca says it (orca --debug-file buffers it in blocks). And Orca does not refuse to
start beside another Orca of the same user: that one speaks for another desktop, and the
checks of the three programs may run side by side, each on a bus of its own.
"""

import runpy
import sys

from orca import debug

LAUNCHER = "/usr/bin/orca"

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
launcher = runpy.run_path(LAUNCHER, run_name="orca_launcher")
main = launcher.get("main")
if main is None:
    sys.exit(f"{LAUNCHER} defines no main(): this Orca starts otherwise")
if "otherOrcas" in main.__globals__:
    main.__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca"]
sys.exit(main())
