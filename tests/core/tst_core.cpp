// The rules of the forms runtime's core, which every backend shows: the layout's orders, the
// property steps and their failures, event delivery, the option group, the keyboard, the timers,
// caption wrapping and the portable number texts. Plain C++: the core knows no toolkit.

#include "runtime/core/announcements.h"
#include "runtime/core/caption_wrap_rule.h"
#include "runtime/core/control_table.h"
#include "runtime/core/form_model.h"
#include "runtime/core/keyboard.h"
#include "runtime/core/layout_extent.h"
#include "runtime/core/layout_order.h"
#include "runtime/core/message_box.h"
#include "runtime/core/option_group.h"
#include "runtime/core/portable_numbers.h"
#include "runtime/core/program.h"
#include "runtime/core/scroll_bar_halves.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/core/text_measure.h"
#include "runtime/core/timer_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <charconv>
#include <cfloat>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <new>
#include <vector>

namespace forms {
namespace {

// The program of this test: records the ends instead of showing them.
class TestProgram : public Program {
 public:
  std::vector<std::string> ends;

 protected:
  void end(const RuntimeError& error) override { ends.emplace_back(error.what()); }
  void resetBackendForTests() override { ends.clear(); }
};

TestProgram& program() {
  static TestProgram instance;
  return instance;
}

} // namespace

Program& Program::current() { return program(); }

namespace {

using K = ControlKind;

// Two frames listed inside out, a hidden text box and controls of every layer.
constexpr ControlRow kControls[] = {
    {5, "Inner", K::Frame, "Outer", 0, 0, 900, 900, 9, ""},
    {6, "Outer", K::Frame, "", 0, 0, 1500, 1500, 8, ""},
    {1, "Second", K::CommandButton, "Inner", 0, 0, 300, 300, 2, "b"},
    {2, "First", K::OptionButton, "Outer", 0, 0, 300, 300, 1, "a"},
    {3, "Hidden", K::TextBox, "", 0, 0, 300, 300, 0, "", kDefaultColour, kDefaultColour, nullptr, kHidden},
    {4, "Title", K::Label, "", 0, 0, 300, 300, 3, "t"},
    {7, "Bar", K::VScrollBar, "", 0, 0, 300, 300, 4, ""},
};
constexpr ShapeRow kShapes[] = {{8, "Ball", 0, 0, 15, 15, ShapeForm::Circle, Interior::SolidFill, 0}};
constexpr LineRow kLines[] = {{0, "Rule", "Outer", 0, 0, 15, 0, 0, 1}};
constexpr FormLayout kLayout{"Small", "small", kDefaultColour, 3000, 3000, nullptr, kControls, kShapes, kLines, {}, {}, {}, {}, {}};

std::vector<std::string_view> names(const std::vector<const ControlRow*>& rows) {
  std::vector<std::string_view> result;
  for (const ControlRow* row : rows) result.push_back(row->name);
  return result;
}

// What a window must show whole: its own controls, a wide outline's outer half and a line's width
// count; a frame's controls (inside the frame) and a control hidden at start do not.
TEST(LayoutExtent, ReachOfTheWindowsOwnControls) {
  static constexpr ControlRow controls[] = {
      {1, "Frame", K::Frame, "", 150, 150, 1500, 750, 1, ""},
      {2, "Inside", K::CommandButton, "Frame", 3000, 3000, 300, 300, 2, ""},
      {3, "Hidden", K::TextBox, "", 6000, 6000, 300, 300, 0, "", kDefaultColour, kDefaultColour, nullptr, kHidden},
      {4, "Label", K::Label, "", 0, 900, 300, 300, 0, "t"},
  };
  static constexpr ShapeRow shapes[] = {{5, "Stand", 0, 1200, 300, 300, ShapeForm::Rectangle, Interior::SolidFill, 0, 4}};
  static constexpr LineRow lines[] = {{6, "Rule", "", 1500, 0, 1800, 0, 0, 3}, {7, "Inner", "Frame", 9000, 9000, 9000, 9000, 0, 1}};
  constexpr FormLayout layout{"Reach", "reach", kDefaultColour, 3000, 3000, nullptr, controls, shapes, lines, {}, {}, {}, {}, {}};
  const Extent extent = layoutExtent(layout);
  EXPECT_EQ(extent.width, 1800 / 15 + 3); // the line's end pixel and its width
  EXPECT_EQ(extent.height, 1200 / 15 - 2 + 300 / 15 + 4); // the stand with its outline
  constexpr FormLayout empty{"Empty", "", kDefaultColour, 0, 0, nullptr, {}, {}, {}, {}, {}, {}, {}, {}};
  EXPECT_EQ(layoutExtent(empty).width, 0);
  EXPECT_EQ(layoutExtent(empty).height, 0);
}

// A face of 1000 units an em: a blank, "A" and "Ж"; everything else is the font's missing glyph.
constexpr GlyphMetrics kGlyphs[] = {{0x20, 250, 0, 0}, {0x41, 610, -10, 700}, {0x416, 900, -200, 720}};
constexpr FaceMetrics kFace{400, 1000, 800, 200, kGlyphs, 3, 500};

TEST(TextMeasure, AdvancesCutTo64thsAndSummedHeightsRounded) {
  const TextMeasure measure(kFace, 10);
  EXPECT_EQ(measure.ascent(), 8);
  EXPECT_EQ(measure.descent(), 2);
  EXPECT_EQ(measure.lineHeight(), 10);
  EXPECT_EQ(measure.width(""), 0);
  EXPECT_EQ(measure.width(" "), 3);                        // 2.5 rounds up
  EXPECT_EQ(measure.width("AAA"), 18);                     // 3 x 6.09375 = 18.28
  EXPECT_EQ(measure.width("\xD0\x96"), 9);                // "Ж", two bytes of UTF-8
  EXPECT_EQ(measure.width("?"), 5);                        // missing: the .notdef advance
  EXPECT_EQ(measure.width("\xD0"), 5);                     // a cut sequence: one missing character
  EXPECT_EQ(measure.width("   "), 8);                      // 7.5 in all, not three blanks of 3
}

TEST(TextMeasure, InkCoversTheRowsTheOutlinesReach) {
  const TextMeasure measure(kFace, 10);
  const TextMeasure::Ink ink = measure.ink("A \xD0\x96");
  EXPECT_EQ(ink.top, -8);   // 7.2 pixels up: into the eighth row above the baseline
  EXPECT_EQ(ink.bottom, 1); // 2 pixels down: the second row below it
  const TextMeasure::Ink blank = measure.ink("  ?");
  EXPECT_EQ(blank.top, 0);
  EXPECT_EQ(blank.bottom, -1);
}

TEST(LayoutOrder, TabChainHoldsTheVisibleFocusTakersByTabIndex) {
  EXPECT_EQ(names(tabChain(kLayout)), (std::vector<std::string_view>{"First", "Second", "Bar"}));
}

TEST(LayoutOrder, NextTabStopGoesRoundAndSkipsWhatCannotTakeTheFocus) {
  const std::array<bool, 4> can{true, false, true, true};
  const auto canFocus = [&](int i) { return can[static_cast<std::size_t>(i)]; };
  EXPECT_EQ(nextTabStop(4, 0, true, canFocus), 2);
  EXPECT_EQ(nextTabStop(4, 3, true, canFocus), 0);
  EXPECT_EQ(nextTabStop(4, 0, false, canFocus), 3);
  EXPECT_EQ(nextTabStop(4, 2, false, canFocus), 0);
  EXPECT_EQ(nextTabStop(4, -1, true, canFocus), 0);
  EXPECT_EQ(nextTabStop(4, -1, false, canFocus), 3);
  EXPECT_EQ(nextTabStop(4, 1, true, [](int) { return false; }), -1);
}

TEST(LayoutOrder, FramesAreBuiltAfterTheirContainersAndACircleIsRefused) {
  EXPECT_EQ(names(frameBuildOrder(kLayout)), (std::vector<std::string_view>{"Outer", "Inner"}));
  constexpr ControlRow circle[] = {{1, "A", K::Frame, "B", 0, 0, 1, 1, 0, ""}, {2, "B", K::Frame, "A", 0, 0, 1, 1, 1, ""}};
  FormLayout layout = kLayout;
  layout.controls = circle;
  EXPECT_THROW(frameBuildOrder(layout), std::invalid_argument);
}

TEST(LayoutOrder, LabelsShapesAndLinesLieBeneathAndALowerNrInFront) {
  std::vector<std::string_view> order;
  for (const Stacked& control : stackingOrder(kLayout)) order.push_back(control.name);
  EXPECT_EQ(order, (std::vector<std::string_view>{"Ball", "Title", "Rule", "Bar", "Outer", "Inner", "Hidden",
                                                  "First", "Second"}));
}

TEST(LayoutOrder, AControlTakesTheFontOfTheNearestFrameThatSetsOneElseTheWindows) {
  static constexpr FontSpec window{"W"}, outer{"O"}, own{"N"};
  constexpr ControlRow rows[] = {
      {1, "Outer", K::Frame, "", 0, 0, 1, 1, 0, "", kDefaultColour, kDefaultColour, &outer},
      {2, "Inner", K::Frame, "Outer", 0, 0, 1, 1, 1, ""},
      {3, "Plain", K::Label, "Inner", 0, 0, 1, 1, 2, ""},
      {4, "Own", K::Label, "Inner", 0, 0, 1, 1, 3, "", kDefaultColour, kDefaultColour, &own},
      {5, "Loose", K::Label, "", 0, 0, 1, 1, 4, ""},
      {6, "A", K::Frame, "B", 0, 0, 1, 1, 5, ""},
      {7, "B", K::Frame, "A", 0, 0, 1, 1, 6, ""},
  };
  FormLayout layout = kLayout;
  layout.controls = rows;
  layout.font = &window;
  EXPECT_EQ(fontOf(layout, rows[2]), &outer);
  EXPECT_EQ(fontOf(layout, rows[3]), &own);
  EXPECT_EQ(fontOf(layout, rows[4]), &window);
  EXPECT_EQ(fontOf(layout, rows[5]), &window); // frames that hold each other: the window's
  layout.font = nullptr;
  EXPECT_EQ(fontOf(layout, rows[4]), nullptr);
}

TEST(LayoutOrder, EventsOfEachKind) {
  EXPECT_TRUE(raises(K::CommandButton, Event::Click));
  EXPECT_TRUE(raises(K::Label, Event::DoubleClick));
  EXPECT_TRUE(raises(K::VScrollBar, Event::Change));
  EXPECT_TRUE(raises(K::Timer, Event::Tick));
  EXPECT_FALSE(raises(K::TextBox, Event::Click));
  EXPECT_FALSE(raises(K::CommandButton, Event::Change));
  EXPECT_FALSE(raises(K::Shape, Event::Click));
}

class PropertySteps : public ::testing::Test {
 protected:
  void SetUp() override {
    program().resetForTests();
    table.add("Entry", K::TextBox, &text);
    table.add("Clock", K::Timer, &text);
  }
  void TearDown() override { program().resetForTests(); }

