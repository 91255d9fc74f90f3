"""The browser engine that a check runs in, named by STOKES_BROWSER: chromium (the default),
firefox or webkit. A check whose engine is not installed ends with SKIPPED (77), which the suite
reports as skipped."""

import os
import sys

import chromium
import firefox
import webkit

ENGINES = {"chromium": chromium, "firefox": firefox, "webkit": webkit}
SKIPPED = 77


def name():
    chosen = os.environ.get("STOKES_BROWSER", "chromium")
    if chosen not in ENGINES:
        raise SystemExit(f"STOKES_BROWSER={chosen}: not one of {', '.join(ENGINES)}")
    return chosen


def start(viewport, scale):
    return ENGINES[name()].Browser(viewport, scale)


def skip_when_absent():
    if not ENGINES[name()].present():
        print(f"{name()} is not installed here (scripts/install-deps test installs it): skipped", file=sys.stderr)
        sys.exit(SKIPPED)
