#!/usr/bin/python3
"""The engine experiment of scripts/webkit-compile-race, in WebKitGTK's MiniBrowser (run under
tests/shared/under-x): PROGRAM.wasm compiled anew ROUNDS times, so that its functions start again in the
engine's interpreter each time, and read back as it warms up; prints how many rounds went wrong
(a reading that differs, or a trap) and the first few of them.

  webkit_compile_race.py PROGRAM.wasm ROUNDS"""

import base64
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "browser"))
import webkit  # noqa: E402

PAGE = """<!doctype html><title>compile race</title><script>
const bytes = Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0));
function rounds(count) {
  const wrong = [];
  for (let round = 0; round < count; ++round) {
    const program = new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports;
    program.prepare();
    for (let call = 0; call < 12; ++call) {
      try {
        const readings = program.readings(2000);
        if (readings) wrong.push('round ' + round + ', call ' + call + ': ' + readings + ' readings wrong');
      } catch (error) {
        wrong.push('round ' + round + ', call ' + call + ': ' + error.message + '\\n' + error.stack);
        break;
      }
    }
  }
  return wrong;
}
</script>"""


def main():
    program, rounds = pathlib.Path(sys.argv[1]), int(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="stokes-compile-race-") as folder:
        page = pathlib.Path(folder) / "compile-race.html"
        page.write_text(PAGE % base64.b64encode(program.read_bytes()).decode())
        browser = webkit.Browser((900, 560))
        try:
            browser.get(page.as_uri())
            wrong = []
            for _ in range(0, rounds, 40):
                wrong += browser.script("return rounds(40)")
        finally:
            browser.quit()
    print(f"{len(wrong)} of {rounds - rounds % 40 or rounds} rounds went wrong")
    for line in wrong[:3]:
        print("  " + line.splitlines()[0])


if __name__ == "__main__":
    main()
