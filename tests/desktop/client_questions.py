"""Asks the bench, through the client library that screen readers use (libatspi; from Python, as
Orca does, through pyatspi), every question that the bench answers itself rather than its
toolkit's bridge: a text's characters, the extents and the bounded ranges of its text, text
inserted, a value set, and the properties that the bench answers (names, descriptions, children,
parents, actions, the application's toolkit and id, a text's length and caret, a value and its
range), with the argument values of the bus check (tests/desktop/bus_questions.py): ordinary ones, each
argument at its odd values, all of them odd at once.

The questions are asked by a child process that prints each question before it asks it, so that
a client that dies of an answer is caught and the question named; the child is then started again
after that question, and every question is asked. A question must be answered within a second (a
second try for a busy machine's slow turn). Prints what failed and exits 1, or prints a summary.

Arguments that pyatspi takes as enumerations (coordinates, clips) are passed to the library's own
C functions, which take any number, as a screen reader written in C passes them; so are bounded
ranges, whose array the library's Python binding reads as pointers where the library fills it with
ranges (it crashes on any text's ranges, a GTK label's too)."""

import ctypes
import subprocess
import sys
import time

import bus_questions

DEADLINE_S = bus_questions.DEADLINE_S
ODD = bus_questions.ODD
MAX_RESTARTS = 20


class GArray(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("len", ctypes.c_uint)]


class TextRange(ctypes.Structure):  # AtspiTextRange
    _fields_ = [("start", ctypes.c_int), ("end", ctypes.c_int), ("content", ctypes.c_void_p)]


class Rect(ctypes.Structure):  # AtspiRect
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)]


def c_library():
    atspi = ctypes.CDLL("libatspi.so.0")
    glib = ctypes.CDLL("libglib-2.0.so.0")
    atspi.atspi_text_get_range_extents.restype = ctypes.POINTER(Rect)
    atspi.atspi_text_get_range_extents.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                                   ctypes.c_void_p]
    atspi.atspi_text_get_bounded_ranges.restype = ctypes.POINTER(GArray)
    atspi.atspi_text_get_bounded_ranges.argtypes = [ctypes.c_void_p] + [ctypes.c_int] * 4 + [ctypes.c_uint] * 3 + [
        ctypes.c_void_p]
    glib.g_array_get_element_size.restype = ctypes.c_uint
    glib.g_array_get_element_size.argtypes = [ctypes.c_void_p]
    glib.g_array_unref.argtypes = [ctypes.c_void_p]
    glib.g_free.argtypes = [ctypes.c_void_p]
    glib.g_error_free.argtypes = [ctypes.c_void_p]
    ctypes.pythonapi.PyCapsule_GetPointer.restype = ctypes.c_void_p
    ctypes.pythonapi.PyCapsule_GetPointer.argtypes = [ctypes.py_object, ctypes.c_char_p]
    return atspi, glib


def pointer_of(accessible):
    return ctypes.pythonapi.PyCapsule_GetPointer(accessible.__gpointer__, None)


def range_extents(c, accessible, start, end, coordinates):
    atspi, glib = c
    error = ctypes.c_void_p()
    rect = atspi.atspi_text_get_range_extents(pointer_of(accessible), start, end, coordinates, ctypes.byref(error))
    if error:
        glib.g_error_free(error)
    if not rect:
        return None
    answer = (rect.contents.x, rect.contents.y, rect.contents.width, rect.contents.height)
    glib.g_free(ctypes.cast(rect, ctypes.c_void_p))
    return answer


def bounded_ranges(c, accessible, *arguments):
    """The ranges as the library gives them to a C program: an array of AtspiTextRange."""
    atspi, glib = c
    error = ctypes.c_void_p()
    array = atspi.atspi_text_get_bounded_ranges(pointer_of(accessible), *arguments, ctypes.byref(error))
    if error:
        glib.g_error_free(error)
    if not array:
        return None
    size = glib.g_array_get_element_size(ctypes.cast(array, ctypes.c_void_p))
    if size != ctypes.sizeof(TextRange):
        raise AssertionError(f"the library's ranges are {size} bytes each, not {ctypes.sizeof(TextRange)}")
    ranges = []
    for n in range(array.contents.len):
        item = TextRange.from_address(array.contents.data + n * size)
        ranges.append((item.start, item.end, ctypes.string_at(item.content).decode("utf-8") if item.content else None))
        glib.g_free(item.content)
    glib.g_array_unref(ctypes.cast(array, ctypes.c_void_p))
    return ranges


def values(types):
    return bus_questions.argument_sets(list(types))


