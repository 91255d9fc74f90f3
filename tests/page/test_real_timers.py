#!/usr/bin/python3
"""The page's own timers and clock, sampled in the page while the ball falls at 20 degrees.

Real timers on a shared machine come late now and then, and the bench does not make up a late
fall tick: the ball advances one step per tick that runs, while the stopwatch reads the clock. So
the figures are taken where noise cannot move them: the ball's speed per delivered tick (3 twips,
that is 300 twips a second at the nominal 100 ticks a second, exactly), the tick rate over a span
against the page's performance.now() with a bound above that lateness cannot break (ticks never
come faster than their interval) and a generous one below (a 60 Hz frame pacing or a longer
interval fails it), the display against the page's Date, and the desktop's rule for a late tick
under a stall of the page's thread made by the test itself."""

import statistics
import sys

import page as bench

SPAN_MS = 4000    # the span over which the rates are taken
STALL_MS = 300    # the page's thread held busy: thirty fall ticks and three stopwatch ticks late

# Samples the page every 50 ms over SPAN_MS, then holds its thread busy for STALL_MS and samples
# again once the stopwatch has ticked after the stall. Each sample is read in one task, between
# two ticks.
SAMPLE = """
const [spanMs, stallMs, done] = arguments;
const t = window.formsTesting, page = document.getElementById.bind(document);
const ball = page('Shape4'), startTop = window.__stokesTops.Shape4;
const sample = () => ({
  now: performance.now(),
  clock: (Date.now() - new Date().setHours(0, 0, 0, 0)) / 1000,
  fall: t.ticks('Timer2'), stopwatch: t.ticks('Timer1'),
  ball: t.top('Shape4'), ballRow: Math.round(1560 / 15) + Math.round(ball.getBoundingClientRect().top - startTop),
  display: page('Tim').value, start: page('T').value,
});
const samples = [sample()];
const every = setInterval(() => {
  samples.push(sample());
  if (samples[samples.length - 1].now - samples[0].now < spanMs) return;
  clearInterval(every);
  const before = sample();
  while (performance.now() - before.now < stallMs) {}
  const stallEnd = sample();
  const wait = setInterval(() => {
    const after = sample();
    if (after.stopwatch > stallEnd.stopwatch && after.now - stallEnd.now >= 50) {
      clearInterval(wait);
      done({samples, before, stallEnd, after});
    }
  }, 5);
}, 50);
"""

CLOCK = "return (Date.now() - new Date().setHours(0, 0, 0, 0)) / 1000"


def number(text):
    return float(text.replace(",", "."))


class RealTimers(bench.PageTest):

    def test_the_fall_and_the_stopwatch_on_the_page_clock(self):
        page = self.page
        page.click("Option2")
        fall_at_start = page.testing("ticks", "Timer2")
        clock_before = page.run(CLOCK)
        page.click("Command1")
        clock_after = page.run(CLOCK)
        run = page.run_async(SAMPLE, SPAN_MS, STALL_MS)
        samples, before, stall_end, after = run["samples"], run["before"], run["stallEnd"], run["after"]

        # The start time is the page's time of day at the click, to the single precision it is kept in.
        start = number(samples[0]["start"])
        self.assertTrue(clock_before - 0.01 <= start <= clock_after + 0.01,
                        f"the start time {start} s lies outside the click's {clock_before} to {clock_after} s")

        # 3 twips each delivered fall tick, also across the stall: 300 twips a second at 100 ticks;
        # drawn at the pixel of its Top.
        for s in samples + [before, stall_end, after]:
            self.assertEqual(s["ball"], bench.BALL_START + 3 * (s["fall"] - fall_at_start), f"sample {s}")
            self.assertEqual(s["ballRow"], bench.px(s["ball"]), f"sample {s}")
        first, last = samples[0], samples[-1]
        seconds = (last["now"] - first["now"]) / 1000
        fall_rate = (last["fall"] - first["fall"]) / seconds
        stopwatch_rate = (last["stopwatch"] - first["stopwatch"]) / seconds
        figures = f"{fall_rate:.2f} fall and {stopwatch_rate:.2f} stopwatch ticks a second over {seconds:.2f} s, " \
                  f"the ball {fall_rate * 3:.1f} twips a second"
        print(figures, file=sys.stderr)

        # Never faster than the intervals (three ticks' slack for the span's ends); rarely much slower.
        self.assertLessEqual(fall_rate, 100 * 1.01 + 3 / seconds, figures)
        self.assertLessEqual(stopwatch_rate, 10 * 1.01 + 3 / seconds, figures)
        windows = [(b["fall"] - a["fall"]) / ((b["now"] - a["now"]) / 1000)
                   for a in samples for b in samples if 1000 <= b["now"] - a["now"] < 1050]
        self.assertGreaterEqual(statistics.median(windows), 75, f"median fall ticks a second over 1 s windows; {figures}")
        self.assertGreaterEqual(stopwatch_rate, 5, figures)

        # The display is the clock's time since the start at the last stopwatch tick: never ahead of
        # the clock, and behind it by half a stopwatch interval in the middle.
        lags = []
        for s in samples:
            if s["display"]:
                elapsed = s["clock"] - start + (86400 if s["clock"] < start - 1 else 0)
                lags.append(elapsed - number(s["display"]))
        self.assertGreater(len(lags), len(samples) // 2, "the display stays empty")
        self.assertGreaterEqual(min(lags), -0.01, f"the display runs ahead of the page's clock by {-min(lags):.3f} s")
        self.assertLessEqual(statistics.median(lags), 0.15, f"the display lags the page's clock by {statistics.median(lags):.3f} s")

        # Held up for 300 ms, the ball is not made up: a tick or two at once, then the interval again;
        # the stopwatch reads the clock and shows the whole stall.
        since_stall = after["now"] - stall_end["now"]
        made_up = after["fall"] - stall_end["fall"]
        self.assertLessEqual(made_up, since_stall / 10 + 2,
                             f"{made_up} fall ticks in the {since_stall:.0f} ms after a stall of {STALL_MS} ms")
        shown = number(after["display"]) - number(before["display"])
        self.assertGreaterEqual(shown, STALL_MS / 1000 - 0.01,
                                f"the display moved {shown:.3f} s over a stall of {STALL_MS} ms")


if __name__ == "__main__":
    bench.main()
