// Random event sequences against a model of the bench. A generator with a fixed seed produces what
// a student and the machine could do (mouse clicks on the buttons and the visible options, scroll
// bar arrows and keys, double-clicks on the title, timer ticks, jumps of the clock, text typed into
// the display); each event goes to the real window and to a small model written from the bench's
// described behaviour, and after each event the two must agree and the invariants must hold.
// A failure prints the seed and a shortened event sequence that still shows it. The run also fails
// when its events never reached one of the places that the model counts (midnight crossed, the fall
// limit reached, each option clicked, mark 2 placed for each temperature and diameter, ...).
//
// STOKES_MODEL_SEED and STOKES_MODEL_EVENTS choose another seed and length (a soak run).

#include "bench_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- Events -------------------------------------------------------------------------------------

enum class Kind { Button, Option, ScrollArrow, ScrollKey, TitleDoubleClick, StopwatchTick, FallTicks, Clock, Type };

struct Event {
  Kind kind;
  int arg = 0;      // button 1..3, option 1..4, arrow +1/-1, Qt key, number of fall ticks
  float time = 0;   // Clock: the new time of day
  std::string text; // Type: what replaces the display's text
};

std::string describe(const Event& event) {
  std::ostringstream out;
  switch (event.kind) {
    case Kind::Button: out << "click Command" << event.arg; break;
    case Kind::Option: out << "click Option" << event.arg; break;
    case Kind::ScrollArrow: out << "click the " << (event.arg > 0 ? "upper" : "lower") << " arrow of VScroll1"; break;
    case Kind::ScrollKey:
      out << "key " << (event.arg == Qt::Key_Up ? "Up" : event.arg == Qt::Key_Down ? "Down"
                        : event.arg == Qt::Key_PageUp ? "PageUp" : "PageDown")
          << " on VScroll1";
      break;
    case Kind::TitleDoubleClick: out << "double-click Label9"; break;
    case Kind::StopwatchTick: out << "tick Timer1"; break;
    case Kind::FallTicks: out << event.arg << " x tick Timer2"; break;
    case Kind::Clock: out.precision(9); out << "clock " << event.time; break;
    case Kind::Type: out << "type \"" << event.text << "\" over the display"; break;
  }
  return out.str();
}

// Texts a student might type into the display: numbers in the bench's forms, garbage, and words.
const char* const kTyped[] = {"",     "0",   "12,5", "3.25", " 7 ", "-4",  "1e3", "1e999", "nan", "inf",
                              "abc",  ",",   "-",    "12,5,", "0,1015625", "86400", "пять", "1 2", "e", "+,5"};

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  Event next() {
    const unsigned roll = below(1000);
    if (roll < 70) return {Kind::Button, 1};  // start
    if (roll < 110) return {Kind::Button, 2}; // stop
    if (roll < 130) return {Kind::Button, 3}; // reset
    if (roll < 200) return {Kind::Option, 1 + int(below(4))};
    if (roll < 240) return {Kind::ScrollArrow, below(2) ? 1 : -1};
    if (roll < 270) {
      const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
      return {Kind::ScrollKey, keys[below(4)]};
    }
    if (roll < 280) return {Kind::TitleDoubleClick};
    if (roll < 480) return {Kind::StopwatchTick};
    if (roll < 720) return {Kind::FallTicks, 1};
    if (roll < 760) return {Kind::FallTicks, 1 + int(below(2000))}; // long enough to reach the limit
    if (roll < 950) return {Kind::Clock, 0, clock()};
    Event typed{Kind::Type};
    typed.text = kTyped[below(std::size(kTyped))];
    return typed;
  }

 private:
  unsigned below(unsigned n) { return unsigned(random_() % n); }
  float fraction() { return float(random_() >> 40) / float(1u << 24); }

  // The time of day moves on by a tick or more, sometimes by hours, across midnight, back, or to
  // its very ends.
  float clock() {
    const unsigned roll = below(100);
    double next = now_;
    if (roll < 70) next += 0.1 * fraction() + 0.05;
    else if (roll < 85) next += 600 * fraction();
    else if (roll < 92) next = 86399 + fraction();
    else if (roll < 96) next = 86400 * fraction(); // set back or forward by the student
    else next = below(2) ? 0.0 : 86400.0;          // the clock's ends: 86400 is what 86399.999 rounds to
    if (next >= 86400.0 && roll < 85) next -= 86400.0;
    now_ = float(next);
    return now_;
  }

  std::mt19937_64 random_;
  double now_ = 36000;
};

