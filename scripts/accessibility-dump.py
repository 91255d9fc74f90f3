"""The AT-SPI side of scripts/accessibility-dump: finds the bench on the accessibility bus, prints
its tree, then sets the diameter, starts and stops the stopwatch through the bus and prints what
changed."""

import sys
import time

import pyatspi
from gi.repository import GLib

STARTUP_SECONDS = 20
FALL_SECONDS = 1.5


def find_application(name):
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit(f"{name} did not appear on the accessibility bus within {STARTUP_SECONDS} s")


def value_of(acc):
    try:
        value = acc.queryValue()
    except NotImplementedError:
        return None
    return value


def text_of(acc):
    try:
        text = acc.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(acc):
    parts = [acc.getRoleName(), repr(acc.name)]
    if acc.description:
        parts.append(f"description={acc.description!r}")
    value = value_of(acc)
    if value is not None:
        parts.append(f"value={value.currentValue:g} ({value.minimumValue:g}..{value.maximumValue:g})")
    text = text_of(acc)
    if text is not None:
        parts.append(f"text={text!r}")
    states = acc.getState()
    if not states.contains(pyatspi.STATE_SHOWING):
        parts.append("[not showing]")
    if states.contains(pyatspi.STATE_FOCUSED):
        parts.append("[focused]")
    if states.contains(pyatspi.STATE_CHECKED):
        parts.append("[checked]")
    return "  ".join(parts)


def dump(acc, depth=0):
    print("  " * depth + describe(acc))
    for child in acc:
        if child is not None:
            dump(child, depth + 1)


def find(acc, name, role=None):
    return pyatspi.findDescendant(
        acc, lambda a: a.name == name and (role is None or a.getRole() == role), True)


def main():
    app = find_application(sys.argv[1])
    print("== the tree")
    dump(app)

    diameter = find(app, "Диаметр шарика", pyatspi.ROLE_SCROLL_BAR)
    # (the readout is named by its name and its value)
    readout = pyatspi.findDescendant(app, lambda a: a.name.startswith("Выбранный диаметр шарика"), True)
    display = find(app, "Время падения шарика, секунды")
    start = find(app, "ВКЛ", pyatspi.ROLE_PUSH_BUTTON)
    stop = find(app, "ВЫКЛ", pyatspi.ROLE_PUSH_BUTTON)

    events = {}

    def heard(event):
        key = (event.type, event.source.name if event.source else None)
        events[key] = events.get(key, 0) + 1

    pyatspi.Registry.registerEventListener(
        heard, "object:text-changed", "object:property-change:accessible-value",
        "object:property-change:accessible-name", "object:state-changed:showing")

    def set_diameter():
        value_of(diameter).currentValue = 16
        GLib.timeout_add(300, press_start)
        return False

    def press_start():
        print("\n== after the diameter 16 was set through the bus")
        print(describe(diameter))
        print(describe(readout))
        start.queryAction().doAction(0)
        GLib.timeout_add(int(FALL_SECONDS * 1000), press_stop)
        return False

    def press_stop():
        stop.queryAction().doAction(0)
        GLib.timeout_add(300, report)
        return False

    def report():
        print(f"\n== after ВКЛ and, {FALL_SECONDS} s later, ВЫКЛ, pressed through the bus")
        print(describe(display))
        for name in ("10 градусов", "20 градусов", "30 градусов", "50 градусов"):
            print(describe(find(app, name, pyatspi.ROLE_RADIO_BUTTON)))
        print("\n== change events heard (event, source: count)")
        for (kind, source), count in sorted(events.items()):
            print(f"{kind}  {source!r}: {count}")
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(100, set_diameter)
    pyatspi.Registry.start()


main()