  std::string failure(std::string_view name, K kind, const char* property) {
    try {
      table.fetch(name, kind, property);
    } catch (const RuntimeError& error) {
      return error.what();
    }
    return "";
  }

  std::string text = "before";
  ControlTable table{"Small"};
};

TEST_F(PropertySteps, AFailureNamesTheWindowControlKindAndProperty) {
  EXPECT_EQ(failure("Entry", K::Label, "Caption"),
            "Ошибка выполнения в окне «Small»: элемент «Entry» (надпись), свойство Caption: "
            "элемент другого вида (текстовое поле).");
  EXPECT_EQ(failure("Nothing", K::Timer, "Enabled"),
            "Ошибка выполнения в окне «Small»: элемент «Nothing» (таймер), свойство Enabled: элемент не найден.");
  EXPECT_EQ(failure("Entry", K::TextBox, "Text"), "");
}

TEST_F(PropertySteps, TheNthStepFromNowFailsAndStepsAreCounted) {
  program().failingStep = 2;
  EXPECT_EQ(table.step<std::string>("Entry", K::TextBox, "Text", [](std::string& s) { return s; }), "before");
  EXPECT_EQ(failure("Entry", K::TextBox, "Text"),
            "Ошибка выполнения в окне «Small»: элемент «Entry» (текстовое поле), свойство Text: свойство недоступно.");
  EXPECT_EQ(failure("Entry", K::TextBox, "Text"), "");
  EXPECT_EQ(program().stepCount, 3);
}

TEST_F(PropertySteps, AStepClearsTheFloatingPointFlags) {
  volatile double big = DBL_MAX;
  volatile double sum = big + big;
  (void)sum;
#if defined(FE_OVERFLOW)
  ASSERT_NE(std::fetestexcept(FE_OVERFLOW), 0);
  table.step<std::string>("Entry", K::TextBox, "Text", [](std::string&) {});
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW), 0);
#endif
  EXPECT_THROW(AddChecked(DBL_MAX, DBL_MAX), RuntimeError);
  EXPECT_THROW(AddChecked(FLT_MAX, FLT_MAX), RuntimeError);
  EXPECT_THROW(SubtractChecked(HUGE_VAL, HUGE_VAL), RuntimeError);
  table.step<std::string>("Entry", K::TextBox, "Text", [](std::string&) {}); // the flags stay up until a step
  EXPECT_EQ(SubtractChecked(2.5, 0.5), 2.0);
  EXPECT_EQ(AddChecked(HUGE_VAL, 1.0), HUGE_VAL); // an infinity carried on is no error
}

TEST_F(PropertySteps, AnErrorEndsItsHandlerAndTheProgramAndNothingRunsAfterIt) {
  int stepsDone = 0, handlersRun = 0;
  program().deliver([&] {
    ++handlersRun;
    table.step<std::string>("Entry", K::TextBox, "Text", [&](std::string& s) { s = "written"; });
    ++stepsDone;
    table.fetch("Entry", K::Label, "Caption");
    ++stepsDone;
  });
  program().deliver([&] { ++handlersRun; });
  EXPECT_EQ(text, "written");
  EXPECT_EQ(stepsDone, 1);
  EXPECT_EQ(handlersRun, 1);
  EXPECT_EQ(program().exitStatus(), std::optional<int>(1));
  ASSERT_EQ(program().ends.size(), 1u);
  EXPECT_NE(program().ends.front().find("«Entry» (надпись)"), std::string::npos);
}

TEST_F(PropertySteps, RunningOutOfMemoryEndsTheProgramAsARunTimeError) {
  int handlersRun = 0;
  program().deliver([&] {
    ++handlersRun;
    const std::string copy(1000, '7'); // freed as the exception leaves the handler
    throw std::bad_alloc();
  });
  program().deliver([&] { ++handlersRun; });
  EXPECT_EQ(handlersRun, 1);
  EXPECT_EQ(program().exitStatus(), std::optional<int>(1));
  EXPECT_EQ(program().ends, std::vector<std::string>{kOutOfMemory});
}

TEST(SpokenText, RunsOfBlanksAndLineBreaksAreOneBlankAndNoneAtTheEnds) {
  EXPECT_EQ(spokenText("  Вязкость   жидкости\n\n  при   20\t°C  "), "Вязкость жидкости при 20 °C");
  EXPECT_EQ(spokenText("a\xC2\xA0\xC2\xA0" "b"), "a b");
  EXPECT_EQ(spokenText("   "), "");
  EXPECT_EQ(spokenText("Я"), "Я");
}

