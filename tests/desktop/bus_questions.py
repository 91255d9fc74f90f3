"""Asks the bench every question that its objects list on the accessibility bus (AT-SPI): on every
object, each method of each interface that the bus's introspection (org.freedesktop.DBus.
Introspectable) names, with ordinary and odd arguments (0, -1, the ends of the integer range, huge
ranges, every coordinate and clip kind, empty and long strings, numbers that are none), with no
arguments and with arguments of the wrong kind, and every property by Get, Set and GetAll, also
under names that are no property. Each question must be answered, by a reply or by an error,
within a second. Then the bench must still be running and answering. Prints what failed and exits
1, or prints a summary."""

import math
import sys
import time
import xml.etree.ElementTree as ElementTree

from gi.repository import Gio, GLib

DEADLINE_S = 1.0
STARTUP_SECONDS = 30
INT_MIN, INT_MAX, UINT_MAX = -2**31, 2**31 - 1, 2**32 - 1
ROOT = "/org/a11y/atspi/accessible/root"
PROPERTIES = "org.freedesktop.DBus.Properties"
ATSPI = "org.a11y.atspi."
# Arguments by their D-Bus type, an ordinary one first.
ODD = {
    "i": [0, 1, -1, -2, INT_MIN, INT_MAX],
    "u": [0, 1, 2, 3, 4, UINT_MAX],
    "n": [0, -1, 2**15 - 1],
    "b": [True, False],
    "d": [0.0, 15.0, -1.0, 1e308, -1e308, math.nan, math.inf],
    "s": ["", "x", "Ж", "7" * 100000],
    "v": [GLib.Variant("i", 0), GLib.Variant("s", ""), GLib.Variant("d", math.nan), GLib.Variant("d", 1e308)],
}
failures = []
questions = 0


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


class Gone(Exception):
    pass


class Reply(tuple):
    """A reply's values, told apart from an error's message."""


def connect():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def find_application(bus, name):
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        apps = bus.call_sync("org.a11y.atspi.Registry", ROOT, "org.a11y.atspi.Accessible", "GetChildren", None,
                             None, 0, 5000, None).unpack()[0]
        for service, path in apps:
            try:
                got = bus.call_sync(service, path, PROPERTIES, "Get",
                                    GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None, 0, 5000,
                                    None).unpack()[0]
            except GLib.Error:
                continue
            if got == name:
                return service
        time.sleep(0.2)  # waits for the program to come up; no question is timed meanwhile
    sys.exit(f"{name} did not appear on the accessibility bus within {STARTUP_SECONDS} s")


def variant(signature, values):
    return GLib.Variant(f"({signature})", tuple(values)) if signature else None


def ask(bus, service, path, interface, method, signature, values):
    """One question, answered within the deadline: once more with the same deadline before it counts
    as unanswered, so that a busy machine's single slow turn is not taken for a question never
    answered. A program that is gone ends the run."""
    global questions
    questions += 1
    parameters = variant(signature, values)
    for _ in range(2):
        began = time.monotonic()
        try:
            reply = bus.call_sync(service, path, interface, method, parameters, None,
                                  Gio.DBusCallFlags.NO_AUTO_START, int(DEADLINE_S * 1000), None)
            answered = Reply(reply.unpack())
        except GLib.Error as error:
            if "ServiceUnknown" in error.message or "NoReply" in error.message and "disconnected" in error.message:
                fail(f"{path} {interface}.{method}{shown(values)}: the program is gone ({error.message})")
                raise Gone() from error
            answered = None if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT) else error.message
        if answered is not None and time.monotonic() - began <= DEADLINE_S:
            return answered
    fail(f"{path} {interface}.{method}{shown(values)}: not answered within {DEADLINE_S} s")
    return None


def shown(values):
    text = repr(tuple(values))
    return text if len(text) < 80 else text[:60] + "...)"


def argument_sets(signature_types):
    """The ordinary arguments, each argument's odd values with the others ordinary, and every
    argument at its n-th odd value at once."""
    pools = [ODD[t] for t in signature_types]
    base = [pool[0] for pool in pools]
    sets = [base]
    for position, pool in enumerate(pools):
        for value in pool[1:]:
            sets.append(base[:position] + [value] + base[position + 1:])
    for n in range(1, max((len(pool) for pool in pools), default=1)):
        sets.append([pool[n % len(pool)] for pool in pools])
    return sets