// ---- The model ----------------------------------------------------------------------------------

constexpr float kBallStart = 1560;
constexpr float kFallLimit = 7255;
constexpr float kMark2[4][3] = {{5640, 5160, 4680}, {6480, 6360, 5400}, {5880, 5640, 5280}, {6480, 6000, 5520}};
constexpr std::int16_t kFallSteps[4] = {1, 3, 6, 22};
constexpr double kClockResolution = 1.0 / 128; // seconds between two single-precision times of day near 86400

// The bench as a student sees it, and the one field.
struct State {
  std::string d = "14";
  int scroll = 14;
  std::string t;
  std::string tim;
  float ball = kBallStart;
  float mark2 = 5520;
  int selected = 1;
  std::array<bool, 4> visible{true, true, true, true};
  bool stopwatchOn = false;
  bool fallOn = false;
  std::int16_t fallStep = 0;
  std::size_t notices = 0;

  bool operator==(const State& other) const {
    return d == other.d && scroll == other.scroll && t == other.t && tim == other.tim && ball == other.ball &&
           mark2 == other.mark2 && selected == other.selected && visible == other.visible &&
           stopwatchOn == other.stopwatchOn && fallOn == other.fallOn && fallStep == other.fallStep &&
           notices == other.notices;
  }
};

std::string differences(const State& real, const State& model) {
  std::ostringstream out;
  out.precision(9);
  auto field = [&](const char* name, const auto& a, const auto& b) {
    if (!(a == b)) out << "  " << name << ": window " << a << ", model " << b << "\n";
  };
  auto shown = [](const std::array<bool, 4>& visible) {
    std::string s;
    for (int n = 0; n < 4; ++n) s += visible[n] ? char('1' + n) : '-';
    return s;
  };
  field("D", "\"" + real.d + "\"", "\"" + model.d + "\"");
  field("VScroll1", real.scroll, model.scroll);
  field("T", "\"" + real.t + "\"", "\"" + model.t + "\"");
  field("Tim", "\"" + real.tim + "\"", "\"" + model.tim + "\"");
  field("Shape4 Top", real.ball, model.ball);
  field("Shape5 Top", real.mark2, model.mark2);
  field("selected option", real.selected, model.selected);
  field("visible options", shown(real.visible), shown(model.visible));
  field("Timer1", real.stopwatchOn, model.stopwatchOn);
  field("Timer2", real.fallOn, model.fallOn);
  field("FallStep", real.fallStep, model.fallStep);
  field("notices", real.notices, model.notices);
  return out.str();
}

// The bench's handlers as its users are told they work. A deliberate fault can be planted to
// prove that the test finds and shortens it.
struct Model {
  State state;
  float now = 36000;
  bool plantedFault = false;
  // How far the events reached: the test fails when one of these places was never visited.
  struct {
    long applied = 0, fallMoves = 0, restingTicks = 0, stopwatchTicks = 0, midnightMends = 0, typedOver = 0;
    long notices = 0, startsRunning = 0, stopsRunning = 0, resetsRunning = 0, lockedOutAtStart = 0;
    long scrollsBlockedAtAnEnd = 0;
    std::array<long, 4> optionClicks{};
    std::array<long, 3> diameters{};   // 14, 15, 16 shown in D after a change
    long mark2Places[4][3] = {};       // mark 2 placed for each temperature and diameter
  } reached;

  // Each place that the events must reach, by name, and how often they did.
  std::vector<std::pair<std::string, long>> places() const {
    const auto& r = reached;
    std::vector<std::pair<std::string, long>> all = {
        {"a ball move", r.fallMoves},
        {"a fall tick at rest at the fall limit", r.restingTicks},
        {"a stopwatch tick", r.stopwatchTicks},
        {"a stopwatch tick across midnight", r.midnightMends},
        {"a text typed over the display", r.typedOver},
        {"an ownership notice", r.notices},
        {"a start while running", r.startsRunning},
        {"a stop while running", r.stopsRunning},
        {"a reset while running", r.resetsRunning},
        {"a start at 10 degrees hiding the other options", r.lockedOutAtStart},
        {"a scroll step at an end of the range", r.scrollsBlockedAtAnEnd},
    };
    for (int n = 0; n < 4; ++n) all.emplace_back("a click of Option" + std::to_string(n + 1), r.optionClicks[n]);
    for (int d = 0; d < 3; ++d) all.emplace_back("D showing " + std::to_string(14 + d), r.diameters[d]);
    for (int n = 0; n < 4; ++n)
      for (int d = 0; d < 3; ++d)
        all.emplace_back("mark 2 placed for Option" + std::to_string(n + 1) + " and diameter " + std::to_string(14 + d),
                         r.mark2Places[n][d]);
    return all;
  }