TEST(SpokenText, AReadoutIsReadByItsNameAndThenWhatItShows) {
  EXPECT_EQ(spokenReadout("Выбранный диаметр шарика", " 14"), "Выбранный диаметр шарика 14");
  EXPECT_EQ(spokenReadout("Выбранный диаметр шарика", "  "), "Выбранный диаметр шарика");
  EXPECT_EQ(spokenReadout("", " 14"), "14");
}

TEST(SpokenText, ATableOfTwoColumnsIsReadRowByRow) {
  const std::vector<std::string> rows = {"10 градусов: 2,44", "20 градусов: 0,98", "30 градусов: 0,45",
                                         "50 градусов: 0,13"};
  EXPECT_EQ(spokenRows("10      20      30      50", "2,44          0,98    0,45    0,13", "{1} градусов: {2}"), rows);
  // A column longer than the other gives no row of its own; the items go in wherever the pattern
  // has them, each once, an item that looks like a placeholder too.
  EXPECT_EQ(spokenRows("a b c", "1 2", "{2} = {1}"), (std::vector<std::string>{"1 = a", "2 = b"}));
  EXPECT_EQ(spokenRows("{2}", "x", "{1}:{2}"), std::vector<std::string>{"{2}:x"});
  EXPECT_EQ(spokenRows("", "1 2", "{1}{2}"), std::vector<std::string>{});
}

// A timed readout is told once when an event of the user's starts its timer and once, with what
// it shows, when one stops it; an event that changes neither, an event inside another and the
// timer's own ticks (which the backends do not ask about) tell nothing.
TEST(Announcements, ATimedReadoutIsToldWhenTheUserStartsAndStopsItsTimer) {
  static constexpr AccessibleRow kRows[] = {
      {"D", "Диаметр", "", AccessibleRole::Readout},
      {"Tim", "Время, секунды", "", AccessibleRole::Timed, "Timer1", "Секундомер запущен"},
  };
  FormLayout layout;
  layout.accessible = kRows;
  Announcements told(layout);
  bool running = false;
  std::string shown;
  const Announcements::Running timer = [&](std::string_view name) { return name == "Timer1" && running; };
  const Announcements::TextOf text = [&](std::string_view name) { return name == "Tim" ? shown : "?"; };
  using Said = std::vector<std::string>;

  EXPECT_EQ(told.after(timer, text), Said{}); // no event began
  told.before(timer);
  running = true;
  EXPECT_EQ(told.after(timer, text), Said{"Секундомер запущен"});
  told.before(timer);
  shown = "1,5";
  EXPECT_EQ(told.after(timer, text), Said{}); // the timer runs on
  told.before(timer);
  told.before(timer);
  running = false;
  shown = "2,5";
  EXPECT_EQ(told.after(timer, text), Said{});
  EXPECT_EQ(told.after(timer, text), Said{"Время, секунды 2,5"});
  told.before(timer);
  EXPECT_EQ(told.after(timer, text), Said{}); // stopped again: nothing new
}

TEST(TextLimit, ATextBoxHoldsTheToolkitsLimitInUtf16UnitsAndNeverCutsACharacter) {
  const std::string sevens(3000000, '7');
  EXPECT_EQ(textBoxText(sevens), sevens.substr(0, kTextBoxMaxLength));
  EXPECT_EQ(textBoxText("4,5"), "4,5");
  EXPECT_EQ(textBoxText(""), "");
  std::string cyrillic;
  for (int i = 0; i < kTextBoxMaxLength + 5; ++i) cyrillic += "я"; // two bytes, one unit
  EXPECT_EQ(textBoxText(cyrillic).size(), 2u * kTextBoxMaxLength);
  // A character outside the basic plane is two units: one that would end past the limit goes.
  const std::string almost(kTextBoxMaxLength - 1, '1');
  EXPECT_EQ(textBoxText(almost + "\U0001F600"), almost);
  EXPECT_EQ(textBoxText(almost.substr(1) + "\U0001F600" + "x"), almost.substr(1) + "\U0001F600");
  // Stray bytes count one each and leave nothing half cut.
  EXPECT_EQ(textBoxText("\x80\xE2\x82" "A"), "\x80\xE2\x82" "A");
}

