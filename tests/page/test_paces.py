#!/usr/bin/python3
"""The page's paces on the testing page's own clock (advance() runs what falls due, each callback a
little late as a browser's timers come): a held arrow of the diameter bar steps at once, again
after 500 ms and then every 50 ms on that grid, pausing while the pointer is off its half; a plain click steps once; the fall and stopwatch
timers keep 100 and 10 ticks a simulated second over a long run, late callbacks or not, and the
ball and the display follow them."""


import page as bench

LATE_MS = 3  # each callback of the test clock runs this long after its time: 3 % of a stopwatch tick


class Paces(bench.PageTest):

    def setUp(self):
        super().setUp()
        self.page.testing("useTestClock", 36000, LATE_MS)

    def advance(self, ms):
        self.page.testing("advance", ms)

    def test_a_held_arrow_repeats_after_its_delay_at_its_pace(self):
        page = self.page
        page.testing("watchBarRepeats")
        page.hold_bar_arrow(up=False)  # at 14 already: every repeat is asked for, none moves it
        self.assertState(bar="14")
        self.advance(499)
        self.assertEqual(page.testing("barRepeats"), [], "a repeat before the first delay")
        self.advance(1 + 50 * 5)
        repeats = page.testing("barRepeats")
        page.release_pointer()
        self.advance(1000)
        self.assertEqual(page.testing("barRepeats"), repeats, "repeats after the release")
        expected = [500 + 50 * n + LATE_MS for n in range(5)]
        self.assertEqual(len(repeats), len(expected), f"repeats at {repeats} ms")
        for at, due in zip(repeats, expected):
            self.assertAlmostEqual(at, due, delta=1e-6, msg=f"repeats at {repeats} ms")

        # A held arrow steps once at once and once a repeat while the value moves.
        page.hold_bar_arrow(up=True)
        self.assertState(bar="15", D=" 15")
        self.advance(499)
        self.assertState(bar="15", D=" 15")
        self.advance(1 + LATE_MS)
        self.assertState(bar="16", D=" 16")
        page.release_pointer()

    def test_a_held_arrow_pauses_off_its_half_and_lets_go_wherever_released(self):
        page = self.page
        held = "return [...document.querySelectorAll('.upper-held, .lower-held')].map(e => e.id)"
        height = page.run("return document.getElementById('VScroll1').getBoundingClientRect().height")
        page.hold_bar_arrow(up=True)
        self.assertState(bar="15", D=" 15")
        page.move_pointer("VScroll1", beside=20)  # off the bar: shown raised, no repeat
        self.assertEqual(page.run(held), [])
        self.advance(2000)
        self.assertState(bar="15", D=" 15")
        page.move_pointer("VScroll1", dy=height // 4)  # over the other half: still paused
        self.advance(1000)
        self.assertState(bar="15", D=" 15")
        page.move_pointer("VScroll1", dy=-(height // 4))  # back on its half: pressed, repeating
        self.assertEqual(page.run(held), ["VScroll1"])
        self.advance(50 + LATE_MS)
        self.assertState(bar="16", D=" 16")
        page.move_pointer("VScroll1", beside=20)
        page.release_pointer()  # let go off the bar: released, nothing more
        self.assertEqual(page.run(held), [])
        page.move_pointer("VScroll1", dy=-(height // 4))
        page.testing("watchBarRepeats")
        self.advance(2000)
        self.assertEqual(page.testing("barRepeats"), [], "repeats after the release off the bar")
        self.assertState(bar="16", D=" 16")

    def test_a_plain_click_steps_once(self):
        self.page.testing("watchBarRepeats")
        self.page.bar_arrow(up=True)
        self.advance(2000)
        self.assertState(bar="15", D=" 15")
        self.assertEqual(self.page.testing("barRepeats"), [])
        self.page.bar_arrow(up=False)
        self.advance(2000)
        self.assertState(bar="14")
        self.assertEqual(self.page.testing("barRepeats"), [])

    def test_the_timers_keep_their_pace_over_a_long_run(self):
        page = self.page
        page.click("Option1")  # 10 degrees: one twip a fall tick, above the bottom after 30 s
        page.click("Command1")
        self.assertState(timers=[True, True], T="36000")
        fall, stopwatch = [0], [0]
        for second in range(30):
            self.advance(1000)
            fall.append(page.testing("ticks", "Timer2"))
            stopwatch.append(page.testing("ticks", "Timer1"))
        for name, counts, per_second in (("fall", fall, 100), ("stopwatch", stopwatch, 10)):
            with self.subTest(name):
                # The tick due at the end of a second runs just after it: one short at first, then
                # exactly the pace, each simulated second.
                self.assertEqual(counts[1], per_second - 1, f"{name} ticks by the second: {counts}")
                self.assertEqual({b - a for a, b in zip(counts[1:], counts[2:])}, {per_second},
                                 f"{name} ticks by the second: {counts}")
        state = self.assertState(timers=[True, True], ball=bench.BALL_START + fall[-1])
        self.assertAlmostEqual(float(state["Tim"].replace(",", ".")), 29.9, delta=0.01,
                               msg="the display of the last stopwatch tick")


if __name__ == "__main__":
    bench.main()