  bool accepts(const Event& event) const {
    return event.kind != Kind::Option || state.visible[event.arg - 1]; // a hidden option takes no click
  }

  void apply(const Event& event) {
    State& s = state;
    switch (event.kind) {
      case Kind::Button:
        if (s.stopwatchOn) ++(event.arg == 1 ? reached.startsRunning : event.arg == 2 ? reached.stopsRunning : reached.resetsRunning);
        if (event.arg == 1) start();
        if (event.arg == 2) s.stopwatchOn = s.fallOn = false;
        if (event.arg == 3) reset();
        break;
      case Kind::Option:
        ++reached.optionClicks[event.arg - 1];
        temperature(event.arg);
        break;
      case Kind::ScrollArrow: scroll(event.arg); break;
      case Kind::ScrollKey: scroll(event.arg == Qt::Key_Up || event.arg == Qt::Key_PageUp ? 1 : -1); break;
      case Kind::TitleDoubleClick:
        ++s.notices;
        ++reached.notices;
        break;
      case Kind::StopwatchTick:
        if (s.stopwatchOn) {
          // The display shows the time that really passed: a day more when the clock went past
          // midnight, and nothing when the clock has not moved on by more than its resolution
          // (the start time's text can read back a hair above the clock's reading).
          double elapsed = double(now) - *forms::TextToDouble(s.t);
          if (elapsed < 0 && elapsed > -kClockResolution) elapsed = 0;
          if (elapsed < 0) {
            elapsed += 86400;
            ++reached.midnightMends;
          }
          ++reached.stopwatchTicks;
          s.tim = forms::DoubleToText(elapsed);
        }
        break;
      case Kind::FallTicks:
        for (int i = 0; i < event.arg && s.fallOn; ++i) fall();
        break;
      case Kind::Clock: now = event.time; break;
      case Kind::Type:
        s.tim = event.text;
        ++reached.typedOver;
        break;
    }
    ++reached.applied;
  }

  void start() {
    if (state.selected == 1) {
      if (state.visible[1]) ++reached.lockedOutAtStart;
      state.visible = {true, false, false, false};
    }
    state.t = forms::SingleToText(now);
    state.stopwatchOn = state.fallOn = true;
  }

  void reset() {
    state.tim = "0"; // a number minus itself, or zero for a display that is no number
    state.ball = kBallStart;
    state.selected = 1;
    state.visible = {true, true, true, true};
    state.stopwatchOn = state.fallOn = false;
  }

  void temperature(int option) {
    state.selected = option;
    const auto diameter = forms::TextToDouble(state.d);
    for (int column = 0; column < 3; ++column)
      if (diameter == 14.0 + column) {
        state.mark2 = kMark2[option - 1][column];
        ++reached.mark2Places[option - 1][column];
      }
    for (int n = 1; n <= 4; ++n) state.visible[n - 1] = n == option;
  }

  void scroll(int by) {
    const int value = std::clamp(state.scroll + by, 14, 16);
    if (value == state.scroll) { // at the end of the range nothing changes, no change event
      ++reached.scrollsBlockedAtAnEnd;
      return;
    }
    state.scroll = value;
    ++reached.diameters[value - 14];
    state.d = " " + std::to_string(value);
  }

  void fall() {
    state.fallStep = kFallSteps[state.selected - 1];
    if (plantedFault && state.selected == 4) state.fallStep = 21;
    if (state.ball < kFallLimit) {
      state.ball += float(state.fallStep);
      ++reached.fallMoves;
    } else {
      ++reached.restingTicks;
    }
  }
};

// ---- The real window ----------------------------------------------------------------------------

class Bench {
 public:
  Bench() { forms::testing::show(fixture_.form()); }

