"""Asks the bench's texts over the accessibility bus (AT-SPI) what a screen reader asks: the
character, word, sentence and line at, before and after every kind of offset (before the start, at
it, inside, at the end, past it, the ends of the integer range), ranges of text and their extents,
characters, attributes and selections, each with a short deadline; on every label, the diameter
readout and the display, empty and typed into. Checks a few answers, then that the bench still runs
a fall. Prints what failed and exits 1, or prints a summary."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

import bus_questions

DEADLINE_MS = 2000
STARTUP_SECONDS = 30
INT_MIN, INT_MAX = -2**31, 2**31 - 1
BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
failures = []
questions = 0


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


class Unanswered(Exception):
    pass


def ask(where, what, call, *arguments):
    """One question, answered within the deadline; a program that no longer answers ends the run."""
    global questions
    questions += 1
    began = time.monotonic()
    try:
        answer = call(*arguments)
    except GLib.GError as error:
        fail(f"{where}: {what}{arguments}: {error.message}")
        raise Unanswered() from error
    took = (time.monotonic() - began) * 1000
    if took > DEADLINE_MS:
        fail(f"{where}: {what}{arguments} took {took:.0f} ms")
    return answer


def offsets_of(length):
    inside = sorted({1, length // 2, length - 1} - {0, length})
    return [INT_MIN, -2, -1, 0, *[o for o in inside if 0 < o < length], length, length + 1, INT_MAX]


def ask_everything(where, text):
    length = text.characterCount
    offsets = offsets_of(length)
    for offset in offsets:
        for name, boundary in BOUNDARIES.items():
            for kind, call in (("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset),
                               ("after", text.getTextAfterOffset)):
                ask(where, f"text {kind} offset, {name}, ", call, offset, boundary)
        ask(where, "character at ", text.getCharacterAtOffset, offset)
        ask(where, "attributes at ", text.getAttributes, offset)
        ask(where, "attribute run at ", text.getAttributeRun, offset, True)
        for coordinates in (pyatspi.DESKTOP_COORDS, pyatspi.WINDOW_COORDS):
            ask(where, "character extents ", text.getCharacterExtents, offset, coordinates)
        for end in offsets:
            ask(where, "text ", text.getText, offset, end)
            ask(where, "range extents ", text.getRangeExtents, offset, end, pyatspi.DESKTOP_COORDS)
    ask(where, "default attributes", text.getDefaultAttributes)
    ask(where, "offset at point ", text.getOffsetAtPoint, 0, 0, pyatspi.DESKTOP_COORDS)
    ask(where, "selections", lambda: text.getNSelections())
    ask(where, "selection ", text.getSelection, 0)
    ask(where, "caret", lambda: text.caretOffset)


def expect(where, what, got, wanted):
    if got != wanted:
        fail(f"{where}: {what}: {got!r}, not {wanted!r}")


def check_answers(title, table_title):
    """What the toolkit got wrong, answered right: the end of the text, odd ranges, characters."""
    text = title.queryText()
    whole = "Метод Стокса"
    expect("title", "word at -1", text.getTextAtOffset(-1, pyatspi.TEXT_BOUNDARY_WORD_START), ("", 12, 12))
    expect("title", "word at the end", text.getTextAtOffset(12, pyatspi.TEXT_BOUNDARY_WORD_START), ("", 12, 12))
    expect("title", "word before the end", text.getTextBeforeOffset(12, pyatspi.TEXT_BOUNDARY_WORD_START),
           ("Стокса", 6, 12))
    expect("title", "word at 2", text.getTextAtOffset(2, pyatspi.TEXT_BOUNDARY_WORD_START), ("Метод", 0, 5))
    expect("title", "word after 2", text.getTextAfterOffset(2, pyatspi.TEXT_BOUNDARY_WORD_START), (" ", 5, 6))
    expect("title", "sentence at -1", text.getTextAtOffset(-1, pyatspi.TEXT_BOUNDARY_SENTENCE_START),
           ("", 12, 12))
    expect("title", "sentence at 0", text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_SENTENCE_START),
           (whole, 0, 12))
    expect("title", "text past the end", text.getTextAtOffset(13, pyatspi.TEXT_BOUNDARY_CHAR), ("", -1, -1))
    expect("title", "text of the whole integer range", text.getText(INT_MIN, INT_MAX), whole)
    expect("title", "text from INT_MIN to 1000", text.getText(INT_MIN, 1000), whole)
    expect("title", "character at 0", text.getCharacterAtOffset(0), ord("М"))
    expect("title", "character at the end", text.getCharacterAtOffset(12), 0)
    first = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    last = text.getCharacterExtents(11, pyatspi.DESKTOP_COORDS)
    if not (first[2] > 0 and last[0] > first[0]):
        fail(f"title: character extents do not follow the text: first {first}, last {last}")
    check_range_extents("title", text, [(0, 1), (2, 5), (11, 12), (0, 12), (0, -1), (5, 6)])
    check_bounded_ranges(text)
    # The table's title shows on four lines; the lines are those drawn.
    lines = []
    offset = 0
    table = table_title.queryText()
    while offset < table.characterCount:
        line, start, end = table.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        lines.append(line)
        offset = end
    expect("table title", "lines", [line.strip() for line in lines],
           ["Зависимость", "коэффициента", "вязкости от", "температуры"])


def box_around(a, b):
    """The smallest box (x, y, width, height) around two boxes."""
    left, top = min(a[0], b[0]), min(a[1], b[1])
    return (left, top, max(a[0] + a[2], b[0] + b[2]) - left, max(a[1] + a[3], b[1] + b[3]) - top)


def check_range_extents(where, text, ranges):
    """A range's box on one line: exactly the box around its first and its last character, in the
    screen's coordinates and the window's."""
    for start, end in ranges:
        last = (text.characterCount if end == -1 else end) - 1
        for coordinates in (pyatspi.DESKTOP_COORDS, pyatspi.WINDOW_COORDS):
            wanted = box_around(text.getCharacterExtents(start, coordinates),
                                text.getCharacterExtents(last, coordinates))
            expect(where, f"extents of {start}..{end} ({coordinates})",
                   tuple(text.getRangeExtents(start, end, coordinates)), wanted)


def check_bounded_ranges(text):
    """The title's text within boxes: the characters that a box cuts count as the clips say. Asked
    over the bus itself: the library's own reading of a range that is not empty crashes."""
    bus = bus_questions.connect()
    service = bus_questions.find_application(bus, sys.argv[1])
    path = bus_questions.path_named(bus, service, "Метод Стокса")

    def bounded(box, coordinates, x_clip, y_clip):
        reply = bus.call_sync(service, path, "org.a11y.atspi.Text", "GetBoundedRanges",
                              GLib.Variant("(iiiiuuu)", (*box, coordinates, x_clip, y_clip)), None, 0, DEADLINE_MS,
                              None)
        return [(start, end, content) for start, end, content, _ in reply.unpack()[0]]

    none, low, high, both = (pyatspi.TEXT_CLIP_NONE, pyatspi.TEXT_CLIP_MIN, pyatspi.TEXT_CLIP_MAX,
                             pyatspi.TEXT_CLIP_BOTH)
    whole = text.getRangeExtents(0, 12, pyatspi.DESKTOP_COORDS)
    expect("title", "text in the box around it", bounded(whole, pyatspi.DESKTOP_COORDS, both, both),
           [(0, 12, "Метод Стокса")])
    expect("title", "text in a box far from it",
           list(text.getBoundedRanges(0, 0, 10, 10, pyatspi.DESKTOP_COORDS, none, none)), [])
    # From the middle of "т" (2) to the middle of "д" (4), on the line's full height.
    for coordinates in (pyatspi.DESKTOP_COORDS, pyatspi.WINDOW_COORDS):
        t = text.getCharacterExtents(2, coordinates)
        d = text.getCharacterExtents(4, coordinates)
        left, right = t[0] + t[2] // 2, d[0] + d[2] // 2
        box = (left, t[1], right - left, t[3])
        for x_clip, wanted in ((none, [(2, 5, "тод")]), (low, [(3, 5, "од")]), (high, [(2, 4, "то")]),
                               (both, [(3, 4, "о")])):
            expect("title", f"text in the box {box} ({coordinates}), clip {x_clip}",
                   bounded(box, coordinates, x_clip, none), wanted)
        # The same box from the line's middle down: cut at its top edge.
        lower = (box[0], box[1] + box[3] // 2, box[2], box[3])
        expect("title", f"text in the box {lower}, clipped at the top",
               bounded(lower, coordinates, none, low), [])
        expect("title", f"text in the box {lower}, clipped at the bottom",
               bounded(lower, coordinates, none, high), [(2, 5, "тод")])


def check_inserted(display):
    """Text inserted over the bus, as on-screen keyboards and dictation send it, arrives whole: its
    length counts the bytes of its UTF-8 form, -1 for all of them; a cut that splits a character
    leaves the character out."""
    editable, text = display.queryEditableText(), display.queryText()
    inserted = "Ж4,5 с"
    size = len(inserted.encode())
    for length, wanted in ((-1, inserted), (size, inserted), (size + 5, inserted), (3, "Ж4"), (1, ""),
                           (0, "")):
        editable.setTextContents("12")
        editable.insertText(1, inserted, length)
        expect("display", f"{inserted!r} inserted with the length {length}", text.getText(0, -1), f"1{wanted}2")
    editable.setTextContents("12,5 sekundy")


def find_application(name):
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit(f"{name} did not appear on the accessibility bus within {STARTUP_SECONDS} s")


def texts_below(app):
    found = []

    def walk(acc):
        for child in acc:
            if child is None:
                continue
            if child.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_HEADING, pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT):
                found.append(child)
            walk(child)

    walk(app)
    return found