TEST(OptionGroup, SelectingClearsTheOthersAndClearingTheSelectedLeavesNone) {
  // Of a group with its second member selected: the states after each set.
  const auto after = [](std::size_t member, bool value) {
    const std::array<bool, 3> before{false, true, false};
    std::array<bool, 3> states{};
    for (std::size_t i = 0; i < states.size(); ++i) states[i] = selectedAfterSet(before[i], i == member, value);
    return states;
  };
  EXPECT_EQ(after(0, true), (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(after(1, false), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(after(2, false), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(after(1, true), (std::array<bool, 3>{false, true, false}));
}

TEST(OptionGroup, ArrowsGoRoundTheVisibleOptionsInReadingOrder) {
  // Listed out of reading order; the third is hidden.
  const std::vector<GroupMember> members{{0, 50}, {0, 10}, {0, 30, false}, {20, 0}};
  EXPECT_EQ(arrowTarget(members, 1, true), std::optional<std::size_t>(0));
  EXPECT_EQ(arrowTarget(members, 0, true), std::optional<std::size_t>(3));
  EXPECT_EQ(arrowTarget(members, 3, true), std::optional<std::size_t>(1));
  EXPECT_EQ(arrowTarget(members, 1, false), std::optional<std::size_t>(3));
  EXPECT_EQ(arrowTarget(members, 2, true), std::nullopt);
  EXPECT_EQ(arrowTarget({{0, 0}, {0, 10, false}}, 0, true), std::nullopt);
}

TEST(OptionGroup, TabLandsOnTheFocusedThenTheSelectedThenTheFirstVisible) {
  std::vector<GroupMember> members{{0, 50}, {0, 10, false}, {0, 30}};
  EXPECT_EQ(groupTabStop(members), std::optional<std::size_t>(2));
  members[1].selected = true; // hidden: not the stop
  EXPECT_EQ(groupTabStop(members), std::optional<std::size_t>(2));
  members[0].selected = true;
  EXPECT_EQ(groupTabStop(members), std::optional<std::size_t>(0));
  members[2].focused = true;
  EXPECT_EQ(groupTabStop(members), std::optional<std::size_t>(2));
  EXPECT_EQ(groupTabStop({{0, 0, false}}), std::nullopt);
}

TEST(Keyboard, EachKeyOnEachKindOfControl) {
  struct Case {
    K kind;
    Key key;
    bool repeat;
    KeyAction action;
  };
  constexpr Case cases[] = {
      {K::CommandButton, Key::Enter, false, KeyAction::Click},
      {K::CommandButton, Key::Enter, true, KeyAction::Ignore},
      {K::CommandButton, Key::Space, false, KeyAction::ClickOnRelease},
      {K::CommandButton, Key::Space, true, KeyAction::Ignore},
      {K::CommandButton, Key::Down, false, KeyAction::Ignore},
      {K::CommandButton, Key::Left, false, KeyAction::Ignore},
      {K::CommandButton, Key::PageDown, false, KeyAction::Native},
      {K::OptionButton, Key::Enter, false, KeyAction::Click},
      {K::OptionButton, Key::Enter, true, KeyAction::Ignore},
      {K::OptionButton, Key::Space, false, KeyAction::ClickOnRelease},
      {K::OptionButton, Key::Left, false, KeyAction::FocusPreviousOption},
      {K::OptionButton, Key::Up, false, KeyAction::FocusPreviousOption},
      {K::OptionButton, Key::Right, true, KeyAction::FocusNextOption},
      {K::OptionButton, Key::Down, false, KeyAction::FocusNextOption},
      {K::VScrollBar, Key::Up, true, KeyAction::Raise},
      {K::VScrollBar, Key::PageUp, false, KeyAction::Raise},
      {K::VScrollBar, Key::Down, false, KeyAction::Lower},
      {K::VScrollBar, Key::PageDown, false, KeyAction::Lower},
      {K::VScrollBar, Key::Home, false, KeyAction::ToMaximum},
      {K::VScrollBar, Key::End, false, KeyAction::ToMinimum},
      {K::VScrollBar, Key::Enter, false, KeyAction::Native},
      {K::TextBox, Key::Enter, false, KeyAction::Native},
      {K::TextBox, Key::Home, false, KeyAction::Native},
      {K::TextBox, Key::Left, false, KeyAction::Native},
      {K::TextBox, Key::Up, false, KeyAction::Ignore},
      {K::TextBox, Key::Down, true, KeyAction::Ignore},
      {K::TextBox, Key::PageUp, false, KeyAction::Ignore},
      {K::TextBox, Key::PageDown, false, KeyAction::Ignore},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyAction(c.kind, c.key, c.repeat), c.action)
        << kindName(c.kind) << ", key " << static_cast<int>(c.key) << (c.repeat ? " repeated" : "");
}

// Ctrl held is the plain key, as Windows' own controls take it; Alt or the system's key held makes
// the rules' keys no control's (Alt+Space the window's menu), but a text box's editing.
TEST(Keyboard, WhatIsHeldWithAKey) {
  constexpr KeyModifiers none{}, ctrl{true, false, false}, alt{false, true, false}, system{false, false, true},
      ctrlAlt{true, true, false};
  struct Case {
    K kind;
    Key key;
    KeyModifiers held;
    KeyAction action;
  };
  constexpr Case cases[] = {
      {K::CommandButton, Key::Space, ctrl, KeyAction::ClickOnRelease},
      {K::CommandButton, Key::Enter, ctrl, KeyAction::Click},
      {K::CommandButton, Key::Down, ctrl, KeyAction::Ignore},
      {K::CommandButton, Key::Space, alt, KeyAction::System},
      {K::CommandButton, Key::Enter, system, KeyAction::System},
      {K::CommandButton, Key::Other, alt, KeyAction::Native}, // Alt+F4, a browser's Alt+D
      {K::OptionButton, Key::Down, ctrl, KeyAction::FocusNextOption},
      {K::OptionButton, Key::Space, ctrl, KeyAction::ClickOnRelease},
      {K::OptionButton, Key::Down, alt, KeyAction::System},
      {K::OptionButton, Key::Space, ctrlAlt, KeyAction::System},
      {K::VScrollBar, Key::Up, ctrl, KeyAction::Raise},
      {K::VScrollBar, Key::End, ctrl, KeyAction::ToMinimum},
      {K::VScrollBar, Key::Up, alt, KeyAction::System},
      {K::VScrollBar, Key::PageDown, system, KeyAction::System},
      {K::TextBox, Key::Up, ctrl, KeyAction::Ignore},
      {K::TextBox, Key::Up, alt, KeyAction::Native},
      {K::TextBox, Key::Other, ctrlAlt, KeyAction::Native}, // AltGr's characters
      {K::Label, Key::Space, alt, KeyAction::System},
      {K::CommandButton, Key::Space, none, KeyAction::ClickOnRelease},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyAction(c.kind, c.key, false, c.held), c.action)
        << kindName(c.kind) << ", key " << static_cast<int>(c.key) << (c.held.control ? " ctrl" : "")
        << (c.held.alt ? " alt" : "") << (c.held.system ? " system" : "");
  EXPECT_TRUE(rulesTook(KeyAction::Ignore));
  EXPECT_FALSE(rulesTook(KeyAction::Native));
  EXPECT_FALSE(rulesTook(KeyAction::System));
}

TEST(Keyboard, AScrollBarStaysInItsRangeAndOnlyANewValueIsAChange) {
  const ScrollRange range{14, 16, 1, 14};
  EXPECT_EQ(scrolled(range, 14, KeyAction::Raise), std::optional<int>(15));
  EXPECT_EQ(scrolled(range, 16, KeyAction::Raise), std::nullopt);
  EXPECT_EQ(scrolled(range, 14, KeyAction::Lower), std::nullopt);
  EXPECT_EQ(scrolled(range, 14, KeyAction::ToMaximum), std::optional<int>(16));
  EXPECT_EQ(scrolled(range, 15, KeyAction::ToMinimum), std::optional<int>(14));
  EXPECT_EQ(scrolled(ScrollRange{0, 10, 4, 0}, 8, KeyAction::Raise), std::optional<int>(10));
  EXPECT_EQ(scrolled(range, 15, KeyAction::Click), std::nullopt);
}

// Every point on a bar is on one half, the middle row of an odd height and the middle of an even
// one on the lower; a point beside, above or below it on none.
TEST(ScrollBarHalves, WhichHalfAPointIsOn) {
  const struct {
    int width, height;
    double x, y;
    int half;
  } cases[] = {
      {17, 41, 8, 0, 1},     {17, 41, 0, 19.9, 1}, {17, 41, 16.9, 19, 1}, {17, 41, 8, 20, -1}, {17, 41, 8, 20.5, -1},
      {17, 41, 8, 40.9, -1}, {17, 40, 8, 19.99, 1}, {17, 40, 8, 20, -1},  {17, 1, 8, 0.5, -1},  {17, 41, 8, 41, 0},
      {17, 41, 8, -0.1, 0},  {17, 41, 17, 10, 0},   {17, 41, -1, 30, 0},
  };
  for (const auto& point : cases)
    EXPECT_EQ(barHalfAt(point.width, point.height, point.x, point.y), point.half)
        << point.width << " x " << point.height << " at " << point.x << ", " << point.y;
}

// The icon bits of the flags choose the icon; the buttons' bits and the others are not asked.
TEST(MessageBox, TheFlagsIconBitsChooseItsIcon) {
  const std::pair<int, MessageIcon> cases[] = {
      {0, MessageIcon::None},
      {kCritical, MessageIcon::Critical},
      {kQuestion, MessageIcon::Question},
      {kExclamation, MessageIcon::Exclamation},
      {kInformation, MessageIcon::Information},
      {kInformation | 4, MessageIcon::Information}, // with Yes and No buttons asked
      {80, MessageIcon::None},                      // no icon of the four
      {kCritical | 0x100, MessageIcon::Critical},   // the second button asked to be the default
  };
  for (const auto& [flags, icon] : cases) EXPECT_EQ(messageIcon(flags), icon) << flags;
  EXPECT_EQ(kErrorIcon, MessageIcon::Critical);
}

TEST(Timers, SwitchingARunningTimerOnAgainKeepsItsPhase) {
  EXPECT_EQ(timerSwitch(false, true), TimerSwitch::Start);
  EXPECT_EQ(timerSwitch(true, true), TimerSwitch::Keep);
  EXPECT_EQ(timerSwitch(true, false), TimerSwitch::Stop);
  EXPECT_EQ(timerSwitch(false, false), TimerSwitch::Stop);
}

TEST(Timers, ALateTickKeepsThePaceAndOneLateByMoreThanAnIntervalIsNotMadeUp) {
  TickSchedule schedule(10);
  schedule.start(1000);
  EXPECT_EQ(schedule.due(), 1010);
  EXPECT_EQ(schedule.ticked(1010), 1020);
  EXPECT_EQ(schedule.ticked(1027), 1030); // late by 7 ms: the next keeps its time
  EXPECT_EQ(schedule.ticked(1030), 1040);
  EXPECT_EQ(schedule.ticked(1075), 1085); // late by 35 ms: the ticks missed are dropped
  EXPECT_EQ(schedule.ticked(1085), 1095);
}

// ---- The form's rules, as every backend runs them -------------------------------------------------

// A backend that shows nothing: it writes down what it is asked to show, and keeps the focus and a
// clock that the test moves.
class RecordingView : public FormView {
 public:
  std::vector<std::string> log;
  std::string focused;
  double clock = 0;

  std::unique_ptr<ControlState> makeControl(ControlKind) override { return std::make_unique<ControlState>(); }
  void create(ControlState&) override {}
  void showCaption(ControlState& label) override { write("caption", label, label.caption); }
  void showSelected(ControlState& option) override { write("selected", option, option.selected ? "1" : "0"); }
  void showVisible(ControlState& control) override { write("visible", control, control.visible ? "1" : "0"); }
  void showTop(ControlState& shape, float before) override {
    write("top", shape, std::to_string(static_cast<int>(before)) + ">" + std::to_string(static_cast<int>(shape.top)));
  }
  void showValue(ControlState& bar) override { write("value", bar, std::to_string(bar.value)); }
  void showHeld(ControlState& control) override {
    if (control.kind == ControlKind::VScrollBar)
      write("held", control, std::to_string(control.barHalf) + (control.barAway ? " away" : ""));
    else
      write("held", control, std::to_string(control.shownPressed()));
  }
  void showTextSelection(ControlState& box, int anchor, int caret) override {
    write("selection", box, std::to_string(anchor) + ">" + std::to_string(caret));
  }
  std::string focusedName() const override { return focused; }
  void focus(ControlState& control) override {
    focused = std::string(control.name);
    write("focus", control, "");
  }
  double now() const override { return clock; }
  void armTimer(ControlState& timer, double firstMs) override { write("arm", timer, std::to_string(static_cast<int>(firstMs))); }
  void cancelTimer(ControlState& timer) override { write("cancel", timer, ""); }
  void repeatBar(ControlState& bar, double firstMs, double thenMs) override {
    write("repeat", bar, std::to_string(static_cast<int>(firstMs)) + "/" + std::to_string(static_cast<int>(thenMs)));
  }

  void write(const char* what, const ControlState& control, const std::string& detail) {
    log.push_back(std::string(what) + " " + std::string(control.name) + (detail.empty() ? "" : " " + detail));
  }
};

// Three options in a frame, two on a row and one below, the right one selected; a button, a scroll
// bar, a text box hidden at start, a label, a ball and a timer.
constexpr ControlRow kFormControls[] = {
    {1, "Group", K::Frame, "", 0, 0, 3000, 3000, 0, ""},
    {2, "Left", K::OptionButton, "Group", 100, 100, 600, 300, 1, "l"},
    {3, "Right", K::OptionButton, "Group", 1000, 100, 600, 300, 2, "r", kDefaultColour, kDefaultColour, nullptr, kSelected},
    {4, "Below", K::OptionButton, "Group", 100, 600, 600, 300, 3, "b"},
    {5, "Go", K::CommandButton, "", 3100, 0, 900, 400, 4, "go"},
    {6, "Depth", K::VScrollBar, "", 4100, 0, 300, 1500, 5, "", kDefaultColour, kDefaultColour, nullptr, kNoSetting, {0, 10, 2, 4}},
    {7, "Entry", K::TextBox, "", 4500, 0, 900, 400, 6, "", kDefaultColour, kDefaultColour, nullptr, kHidden},
    {8, "Readout", K::Label, "", 4500, 600, 900, 400, 7, "0"},
};
constexpr ShapeRow kFormShapes[] = {{9, "Ball", 0, 3100, 150, 150, ShapeForm::Circle, Interior::SolidFill, 0}};
constexpr TimerRow kFormTimers[] = {{10, "Clock", 100}};
constexpr FormLayout kForm{"Bench", "bench", kDefaultColour, 6000, 4000, nullptr, kFormControls, kFormShapes, {}, kFormTimers,
                           {}, {}, {}, {}};

// A window of that layout on its own recording view, its handlers bound, the focus on the option
// selected at start, the program running.
struct Bench {
  Bench() {
    program().resetForTests();
    model.build();
    // Every handler writes down what it sees when it runs.
    for (const char* name : {"Left", "Right", "Below", "Go"})
      model.on(name, Event::Click, [this, name] {
        view.log.push_back(std::string("click ") + name + (model.control(name)->selected ? " (selected)" : ""));
      });
    model.on("Readout", Event::DoubleClick, [this] { view.log.push_back("double Readout"); });
    model.on("Readout", Event::Click, [this] { view.log.push_back("click Readout"); });
    model.on("Depth", Event::Change, [this] { view.log.push_back("change Depth " + std::to_string(model.control("Depth")->value)); });
    model.on("Clock", Event::Tick, [this] { view.log.push_back("tick Clock"); });
    model.on("Bench", Event::Load, [this] { view.log.push_back("load"); });
    view.focused = "Right";
  }
  ~Bench() { program().resetForTests(); }

  ControlState& at(std::string_view name) { return *model.control(name); }
  std::string log() {
    std::string text;
    for (const std::string& line : view.log) text += (text.empty() ? "" : "; ") + line;
    view.log.clear();
    return text;
  }

  RecordingView view;
  FormModel model{kForm, view, program()};
};

// Tab and Shift+Tab into a text box, and the focus of a hidden control moving on to it, select its
// whole text from the end back to the start (-1 is its end): the caret at the start keeps the start
// of a long reading in view. A click into it is the platform's.
TEST(Model, TheFocusAlongTheChainSelectsATextBoxsTextWithTheCaretAtItsStart) {
  static constexpr ControlRow rows[] = {{1, "Go", K::CommandButton, "", 0, 0, 900, 400, 0, "go"},
                                        {2, "Entry", K::TextBox, "", 1000, 0, 900, 400, 1, ""},
                                        {3, "Stop", K::CommandButton, "", 2000, 0, 900, 400, 2, "stop"}};
  static constexpr FormLayout layout{"Entries", "", kDefaultColour, 0, 0, nullptr, rows, {}, {}, {}, {}, {}, {}, {}};
  program().resetForTests();
  RecordingView view;
  FormModel model(layout, view, program());
  model.build();
  view.focused = "Go";
  model.tab(false);
  model.tab(false);
  model.tab(true);
  model.setVisible(*model.control("Go"), false);
  model.tab(false);
  view.focused = "Stop";
  model.setVisible(*model.control("Stop"), false);
  model.clicked(*model.control("Entry"));
  std::string log;
  for (const std::string& line : view.log) log += (log.empty() ? "" : "; ") + line;
  EXPECT_EQ(log, "focus Entry; selection Entry -1>0; focus Stop; focus Entry; selection Entry -1>0; visible Go 0; "
                 "focus Stop; focus Entry; selection Entry -1>0; visible Stop 0");
  program().resetForTests();
}

TEST(Model, TheStartStateIsTheLayoutsAndABadContainerIsRefused) {
  Bench bench;
  FormModel& model = bench.model;
  auto at = [&](std::string_view name) -> ControlState& { return bench.at(name); };
  EXPECT_TRUE(at("Right").selected);
  EXPECT_FALSE(at("Left").selected);
  EXPECT_FALSE(at("Entry").visible);
  EXPECT_EQ(at("Depth").value, 4);
  EXPECT_EQ(at("Readout").caption, "0");
  EXPECT_EQ(at("Ball").top, 3100);
  EXPECT_EQ(at("Left").container, "Group");
  EXPECT_EQ(model.groupOf(at("Left")).size(), 3u);
  ASSERT_EQ(model.chain().size(), 5u); // the hidden text box is no stop
  EXPECT_EQ(model.startFocus(), &at("Left")); // the chain's first, whichever option is selected
  EXPECT_EQ(model.at(model.control("Clock")->index), model.control("Clock"));
  EXPECT_EQ(model.at(99), nullptr);

  static constexpr ControlRow inLabel[] = {{1, "Readout", K::Label, "", 0, 0, 300, 300, 0, ""},
                                    {2, "Go", K::CommandButton, "Readout", 0, 0, 300, 300, 1, ""}};
  const FormLayout bad{"Bad", "", kDefaultColour, 0, 0, nullptr, inLabel, {}, {}, {}, {}, {}, {}, {}};
  RecordingView other;
  FormModel refused(bad, other, program());
  EXPECT_THROW(refused.build(), std::invalid_argument);
  EXPECT_EQ(refused.startFocus(), nullptr); // no chain, nothing to focus
  EXPECT_THROW(model.on("Nothing", Event::Click, [] {}), std::invalid_argument);
  EXPECT_THROW(model.on("Readout", Event::Change, [] {}), std::invalid_argument);
}

// What each sequence of input does, from the start state with the focus on the selected option.
TEST(Model, InputByTheCoresRules) {
  struct Case {
    const char* what;
    std::function<void(Bench&)> act;
    const char* shown;
  };
  const Case cases[] = {
      {"an option clicked is selected before its click is raised",
       [](Bench& t) { t.model.clicked(t.at("Left")); },
       "selected Left 1; selected Right 0; click Left (selected)"},
      {"a selected option clicked again is still raised", [](Bench& t) { t.model.clicked(t.at("Right")); },
       "click Right (selected)"},
      {"Enter clicks once however long it is held",
       [](Bench& t) {
         t.model.key(t.at("Go"), Key::Enter, false);
         t.model.key(t.at("Go"), Key::Enter, true);
       },
       "click Go"},
      {"Space holds the button and its release clicks it",
       [](Bench& t) {
         t.model.key(t.at("Go"), Key::Space, false);
         t.model.key(t.at("Go"), Key::Space, true);
         t.model.keyReleased(t.at("Go"), Key::Space);
       },
       "held Go 1; held Go 0; click Go"},
      {"Ctrl+Space holds the button as Space does; Alt+Space and Alt+Enter do nothing of the window's",
       [](Bench& t) {
         t.model.key(t.at("Go"), Key::Space, false, {false, true, false});
         t.model.key(t.at("Go"), Key::Enter, false, {false, true, false});
         t.model.key(t.at("Go"), Key::Space, false, {true, false, false});
         t.model.keyReleased(t.at("Go"), Key::Space);
       },
       "held Go 1; held Go 0; click Go"},
      {"Ctrl+Down moves within the group, Alt+Down does not",
       [](Bench& t) {
         t.model.key(t.at("Right"), Key::Down, false, {false, true, false});
         t.model.key(t.at("Right"), Key::Down, false, {true, false, false});
       },
       "focus Below"},
      {"the focus leaving the button held by Space lets it go without a click, leaving another does not",
       [](Bench& t) {
         t.model.key(t.at("Go"), Key::Space, false);
         t.model.focusLeft(t.at("Right"));
         t.model.focusLeft(t.at("Go"));
         t.model.keyReleased(t.at("Go"), Key::Space);
       },
       "held Go 1; held Go 0"},
      {"an arrow lets go of a held option and moves the focus without selecting",
       [](Bench& t) {
         t.model.key(t.at("Right"), Key::Space, false);
         t.model.key(t.at("Right"), Key::Down, false);
         t.model.keyReleased(t.at("Below"), Key::Space);
       },
       "held Right 1; held Right 0; focus Below"},
      {"arrows go round the group in reading order",
       [](Bench& t) {
         t.model.key(t.at("Right"), Key::Right, false);
         t.model.key(t.at("Below"), Key::Right, false);
         t.model.key(t.at("Left"), Key::Up, false);
       },
       "focus Below; focus Left; focus Below"},
      {"a hidden option is passed over",
       [](Bench& t) {
         t.model.setVisible(t.at("Below"), false);
         t.model.key(t.at("Right"), Key::Down, false);
       },
       "visible Below 0; focus Left"},
      {"Tab skips the group's other options and goes round the chain",
       [](Bench& t) {
         t.model.tab(false);
         t.model.tab(false);
         t.model.tab(false);
         t.model.tab(true);
       },
       "focus Go; focus Depth; focus Right; focus Depth"},
      {"Tab lets go of a held button without a click",
       [](Bench& t) {
         t.view.focused = "Go";
         t.model.key(t.at("Go"), Key::Space, false);
         t.model.tab(false);
         t.model.keyReleased(t.at("Depth"), Key::Space);
       },
       "held Go 1; held Go 0; focus Depth"},
      {"the bar steps within its range and raises a change only for a new value",
       [](Bench& t) {
         t.model.key(t.at("Depth"), Key::Up, false);
         t.model.key(t.at("Depth"), Key::Home, false);
         t.model.key(t.at("Depth"), Key::PageUp, false);
         t.model.key(t.at("Depth"), Key::End, false);
         t.model.key(t.at("Depth"), Key::Down, false);
       },
       "value Depth 6; change Depth 6; value Depth 10; change Depth 10; value Depth 0; change Depth 0"},
      {"a held half steps at once and again while held, not after its release",
       [](Bench& t) {
         t.model.barPressed(t.at("Depth"), 10, 75); // the lower half
         t.model.barRepeatDue(t.at("Depth"));
         t.model.barReleased(t.at("Depth"));
         t.model.barRepeatDue(t.at("Depth"));
         EXPECT_FALSE(t.model.repeatHeldBar());
       },
       "focus Depth; held Depth -1; value Depth 2; change Depth 2; repeat Depth 500/50; value Depth 0; "
       "change Depth 0; held Depth 0"},
      {"a held half pauses while the pointer is off it and goes on when it is back; let go, it rests",
       [](Bench& t) {
         t.model.barPressed(t.at("Depth"), 10, 25);
         t.model.barPointer(t.at("Depth"), 10, 50); // onto the other half
         t.model.barRepeatDue(t.at("Depth"));
         t.model.barPointer(t.at("Depth"), 20, 25); // off the bar beside it: still away
         EXPECT_TRUE(t.model.repeatHeldBar());
         t.model.barPointer(t.at("Depth"), 0, 49.9);
         t.model.barRepeatDue(t.at("Depth"));
         t.model.barPointer(t.at("Depth"), 10, -1);
         t.model.barReleased(t.at("Depth")); // the capture lost
         t.model.barPointer(t.at("Depth"), 10, 25);
         t.model.barRepeatDue(t.at("Depth"));
       },
       "focus Depth; held Depth 1; value Depth 6; change Depth 6; repeat Depth 500/50; held Depth 1 away; "
       "held Depth 1; value Depth 8; change Depth 8; held Depth 1 away; held Depth 0"},
      {"an assistive tool's press is a click on a shown button or option, the focus moved to it",
       [](Bench& t) {
         EXPECT_TRUE(t.model.press(t.at("Left")));
         EXPECT_TRUE(t.model.press(t.at("Go")));
         t.model.setVisible(t.at("Below"), false);
         EXPECT_FALSE(t.model.press(t.at("Below")));
         EXPECT_FALSE(t.model.press(t.at("Readout")));
         EXPECT_FALSE(t.model.press(t.at("Depth")));
         program().deliver([] { throw RuntimeError("stop"); });
         EXPECT_FALSE(t.model.press(t.at("Go")));
       },
       "focus Left; selected Left 1; selected Right 0; click Left (selected); focus Go; click Go; visible Below 0"},
      {"an assistive tool's value is kept within the range and only a new one is a change",
       [](Bench& t) {
         t.model.scrollTo(t.at("Depth"), 7);
         t.model.scrollTo(t.at("Depth"), 7);
         t.model.scrollTo(t.at("Depth"), 99);
         t.model.scrollTo(t.at("Depth"), -3);
       },
       "value Depth 7; change Depth 7; value Depth 10; change Depth 10; value Depth 0; change Depth 0"},
      {"with the ticks held only the test's repeat steps a held half",
       [](Bench& t) {
         program().ticksHeld = true;
         t.model.barPressed(t.at("Depth"), 10, 25);
         t.model.barRepeatDue(t.at("Depth"));
         EXPECT_TRUE(t.model.repeatHeldBar());
       },
       "focus Depth; held Depth 1; value Depth 6; change Depth 6; repeat Depth 500/50; value Depth 8; change Depth 8"},
      {"other keys are the platform's; nothing is taken once the program has ended",
       [](Bench& t) {
         EXPECT_FALSE(rulesTook(t.model.key(t.at("Go"), Key::Other, false)));
         EXPECT_FALSE(rulesTook(t.model.key(t.at("Readout"), Key::Enter, false)));
         program().deliver([] { throw RuntimeError("stop"); });
         EXPECT_FALSE(rulesTook(t.model.key(t.at("Go"), Key::Enter, false)));
         t.model.clicked(t.at("Left"));
         t.model.barPressed(t.at("Depth"), 10, 25);
         t.model.doubleClicked(t.at("Readout"));
       },
       ""},
      {"a double click is raised", [](Bench& t) { t.model.doubleClicked(t.at("Readout")); }, "double Readout"},
      {"the focused control hidden: the focus goes on first, as Tab takes it; another hidden keeps it",
       [](Bench& t) {
         t.model.setVisible(t.at("Left"), false);
         t.model.setVisible(t.at("Right"), false);
       },
       "visible Left 0; focus Below; visible Right 0"},
      {"a label's click comes on the release inside it, after a press on it",
       [](Bench& t) {
         ControlState& readout = t.at("Readout");
         t.model.pointerPressed(readout, 0, 5, 5, {});
         t.model.pointerReleased(readout, false); // let go outside
         t.model.pointerReleased(readout, true);  // no press before it
         t.model.pointerPressed(readout, 2000, 5, 5, {});
         t.model.pointerReleased(readout, true);
       },
       "click Readout"},
      {"a button pressed by the pointer takes the focus and shows pressed while the pointer is over it; let go "
       "over it, it is clicked",
       [](Bench& t) {
         ControlState& go = t.at("Go");
         t.model.pointerPressed(go, 0, 5, 5, {});
         t.model.pointerMoved(go, true);
         t.model.pointerMoved(go, false);
         t.model.pointerMoved(go, false);
         t.model.pointerMoved(go, true); // back on it, still held
         t.model.pointerMoved(t.at("Left"), false); // not the one held
         t.model.pointerReleased(go, true);
         t.model.pointerMoved(go, false); // let go: nothing held
       },
       "focus Go; held Go 1; held Go 0; held Go 1; held Go 0; click Go"},
      {"an option let go off it is neither selected nor clicked; let go over it, it is selected, then clicked",
       [](Bench& t) {
         ControlState& left = t.at("Left");
         t.model.pointerPressed(left, 0, 5, 5, {});
         t.model.pointerMoved(left, false);
         t.model.pointerReleased(left, false);
         t.model.pointerPressed(left, 1000, 5, 5, {});
         t.model.pointerMoved(left, false);
         t.model.pointerMoved(left, true);
         t.model.pointerReleased(t.at("Right"), true); // a release on another control: no press there
         t.model.pointerReleased(left, true);
       },
       "focus Left; held Left 1; held Left 0; focus Left; held Left 1; held Left 0; held Left 1; held Left 0; "
       "selected Left 1; selected Right 0; click Left (selected)"},
      {"each press of a button is a click of its own, and a label's presses around one make no double click",
       [](Bench& t) {
         for (ControlState* control : {&t.at("Go"), &t.at("Go"), &t.at("Readout"), &t.at("Go"), &t.at("Readout")}) {
           t.model.pointerPressed(*control, 0, 5, 5, {});
           t.model.pointerReleased(*control, true);
         }
       },
       "focus Go; held Go 1; held Go 0; click Go; focus Go; held Go 1; held Go 0; click Go; click Readout; "
       "focus Go; held Go 1; held Go 0; click Go; click Readout"},
      {"a pointer's press lets Space's hold go without a click, and Space the pointer's: one click, of the hold "
       "that is left",
       [](Bench& t) {
         t.view.focused = "Go";
         t.model.key(t.at("Go"), Key::Space, false);
         t.model.pointerPressed(t.at("Go"), 0, 5, 5, {});
         t.model.key(t.at("Go"), Key::Space, false);
         t.model.pointerReleased(t.at("Go"), true);
         t.model.keyReleased(t.at("Go"), Key::Space);
       },
       "held Go 1; held Go 0; focus Go; held Go 1; held Go 0; held Go 1; held Go 0; click Go"},
      {"the focus leaving it, Tab, the arrows or its hiding let the pointer's press go without a click",
       [](Bench& t) {
         t.model.pointerPressed(t.at("Go"), 0, 5, 5, {});
         t.model.focusLeft(t.at("Go")); // the window left, a message box opened
         t.model.pointerReleased(t.at("Go"), true);
         t.model.pointerPressed(t.at("Go"), 0, 5, 5, {});
         t.model.tab(false);
         t.model.pointerReleased(t.at("Go"), true);
         t.model.pointerPressed(t.at("Right"), 0, 5, 5, {});
         t.model.key(t.at("Right"), Key::Down, false);
         t.model.pointerReleased(t.at("Right"), true);
         t.model.pointerPressed(t.at("Below"), 0, 5, 5, {});
         t.model.pointerMoved(t.at("Below"), false);
         t.model.setVisible(t.at("Below"), false); // shown raised already: nothing more to show
         t.model.pointerReleased(t.at("Below"), true);
         t.model.pointerPressed(t.at("Below"), 0, 5, 5, {}); // hidden: no press
       },
       "focus Go; held Go 1; held Go 0; focus Go; held Go 1; held Go 0; focus Depth; focus Right; held Right 1; "
       "held Right 0; focus Below; focus Below; held Below 1; held Below 0; focus Go; visible Below 0"},
      {"once the program has ended a press shows nothing, and one held across the end is let go without a click",
       [](Bench& t) {
         t.model.pointerPressed(t.at("Go"), 0, 5, 5, {});
         program().deliver([] { throw RuntimeError("stop"); });
         t.model.pointerPressed(t.at("Left"), 0, 5, 5, {});
         t.model.pointerReleased(t.at("Go"), true);
       },
       "focus Go; held Go 1; held Go 0"},
      {"a second press within the time and reach is the double click, and its release no click",
       [](Bench& t) {
         ControlState& readout = t.at("Readout");
         const DoubleClickReach reach{400, 2, 3};
         for (const auto& [ms, x, y] : {std::array{0, 5, 5}, {400, 7, 2}, {450, 7, 2}, {1000, 5, 5}, {1500, 5, 5},
                                        {3000, 5, 5}, {3100, 8, 5}, {5000, 5, 5}, {5100, 5, 9}}) {
           t.model.pointerPressed(readout, ms, x, y, reach);
           t.model.pointerReleased(readout, true);
         }
       },
       "click Readout; double Readout; click Readout; " // a third press starts anew
       "click Readout; click Readout; "                 // too late
       "click Readout; click Readout; click Readout; click Readout"}, // too far across, too far down
      {"the wheel steps once a notch, up raising, several notches of one turn each",
       [](Bench& t) {
         t.model.wheel(t.at("Depth"), 120, 0);
         t.model.wheel(t.at("Depth"), -240, 0);
         t.model.wheel(t.at("Depth"), -120, 0); // at the end: no step past it
       },
       "value Depth 6; change Depth 6; value Depth 4; change Depth 4; value Depth 2; change Depth 2; value Depth 0; "
       "change Depth 0"},
      {"small turns add up to notches; a turn the other way starts the count anew",
       [](Bench& t) {
         for (int i = 0; i < 5; ++i) t.model.wheel(t.at("Depth"), 30, 0); // a touchpad's
         t.model.wheel(t.at("Depth"), -100, 0);
         t.model.wheel(t.at("Depth"), 100, 0);
         t.model.wheel(t.at("Depth"), 20, 0);
       },
       "value Depth 6; change Depth 6; value Depth 8; change Depth 8"},
      {"a turn sideways steps nothing, the up and down of a diagonal swipe alone add up",
       [](Bench& t) {
         t.model.wheel(t.at("Depth"), 0, 120);
         t.model.wheel(t.at("Depth"), 0, -360);
         t.model.wheel(t.at("Depth"), 60, 200);
         t.model.wheel(t.at("Depth"), 60, -200); // the second half of a notch up
         t.model.wheel(t.at("Depth"), 0, -120);  // no turn the other way: the count goes on
         t.model.wheel(t.at("Depth"), 60, 0);
         t.model.wheel(t.at("Depth"), 60, 0);
       },
       "value Depth 6; change Depth 6; value Depth 8; change Depth 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench bench;
    c.act(bench);
    EXPECT_EQ(bench.log(), c.shown);
  }
}

TEST(Model, PropertyStepsShowOnlyWhatChanged) {
  Bench bench;
  FormModel& model = bench.model;
  auto at = [&](std::string_view name) -> ControlState& { return bench.at(name); };
  model.setCaption(at("Readout"), "0");
  model.setCaption(at("Readout"), "12,5");
  model.setTop(at("Ball"), 3100);
  model.setTop(at("Ball"), 3400);
  model.setVisible(at("Left"), true);
  model.setSelected(at("Right"), false); // clearing the selected one leaves none
  model.setSelected(at("Below"), true);
  model.load();
  EXPECT_EQ(bench.log(), "caption Readout 12,5; top Ball 3100>3400; selected Right 0; selected Below 1; load");
  EXPECT_EQ(model.step<ControlState>("Readout", K::Label, "Caption", [](ControlState& s) { return s.caption; }), "12,5");
  EXPECT_THROW(model.step<ControlState>("Readout", K::Timer, "Enabled", [](ControlState&) {}), RuntimeError);
}

TEST(Model, ATimerTicksOnItsScheduleKeepsItsPhaseAndStops) {
  Bench bench;
  FormModel& model = bench.model;
  RecordingView& view = bench.view;
  auto at = [&](std::string_view name) -> ControlState& { return bench.at(name); };
  ControlState& clock = at("Clock");
  EXPECT_FALSE(model.fireTick("Clock")); // not running
  view.clock = 1000;
  model.switchTimer(clock, true);
  view.clock = 1050;
  model.switchTimer(clock, true); // on again: its phase is kept
  view.clock = 1100;
  model.timerDue(clock);
  view.clock = 1320; // late by more than an interval: not made up
  model.timerDue(clock);
  program().ticksHeld = true;
  view.clock = 1420;
  model.timerDue(clock); // the pace is kept, the tick dropped
  EXPECT_TRUE(model.fireTick("Clock"));
  model.stopTimers();
  model.timerDue(clock);
  EXPECT_FALSE(model.fireTick("Clock"));
  // Armed at the start and again only where the late tick moved the phase.
  EXPECT_EQ(bench.log(), "arm Clock 100; tick Clock; arm Clock 100; tick Clock; tick Clock; cancel Clock");
  EXPECT_EQ(clock.ticks, 3);
}

TEST(CaptionWrap, BreaksAtTheLastBlankThatFitsAndKeepsTheRunsOfBlanks) {
  struct Case {
    const char* caption;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits whole", 10, {"fits whole"}},
      {"one two three", 8, {"one two", "three"}},
      {"ab   cd", 3, {"ab ", " cd"}}, // the blanks after the break indent the next line
      {"   indented words", 11, {"   indented", "words"}},
      {"toolongword next", 5, {"toolongword", "next"}},
      {"toolongword", 5, {"toolongword"}},
      {"", 5, {}},
  };
  for (const Case& c : cases) {
    const std::string_view caption = c.caption;
    std::vector<std::string> lines;
    for (const LineRange& line : wrapCaption(caption, c.width, [](std::size_t start, std::size_t end) {
           return static_cast<int>(end - start); // one unit a character
         }))
      lines.emplace_back(caption.substr(line.start, line.end - line.start));
    EXPECT_EQ(lines, c.lines) << '"' << c.caption << "\" in " << c.width;
  }
}

// The portable number texts against the standard library's own, where it has them.
template <class Number>
std::string standardText(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class Number, class Bits>
void compareShortestTexts(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Number> values{Number(0), -Number(0), Number(1), Number(0.1), Number(1e-7), Number(123456789),
                             std::numeric_limits<Number>::max(), std::numeric_limits<Number>::min(),
                             std::numeric_limits<Number>::denorm_min(), std::numeric_limits<Number>::infinity(),
                             -std::numeric_limits<Number>::infinity(), Number(1e16), Number(1e15),
                             Number(86399.99f), Number(1.4096874999959255)};
  for (int e = -40; e <= 40; ++e) values.push_back(std::ldexp(Number(1), e * 3)); // powers of two: lopsided intervals
  for (int i = 0; i < 50000; ++i) {
    const Bits bits = static_cast<Bits>(random());
    Number value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isnan(value)) values.push_back(value);
  }
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<Number>(std::uniform_real_distribution<double>(0, 86400)(random)));
  int differences = 0;
  for (const Number value : values) {
    if (portable::shortestText(value) == standardText(value)) continue;
    if (++differences <= 5)
      ADD_FAILURE() << "portable " << portable::shortestText(value) << ", standard " << standardText(value);
  }
  EXPECT_EQ(differences, 0);
}

TEST(PortableNumbers, ShortestTextsAreTheStandardLibrarys) {
  compareShortestTexts<float, std::uint32_t>(17);
  compareShortestTexts<double, std::uint64_t>(18);
}

TEST(PortableNumbers, ReadingIsTheStandardLibrarys) {
  const auto standard = [](std::string_view text) -> std::optional<double> {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
  };
  std::vector<std::string> texts{"0", "-0", "12", "00012", "0.", ".5", "-.5", "1.", ".", "-", "", "1e5", "1E+5",
                                 "1e-5", "1e", "1e+", "1e5x", "0x10", "1.5.5", "4e-320", "1e-400", "1e400",
                                 "2.4703282292062328e-324", "2.4703282292062327e-324", "1.7976931348623159e308",
                                 "0e999", "86399.9921875", "1.4096874999959255", "--1", "-e5", "1,5"};
  std::mt19937 random(19);
  const std::string alphabet = "0123456789.-eE+x ";
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(1, 12)(random);
    for (int j = 0; j < length; ++j) text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    texts.push_back(text);
  }
  int differences = 0;
  for (const std::string& text : texts) {
    const auto expected = standard(text);
    const auto actual = portable::readDouble(text);
    const bool same = expected.has_value() == actual.has_value() && (!expected || std::memcmp(&*expected, &*actual, sizeof(double)) == 0);
    if (!same && ++differences <= 5) ADD_FAILURE() << "\"" << text << "\"";
  }
  EXPECT_EQ(differences, 0);
}

} // namespace
} // namespace forms