  void apply(const Event& event) {
    auto* bar = qobject_cast<QScrollBar*>(fixture_.widget("VScroll1"));
    switch (event.kind) {
      case Kind::Button:
        QTest::mouseClick(fixture_.widget("Command" + std::to_string(event.arg)), Qt::LeftButton);
        break;
      case Kind::Option: QTest::mouseClick(fixture_.option(event.arg), Qt::LeftButton); break;
      case Kind::ScrollArrow:
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          scrollBarPart(bar, event.arg > 0 ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine));
        break;
      case Kind::ScrollKey: QTest::keyClick(bar, Qt::Key(event.arg)); break;
      case Kind::TitleDoubleClick: mouseDoubleClick(fixture_.widget("Label9")); break;
      case Kind::StopwatchTick: stopwatchTicked_ = fixture_.tick("Timer1"); break;
      case Kind::FallTicks:
        for (int i = 0; i < event.arg; ++i) fixture_.tick("Timer2");
        break;
      case Kind::Clock: fixture_.now = event.time; break;
      case Kind::Type: {
        QLineEdit* display = fixture_.textBox("Tim");
        QTest::keyClick(display, Qt::Key_A, Qt::ControlModifier);
        if (event.text.empty()) QTest::keyClick(display, Qt::Key_Backspace);
        for (const QChar c : QString::fromStdString(event.text)) {
          if (c.unicode() < 0x80) QTest::keyClick(display, c.toLatin1());
          else QTest::sendKeyEvent(QTest::Click, display, Qt::Key_unknown, QString(c), Qt::NoModifier); // no key of its own
        }
        break;
      }
    }
    if (event.kind != Kind::StopwatchTick) stopwatchTicked_ = false;
    // The event loop would deliver the posted paint and layout requests between two events.
    if (++sincePosted_ % 64 == 0) QCoreApplication::sendPostedEvents();
  }

  State state() {
    bench::Labor10& form = fixture_.form();
    State s;
    s.d = fixture_.caption("D");
    s.scroll = form.scrollBar("VScroll1").value();
    s.t = fixture_.text("T");
    s.tim = fixture_.text("Tim");
    s.ball = fixture_.top("Shape4");
    s.mark2 = fixture_.top("Shape5");
    s.selected = fixture_.selectedOption();
    for (int n = 1; n <= 4; ++n) s.visible[n - 1] = fixture_.option(n)->isVisible();
    s.stopwatchOn = forms::testing::timerEnabled(form, "Timer1");
    s.fallOn = forms::testing::timerEnabled(form, "Timer2");
    s.fallStep = form.FallStep;
    s.notices = fixture_.messages.size();
    return s;
  }

  // What must hold whatever happened before; empty when all does.
  std::string broken(const State& s) {
    std::string broken;
    if (s.stopwatchOn != s.fallOn) broken += "  the two timers are switched apart\n";
    if (!(s.ball >= kBallStart && s.ball < kFallLimit + kFallSteps[3]))
      broken += "  the ball is outside 1560 .. the fall limit plus one step\n";
    if (s.selected <= 0) broken += "  not exactly one option is selected\n";
    const bool allShown = s.visible == std::array<bool, 4>{true, true, true, true};
    bool onlySelected = s.selected > 0;
    for (int n = 1; n <= 4 && onlySelected; ++n) onlySelected = s.visible[n - 1] == (n == s.selected);
    if (!(allShown && s.selected == 1) && !onlySelected)
      broken += "  the visible options break the lock-out: neither all four with 10 degrees nor the selected one\n";
    if (stopwatchTicked_) {
      const auto shown = forms::TextToDouble(s.tim);
      if (!shown || *shown < 0) broken += "  the display is no number of seconds after a stopwatch tick\n";
    }
    if (forms::testing::exitStatus() || !fixture_.errors.empty())
      broken += "  the program ended: " + (fixture_.errors.empty() ? std::string() : fixture_.errors.front()) + "\n";
    return broken;
  }

 private:
  BenchFixture fixture_;
  bool stopwatchTicked_ = false;
  unsigned sincePosted_ = 0;
};

struct Failure {
  std::size_t at; // index of the event after which the window went wrong
  std::string what;
};