def find(app, name, role):
    return pyatspi.findDescendant(app, lambda a: a.name == name and a.getRole() == role, True)


def type_into_display(display):
    window = subprocess.run(["xdotool", "search", "--name", "МЕТОД СТОКСА"], capture_output=True,
                            text=True).stdout.split()
    if not window:
        fail("the window is not found to type into")
        return
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=False)
    display.queryComponent().grabFocus()
    time.sleep(0.3)
    subprocess.run(["xdotool", "type", "--delay", "20", "12,5 sekundy"], check=True)
    time.sleep(0.3)


def main():
    pyatspi.setTimeout(DEADLINE_MS, STARTUP_SECONDS * 1000)
    app = find_application(sys.argv[1])
    texts = texts_below(app)
    names = [acc.name for acc in texts]
    for required in ("Метод Стокса", "Выбранный диаметр шарика 14", "Время падения шарика, секунды"):
        if required not in names:
            fail(f"no text named {required!r} among {names}")
    for acc in texts:
        ask_everything(f"{acc.getRoleName()} {acc.name!r} (empty)" if acc.queryText().characterCount == 0
                       else f"{acc.getRoleName()} {acc.name!r}", acc.queryText())
    title = find(app, "Метод Стокса", pyatspi.ROLE_HEADING)
    table_title = find(app, "Зависимость коэффициента вязкости от температуры", pyatspi.ROLE_LABEL)
    check_answers(title, table_title)

    display = find(app, "Время падения шарика, секунды", pyatspi.ROLE_TEXT)
    type_into_display(display)
    typed = display.queryText()
    expect("display", "text typed", typed.getText(0, -1), "12,5 sekundy")
    expect("display", "caret after typing", typed.caretOffset, typed.characterCount)
    expect("display", "word at the caret", typed.getTextAtOffset(typed.caretOffset,
                                                                 pyatspi.TEXT_BOUNDARY_WORD_START),
           ("", typed.characterCount, typed.characterCount))
    expect("display", "word before the caret", typed.getTextBeforeOffset(typed.caretOffset,
                                                                         pyatspi.TEXT_BOUNDARY_WORD_START),
           ("sekundy", 5, 12))
    ask_everything("display (typed into)", typed)
    check_inserted(display)
    check_range_extents("display", typed, [(0, 1), (3, 7), (5, 12), (0, -1)])
    # A long text pasted into the display: the extents of all of it still come at once.
    long_text = "7" * 30000  # the line edit holds 32767 characters at most
    display.queryEditableText().setTextContents(long_text)
    expect("display", "long text", display.queryText().characterCount, len(long_text))
    for end in (-1, INT_MAX, len(long_text)):
        ask("display (long text)", "range extents ", display.queryText().getRangeExtents, 0, end,
            pyatspi.DESKTOP_COORDS)

    # The bench goes on: a fall of a second, started and stopped through the bus.
    start = find(app, "ВКЛ", pyatspi.ROLE_PUSH_BUTTON)
    stop = find(app, "ВЫКЛ", pyatspi.ROLE_PUSH_BUTTON)
    start.queryAction().doAction(0)
    time.sleep(1.0)
    stop.queryAction().doAction(0)
    time.sleep(0.3)
    shown = display.queryText().getText(0, -1)
    try:
        seconds = float(shown.replace(",", "."))
    except ValueError:
        seconds = -1
    if not 0.5 <= seconds <= 5:
        fail(f"after the questions, a fall of a second shows {shown!r} in the display")

    if failures:
        print(f"{len(failures)} of {questions} questions failed")
        return 1
    print(f"PASS: {questions} questions on {len(texts) + 1} texts answered within {DEADLINE_MS} ms each; "
          f"a fall afterwards showed {shown} s")
    return 0


try:
    sys.exit(main())
except (Unanswered, GLib.GError):
    print(f"the program stopped answering after {questions} questions")
    sys.exit(1)