def described(bus, service, path):
    xml = bus.call_sync(service, path, "org.freedesktop.DBus.Introspectable", "Introspect", None,
                        GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
    return ElementTree.fromstring(xml)


def objects_of(bus, service):
    found, todo = [], [ROOT]
    while todo:
        path = todo.pop()
        if path in found:
            continue
        found.append(path)
        children = bus.call_sync(service, path, "org.a11y.atspi.Accessible", "GetChildren", None, None, 0, 5000,
                                 None).unpack()[0]
        todo += [child for owner, child in children if owner == service]
    return found


def replies_ordinarily(bus, service, path, interface):
    """Whether the interface's methods take their ordinary arguments (0, "", ...) with a reply: the
    actions only where the object has an action at index 0, the application's bus address never
    (the toolkit keeps no bus of the application's own)."""
    if interface == "org.a11y.atspi.Action":
        count = ask(bus, service, path, PROPERTIES, "Get", "ss", [interface, "NActions"])
        return isinstance(count, Reply) and count[0] > 0
    return interface.startswith(ATSPI) and interface != "org.a11y.atspi.Application"


def path_named(bus, service, name):
    for path in objects_of(bus, service):
        got = bus.call_sync(service, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ATSPI + "Accessible", "Name")),
                            None, 0, 5000, None).unpack()[0]
        if got == name:
            return path
    return None


def ask_everything(bus, service, path):
    interfaces = described(bus, service, path).findall("interface")
    for interface in interfaces:
        name = interface.get("name")
        if name == PROPERTIES:
            continue
        for method in interface.findall("method"):
            types = [arg.get("type") for arg in method.findall("arg") if arg.get("direction", "in") == "in"]
            if any(t not in ODD for t in types):
                fail(f"{path} {name}.{method.get('name')}: no odd arguments for {''.join(types)}")
                continue
            for n, values in enumerate(argument_sets(types)):
                answer = ask(bus, service, path, name, method.get("name"), "".join(types), values)
                if n == 0 and isinstance(answer, str) and replies_ordinarily(bus, service, path, name):
                    fail(f"{path} {name}.{method.get('name')}{shown(values)}: {answer}")
            # A short question and one of the wrong kind.
            if types:
                ask(bus, service, path, name, method.get("name"), "", [])
                ask(bus, service, path, name, method.get("name"), "s" * len(types), ["1"] * len(types))
        names = [p.get("name") for p in interface.findall("property")]
        # Properties, also under the names of methods, which the toolkit's bridge once took for them.
        for prop in names + ["", "Text", "BoundedRanges", "ChildAtIndex", "Id", "No such property"]:
            answer = ask(bus, service, path, PROPERTIES, "Get", "ss", [name, prop])
            if prop in names and not isinstance(answer, Reply):
                fail(f"{path} the property {name}.{prop}: {answer}")
            for value in ODD["v"]:
                ask(bus, service, path, PROPERTIES, "Set", "ssv", [name, prop, value])
        if name.startswith(ATSPI):
            answer = ask(bus, service, path, PROPERTIES, "GetAll", "s", [name])
            if not isinstance(answer, Reply) or sorted(answer[0]) != sorted(names):
                fail(f"{path} all properties of {name}: {answer}, not {sorted(names)}")
    for odd in ["", "org.a11y.atspi.", "org.a11y.atspi.Nothing", PROPERTIES]:
        ask(bus, service, path, PROPERTIES, "GetAll", "s", [odd])
        ask(bus, service, path, PROPERTIES, "Get", "ss", [odd, "Name"])
    for short in (("Get", "s", [""]), ("GetAll", "", []), ("Set", "ss", ["", ""])):
        ask(bus, service, path, PROPERTIES, *short)


def main():
    bus = connect()
    service = find_application(bus, sys.argv[1])
    paths = objects_of(bus, service)
    for path in paths:
        ask_everything(bus, service, path)
    # Objects that the questions opened (a notice) are asked too.
    for path in objects_of(bus, service):
        if path not in paths:
            ask_everything(bus, service, path)
    if not isinstance(ask(bus, service, ROOT, "org.a11y.atspi.Accessible", "GetChildren", "", []), Reply):
        fail("the bench no longer answers after the questions")
    if failures:
        print(f"{len(failures)} of {questions} questions failed")
        return 1
    print(f"PASS: {questions} questions on {len(paths)} objects, each answered within {DEADLINE_S} s")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Gone:
        print(f"the program ended after {questions} questions")
        sys.exit(1)