// Runs the events on a fresh window and model; the first disagreement or broken invariant.
std::optional<Failure> run(const std::vector<Event>& events, bool plantedFault = false, Model* seen = nullptr) {
  Bench bench;
  Model model;
  model.plantedFault = plantedFault;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!model.accepts(events[i])) continue;
    bench.apply(events[i]);
    model.apply(events[i]);
    const State real = bench.state();
    std::string what = bench.broken(real);
    if (!(real == model.state)) what += differences(real, model.state);
    if (!what.empty()) return Failure{i, what};
  }
  if (seen) *seen = model;
  return std::nullopt;
}

// Shortens a failing sequence: cut it after its failure, then delete ever smaller runs of events
// while it still fails. Stops early when the time is up and keeps the shortest found.
std::vector<Event> shrink(std::vector<Event> events, Failure& failure, bool plantedFault, qint64 budgetMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  events.resize(failure.at + 1);
  for (std::size_t chunk = events.size() / 2; chunk >= 1 && clock.elapsed() < budgetMs; chunk /= 2) {
    for (std::size_t from = 0; from < events.size() && clock.elapsed() < budgetMs;) {
      std::vector<Event> fewer(events.begin(), events.begin() + std::ptrdiff_t(from));
      fewer.insert(fewer.end(), events.begin() + std::ptrdiff_t(std::min(from + chunk, events.size())), events.end());
      if (const auto still = run(fewer, plantedFault)) {
        failure = *still;
        fewer.resize(still->at + 1);
        events = std::move(fewer);
      } else {
        from += chunk;
      }
    }
  }
  return events;
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

std::vector<Event> generate(std::uint64_t seed, std::size_t count) {
  Generator generator(seed);
  std::vector<Event> events;
  events.reserve(count);
  for (std::size_t i = 0; i < count; ++i) events.push_back(generator.next());
  return events;
}

} // namespace

class ModelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void randomEventsAgreeWithTheModel();
  void aPlantedFaultIsFoundAndShortened();
};

void ModelTest::randomEventsAgreeWithTheModel() {
  const std::uint64_t seed = fromEnvironment("STOKES_MODEL_SEED", 20240605);
  const std::size_t count = fromEnvironment("STOKES_MODEL_EVENTS", 100000);
  const std::vector<Event> events = generate(seed, count);

  QElapsedTimer clock;
  clock.start();
  Model seen;
  auto failure = run(events, false, &seen);
  qInfo("seed %llu: %zu events in %.2f s", static_cast<unsigned long long>(seed), count, clock.elapsed() / 1000.0);
  if (!failure) {
    const auto& r = seen.reached;
    qInfo("%ld events reached the window; %ld ball moves, %ld fall ticks at rest at the limit, %ld stopwatch ticks "
          "(%ld across midnight), %ld texts typed over the display",
          r.applied, r.fallMoves, r.restingTicks, r.stopwatchTicks, r.midnightMends, r.typedOver);
    std::string unreached;
    for (const auto& [place, count] : seen.places())
      if (count == 0) unreached += "  " + place + "\n";
    QVERIFY2(unreached.empty(), qPrintable(QStringLiteral("seed %1: the events never reached\n%2")
                                               .arg(seed).arg(QString::fromStdString(unreached))));
    return;
  }

  const std::size_t firstAt = failure->at;
  const std::vector<Event> shortest = shrink(events, *failure, false);
  std::ostringstream report;
  report << "seed " << seed << " (STOKES_MODEL_SEED): the window went wrong after event " << firstAt + 1 << " of "
         << count << ". A sequence of " << shortest.size() << " events that shows it:\n";
  for (const Event& event : shortest) report << "  " << describe(event) << "\n";
  report << "and then:\n" << failure->what;
  QFAIL(report.str().c_str());
}

// Option 4 falling by 21 twips in the model: the test must see it and cut it down to a few events.
void ModelTest::aPlantedFaultIsFoundAndShortened() {
  const std::vector<Event> events = generate(7, 20000);
  auto failure = run(events, /*plantedFault=*/true);
  QVERIFY(failure);
  const std::vector<Event> shortest = shrink(events, *failure, true);
  std::string listing;
  for (const Event& event : shortest) listing += describe(event) + "; ";
  QVERIFY2(shortest.size() == 3, listing.c_str()); // click Option4, click Command1, a fall tick
  QVERIFY2(failure->what.find("FallStep") != std::string::npos, failure->what.c_str());
}

QTEST_MAIN(ModelTest)
#include "tst_model.moc"