def questions_of(accessible, c):
    """Each question as (what it asks, a call that asks it), in the same order on every run."""
    import pyatspi
    interfaces = pyatspi.listInterfaces(accessible)
    where = f"{accessible.getRoleName()} {accessible.name!r}"
    asked = [(f"{where} name", lambda: accessible.get_name()),
             (f"{where} description", lambda: accessible.get_description()),
             (f"{where} child count", lambda: accessible.get_child_count()),
             (f"{where} parent", lambda: accessible.get_parent())]
    if "Application" in interfaces:
        asked += [(f"{where} toolkit", lambda: accessible.get_toolkit_name()),
                  (f"{where} toolkit version", lambda: accessible.get_toolkit_version()),
                  (f"{where} application id", lambda: accessible.get_id())]
    if "Action" in interfaces:
        asked.append((f"{where} action count", lambda: accessible.queryAction().nActions))
    if "Text" in interfaces:
        text = accessible.queryText()
        asked += [(f"{where} character count", lambda: text.characterCount),
                  (f"{where} caret", lambda: text.caretOffset)]
        for (offset,) in values("i"):
            asked.append((f"{where} character at {offset}", lambda o=offset: text.getCharacterAtOffset(o)))
        for start, end, coordinates in values("iiu"):
            asked.append((f"{where} extents of {start}..{end} ({coordinates})",
                          lambda a=(start, end, coordinates): range_extents(c, accessible, *a)))
        for box in values("iiiiuuu"):
            asked.append((f"{where} ranges in {tuple(box)}", lambda a=tuple(box): bounded_ranges(c, accessible, *a)))
    if "EditableText" in interfaces:
        editable = accessible.queryEditableText()
        for position, inserted, length in values("isi"):
            asked.append((f"{where} insert {bus_questions.shown([position, inserted, length])}",
                          lambda a=(position, inserted, length): editable.insertText(*a)))
        asked.append((f"{where} emptied", lambda: editable.setTextContents("")))
    if "Value" in interfaces:
        value = accessible.queryValue()
        asked += [(f"{where} value", lambda: value.currentValue),
                  (f"{where} minimum", lambda: value.minimumValue),
                  (f"{where} maximum", lambda: value.maximumValue),
                  (f"{where} step", lambda: value.minimumIncrement)]
        for (number,) in values("d"):
            asked.append((f"{where} value set to {number}", lambda n=number: setattr(value, "currentValue", n)))
    return asked


def child(name, first):
    import pyatspi
    from gi.repository import Atspi, GLib
    pyatspi.setTimeout(int(DEADLINE_S * 1000 * 2), 30000)
    c = c_library()
    app = None
    deadline = time.monotonic() + 30
    while app is None and time.monotonic() < deadline:
        app = next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == name and a.childCount > 0),
                   None)
        if app is None:
            time.sleep(0.2)  # waits for the program to come up; no question is timed meanwhile
    if app is None:
        print(f"FAIL: {name} did not appear on the accessibility bus", flush=True)
        return 1
    app.set_cache_mask(Atspi.Cache.NONE)  # every property asked of the bench, none from the cache
    objects = [app] + list(pyatspi.findAllDescendants(app, lambda a: a is not None))
    number = 0
    for accessible in objects:
        for what, call in questions_of(accessible, c):
            if number >= first:
                print(f"ASK {number} {what}", flush=True)
                for attempt in range(2):
                    began = time.monotonic()
                    try:
                        call()
                    except (GLib.GError, TypeError, ValueError, OverflowError) as error:
                        if "timed out" in str(error).lower() or "Timeout" in str(error):
                            continue
                    if time.monotonic() - began <= DEADLINE_S:
                        break
                else:
                    print(f"FAIL: {what}: not answered within {DEADLINE_S} s", flush=True)
            number += 1
    title = next(a for a in objects if a.name == "Метод Стокса")
    got = bounded_ranges(c, title, 0, 0, 10**6, 10**6, 0, 0, 0)
    if got != [(0, 12, "Метод Стокса")]:
        print(f"FAIL: the title's ranges in a box around the screen: {got}", flush=True)
    print(f"DONE {number} {len(objects)}", flush=True)
    return 0


def main(name):
    failures, first, restarts = [], 0, 0
    while True:
        process = subprocess.Popen([sys.executable, __file__, "--child", name, str(first)], stdout=subprocess.PIPE,
                                   text=True)
        last, done = None, None
        for line in process.stdout:
            if line.startswith("ASK "):
                last = line[4:].rstrip("\n")
            elif line.startswith("DONE "):
                done = line.split()
            elif line.startswith("FAIL: "):
                failures.append(line[6:].rstrip("\n"))
                print(line, end="", flush=True)
        status = process.wait()
        if done is not None and status == 0:
            break
        if last is None or restarts == MAX_RESTARTS:
            failures.append(f"the client ended with status {status} before its questions were done")
            print("FAIL:", failures[-1], flush=True)
            break
        number, what = last.split(" ", 1)
        failures.append(f"the client died (status {status}) asking: {what}")
        print("FAIL:", failures[-1], flush=True)
        first, restarts = int(number) + 1, restarts + 1
    if failures:
        print(f"{len(failures)} questions failed")
        return 1
    print(f"PASS: {done[1]} questions through libatspi on {done[2]} objects, no client died, each answered within "
          f"{DEADLINE_S} s")
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "--child":
        sys.exit(child(sys.argv[2], int(sys.argv[3])))
    sys.exit(main(sys.argv[1]))
