"""A blind student's whole experiment with the screen reader Orca: the bench worked by keys alone
(Tab through every control, the diameter by the arrows, a temperature, ВКЛ, ВЫКЛ, the display
read, СБРОС), on the desktop or on the page in Firefox or Chromium, and what Orca says checked at
each step: each control's name, role and state, the diameter after each change (once), that the
run started and, after ВЫКЛ, the fall time (once, not on each tick of the stopwatch); on the page
also the title as a heading and the reference table row by row. The notice has no key path (it
opens by a double click on the title alone), so no step opens it.

Orca runs in a PID namespace of its own (one Orca per user: its launcher ends any other), with
its speech taken from its debug output through a pseudo-terminal (a file would be buffered) and
no speech server: a stand-in for the speech-dispatcher client module makes it log what it would
say and send it nowhere. Every wait is for a line of speech, with a limit only for a failure.
Prints what Orca said, step by step; exits 1 on a failure. STOKES_ORCA_LOG=FILE keeps Orca's whole
debug output in FILE.
  orca_speech.py desktop PROGRAM | firefox PAGE | chromium PAGE   (inside tests/shared/under-x)"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

WAIT_S = 30  # the limit of a wait for speech; reached only when what is awaited never comes
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: ?\{.*)?$")
NUMBER = r"[0-9]+(?:,[0-9]+)?"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


class Orca:
    def __init__(self, home):
        self.lines, self.said = [], []
        self.changed = threading.Condition()
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
                        XDG_CACHE_HOME=f"{home}/.cache", GNOME_ACCESSIBILITY="1", LANG="C.UTF-8")
        os.makedirs(f"{home}/.local/share/orca")
        settings = {"enableSpeech": True, "enableBraille": False, "enableBrailleMonitor": False, "enableSound": False,
                    "enableKeyEcho": True, "enableTutorialMessages": False}
        with open(f"{home}/.local/share/orca/user-settings.conf", "w") as file:
            json.dump({"general": settings, "profiles": {"default": {"profile": ["Default", "default"]}},
                       "pronunciations": {}, "keybindings": {}}, file)
        # No speech server: Orca logs each utterance and says it nowhere.
        os.makedirs(f"{home}/no-speech/speechd")
        with open(f"{home}/no-speech/speechd/__init__.py", "w") as file:
            file.write("raise ImportError('no speech server in the checks')\n")
        self.env["PYTHONPATH"] = f"{home}/no-speech"
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env)
        until(lambda: "unix:" in subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True,
                                                text=True).stdout, "the accessibility bus")
        # (the terminal's other end stays open here: a terminal with none open reads as ended)
        self.master, self.slave = os.openpty()
        # Orca in a PID namespace of its own, with a /proc of its own, so that its launcher's look for
        # another Orca of the user finds none, and its --replace kills none. Only /proc is made private
        # to the namespace, not the root, which a chroot's is not a mount of (unshare's --mount-proc
        # would fail there).
        in_namespace = 'mount --make-rprivate /proc && mount -t proc proc /proc && exec "$@"'
        self.process = subprocess.Popen(["unshare", "--pid", "--fork", "--mount", "--propagation", "unchanged",
                                         "--kill-child=SIGTERM", "sh", "-c", in_namespace, "orca", "orca",
                                         "--debug-file=" + os.ttyname(self.slave)], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=open(f"{home}/orca.log", "wb"))
        self.log = f"{home}/orca.log"
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_line("ORCA: Starting registry")

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            *complete, pending = (pending + chunk).split(b"\n")
            with self.changed:
                for line in complete:
                    text = line.decode("utf-8", "replace").rstrip("\r")
                    self.lines.append(text)
                    spoken = SPEECH.search(text)
                    if spoken:
                        self.said.append(spoken.group(1))
                self.changed.notify_all()

    def wait_line(self, part):
        with self.changed:
            if not self.changed.wait_for(lambda: any(part in line for line in self.lines), WAIT_S):
                with open(self.log, errors="replace") as log:
                    said = log.read()[-2000:]
                raise SystemExit(f"FAIL: Orca never logged {part!r}; it wrote:\n{said}")

    def wait_said(self, start, patterns):
        """Waits until the utterances from `start` on hold each pattern, in order; False on the limit."""
        def found():
            at = start
            for pattern in patterns:
                at = next((n + 1 for n in range(at, len(self.said)) if re.search(pattern, self.said[n])), None)
                if at is None:
                    return False
            return True
        with self.changed:
            return self.changed.wait_for(found, WAIT_S)

    def stop(self):
        if os.environ.get("STOKES_ORCA_LOG"):  # Orca's whole debug output, to look into a failure
            with open(os.environ["STOKES_ORCA_LOG"], "w") as file, self.changed:
                file.write("\n".join(self.lines) + "\n")
        self.process.terminate()
        self.bus.terminate()
        for process in (self.process, self.bus):
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()


def until(condition, what):
    deadline = time.monotonic() + WAIT_S
    while not condition():
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: no {what} within {WAIT_S} s")
        time.sleep(0.05)  # polls a thing that sends no event; no check waits on it


def reading():
    """The display's text as the accessibility bus gives it to any client, "" until it is found."""
    import pyatspi
    for application in pyatspi.Registry.getDesktop(0):
        if application is None:
            continue
        display = pyatspi.findDescendant(application, lambda o: o is not None and o.getRole() in (
            pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and o.name.startswith("Время падения шарика"))
        if display is not None:
            return display.queryText().getText(0, -1)
    return ""


def is_key_echo(utterance):
    return utterance.endswith(" ")  # Orca's echo of a key: its name and a blank ("tab ", "space ")


class Student:
    """Presses keys as a blind student does and takes what Orca says to each press: everything up to
    Orca's echo of a Shift pressed once what the step awaited was said."""

    def __init__(self, orca):
        self.orca = orca
        self.steps = []

    def step(self, title, keys, *wanted, counted=()):
        start = len(self.orca.said)
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        heard = self.orca.wait_said(start, wanted)
        end_mark = len(self.orca.said)
        subprocess.run(["xdotool", "key", "Shift_L"], check=True)
        if not self.orca.wait_said(end_mark, [r"^left shift $"]):
            fail(f"{title}: Orca did not echo the Shift that ends the step")
        with self.orca.changed:
            said = self.orca.said[start:]
        shift = max(n for n, utterance in enumerate(said) if utterance == "left shift ")
        said = [utterance for utterance in said[:shift] if not is_key_echo(utterance)]
        self.steps.append((title, keys, said))
        print(f"{title} [{' '.join(keys)}]: " + " | ".join(said), flush=True)
        if not heard:
            fail(f"{title}: not said {list(wanted)}, only {said}")
        for pattern, times in counted:
            count = sum(1 for utterance in said if re.search(pattern, utterance))
            if count != times:
                fail(f"{title}: {pattern!r} said {count} times, not {times}: {said}")
        return said


def experiment(student, web, where_am_i=True):
    """The run, the same on every backend but for the roles' words."""
    bar = r"Диаметр шарика 14 spin button" if web else r"Диаметр шарика scroll bar 14"
    text = "entry" if web else "text"
    student.step("Tab to ВЫКЛ", ["Tab"], r"^ВЫКЛ push button", r"^Остановить секундомер")
    student.step("Tab to СБРОС", ["Tab"], r"^СБРОС push button", r"^Вернуть шарик наверх и обнулить секундомер")
    student.step("Tab to the display", ["Tab"], rf"^Время падения шарика, секунды {text}")
    student.step("Tab to the temperatures", ["Tab"], r"^Температура жидкости panel", r"^10 градусов",
                 r"selected radio button")
    student.step("Tab to the diameter", ["Tab"], bar, r"в делениях шкалы, от 14 до 16")
    for key, diameter in (("Up", 15), ("Up", 16), ("Down", 15)):
        said = student.step(f"{key}: diameter {diameter}", [key], rf"\b{diameter}\b",
                            counted=[(rf"\b{diameter}\b", 1)])
        if any("Выбранный диаметр" in utterance for utterance in said):
            fail(f"{key}: the readout is said besides the bar: {said}")
    student.step("Shift+Tab to the temperatures", ["shift+Tab"], r"10 градусов")
    student.step("Right to 20 degrees", ["Right"], r"20 градусов", r"not selected")
    student.step("Space selects 20 degrees", ["space"], r"^selected")
    student.step("Tab to the diameter again", ["Tab"], r"Диаметр шарика")
    student.step("Tab to ВКЛ", ["Tab"], r"ВКЛ push button")
    # (the desktop tells it as a notification, the page through a live region)
    student.step("Space: ВКЛ", ["space"], r"^(notification )?Шарик падает, секундомер запущен\.?$",
                        counted=[(r"Шарик падает, секундомер запущен", 1), (r"Время падения", 0)])
    student.step("Tab to ВЫКЛ", ["Tab"], r"^ВЫКЛ push button", counted=[(r"Время падения", 0)])
    # As a student waits for the ball: the stopwatch has shown a reading (a stop within its first
    # tenth of a second would leave the display as it was, with no fall time to tell).
    until(lambda: re.fullmatch(NUMBER, reading()), "reading of the stopwatch")
    told = rf"^(notification )?Время падения шарика, секунды ({NUMBER})\.?$"
    said = student.step("Space: ВЫКЛ", ["space"], told, counted=[(r"Время падения шарика, секунды [0-9]", 1)])
    fall = next((re.match(told, utterance).group(2) for utterance in said if re.match(told, utterance)), None)
    if fall is not None and not float(fall.replace(",", ".")) > 0:
        fail(f"the fall time said is {fall}")
    student.step("Tab to СБРОС", ["Tab"], r"^СБРОС push button")
    said = student.step("Tab to the display", ["Tab"], rf"^Время падения шарика, секунды {text}")
    if fall is not None and not any(fall in utterance for utterance in said):
        fail(f"the display is read without the fall time {fall}: {said}")
    # (Orca's "where am I" on the display says nothing in Chromium: its web script finds neither
    # the field's name nor its text there, where Firefox gives both)
    if fall is not None and where_am_i:
        student.step("Where am I, on the display", ["KP_Enter"], re.escape(fall))
    student.step("Shift+Tab to СБРОС", ["shift+Tab"], r"^СБРОС push button")
    student.step("Space: СБРОС, then Tab to the display", ["space", "Tab"], rf"^Время падения шарика, секунды {text}",
                 counted=[(r"Время падения шарика, секунды [0-9]", 0)])
    student.step("Tab to the temperatures: 10 degrees again", ["Tab"], r"10 градусов", r"selected radio button")


def desktop(program):
    home = tempfile.mkdtemp(prefix="orca-")
    orca = Orca(home)
    bench = subprocess.Popen([program], env=dict(orca.env, QT_QPA_PLATFORM="xcb"), stderr=subprocess.DEVNULL)
    student = Student(orca)
    try:
        student.step("The bench comes up", [], r"^МЕТОД СТОКСА frame", r"^ВКЛ push button",
                     r"^Отпустить шарик и запустить секундомер")
        experiment(student, web=False)
    finally:
        bench.kill()
        orca.stop()
        shutil.rmtree(home, ignore_errors=True)


def browser(engine, page):
    home = tempfile.mkdtemp(prefix="orca-")
    orca = Orca(home)
    profile = f"{home}/profile"
    os.makedirs(profile)
    url = "file://" + os.path.abspath(page)
    if engine == "firefox":
        with open(f"{profile}/user.js", "w") as file:
            for preference in ('"browser.shell.checkDefaultBrowser", false', '"browser.aboutwelcome.enabled", false',
                               '"datareporting.policy.dataSubmissionEnabled", false',
                               '"browser.startup.homepage_override.mstone", "ignore"',
                               '"browser.sessionstore.resume_from_crash", false'):
                file.write(f"user_pref({preference});\n")
        command = ["firefox-esr", "--no-remote", "--profile", profile, url]
        window = r"Mozilla Firefox frame"  # (its title may come after the window's first words)
    else:
        command = ["chromium", "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
                   "--disable-gpu", f"--user-data-dir={profile}", url]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        # (no offer to translate the Russian page, an alert that Orca would read first)
        os.makedirs(f"{profile}/Default")
        with open(f"{profile}/Default/Preferences", "w") as file:
            json.dump({"translate": {"enabled": False}}, file)
        window = r"Chromium frame"  # (its title may come after the window's first words)
    browser_process = subprocess.Popen(command, env=orca.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    student = Student(orca)
    try:
        # (Orca reads the page as it loads, from its start or from ВКЛ, which has the focus)
        student.step("The page comes up", [], window, r"^Отпустить шарик и запустить секундомер\.?$")
        experiment(student, web=True, where_am_i=engine != "chromium")
        # In browse mode: the title by the heading key, the table by the list key and the arrows.
        student.step("H: the heading", ["h"], r"^Метод Стокса heading level 1")
        # The list key reads the list, and Down reads on, row by row, each temperature with its
        # coefficient (an engine reads the rows with the list, another on the next line).
        rows = ["10 градусов: 2,44", "20 градусов: 0,98", "30 градусов: 0,45", "50 градусов: 0,13"]
        said = student.step("L: the reference table", ["l"], r"^List with 4 items")
        heard = [row for utterance in said for row in rows if re.match(rf"^{re.escape(row)}\.?$", utterance)]
        for _ in range(len(rows)):
            if len(heard) == len(rows):
                break
            said = student.step("Down: the table read on", ["Down"], rf"^{re.escape(rows[len(heard)])}\.?$")
            heard += [row for utterance in said for row in rows if re.match(rf"^{re.escape(row)}\.?$", utterance)]
        if heard != rows:
            fail(f"the table's rows read as {heard}, not {rows}")
    finally:
        browser_process.terminate()
        try:
            browser_process.wait(10)
        except subprocess.TimeoutExpired:
            browser_process.kill()
        orca.stop()
        shutil.rmtree(home, ignore_errors=True)


def main():
    began = time.monotonic()
    if sys.argv[1] == "desktop":
        desktop(sys.argv[2])
    else:
        browser(sys.argv[1], sys.argv[2])
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print(f"PASS: a whole experiment with Orca on the {sys.argv[1]}, {time.monotonic() - began:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
