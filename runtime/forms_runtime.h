#pragma once

// The forms runtime: builds a window from its layout table, delivers its events one at a time on
// the user-interface thread and offers the property steps, conversions and services that event
// handlers are written against. Handlers see no toolkit type; everything here is plain C++.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forms {

// ---- Units and layout description ---------------------------------------------------------------

using Twips = int;            // 1/1440 inch; 15 twips make one pixel at 96 dpi
using Colour = std::uint32_t; // 0x00BBGGRR
constexpr Colour kDefaultColour = 0xFFFFFFFFu; // not set by the layout: the style's colour

enum class ControlKind { Label, Frame, TextBox, CommandButton, OptionButton, VScrollBar, Shape, Line, Timer };

struct FontSpec {
  std::string_view family;
  double points = 8.0;
  int weight = 400;
  int charset = 0;
};

// Further settings of a windowed control or label, combined with |.
enum Setting : unsigned {
  kNoSetting = 0,
  kSelected = 1u << 0,      // option button: selected at start
  kCentred = 1u << 1,       // label or text box: caption or text centred
  kSingleBorder = 1u << 2,  // label: single-line border
  kGraphical = 1u << 3,     // command button: the face is drawn in the back colour
  kHidden = 1u << 4,        // not visible at start
  kNumeric = 1u << 5,       // text box: holds a number (a touch screen offers its keyboard for numbers)
};

struct ScrollRange {
  int minimum = 0;
  int maximum = 0;
  int step = 1;
  int value = 0;
};

// A label, frame, text box, command button, option button or scroll bar. Container "" is the window.
struct ControlRow {
  int nr;
  std::string_view name;
  ControlKind kind;
  std::string_view container;
  Twips left, top, width, height;
  int tabIndex;
  std::string_view caption;
  Colour back = kDefaultColour;
  Colour fore = kDefaultColour;
  const FontSpec* font = nullptr;
  unsigned settings = kNoSetting;
  ScrollRange range = {};
};

enum class ShapeForm { Rectangle, Circle };
enum class Interior { Transparent, OpaqueBack, SolidFill };

// A shape, always directly in the window. An outline is centred on the shape's edge.
struct ShapeRow {
  int nr;
  std::string_view name;
  Twips left, top, width, height;
  ShapeForm form;
  Interior interior;
  Colour interiorColour;
  int outlineWidth = 1; // pixels
  Colour outlineColour = kDefaultColour;
};

struct LineRow {
  int nr;
  std::string_view name;
  std::string_view container;
  Twips x1, y1, x2, y2;
  Colour colour;
  int width; // pixels
};

struct TimerRow {
  int nr;
  std::string_view name;
  int intervalMs;
};

template <class Row>
struct Rows {
  const Row* data = nullptr;
  std::size_t size = 0;
  template <std::size_t N>
  constexpr Rows(const Row (&rows)[N]) : data(rows), size(N) {}
  constexpr Rows() = default;
  const Row* begin() const { return data; }
  const Row* end() const { return data + size; }
};

// What a screen reader says of a control besides what it shows: a name (for a control whose
// caption does not tell what it is, or that has none) and a description. An empty name keeps the
// control's own: its caption, or the window's title.
// How a screen reader takes a label, where its kind alone does not tell.
enum class AccessibleRole {
  Own,     // static text
  Heading, // the heading of the window, the first thing read of it
  Readout, // shows a value: read by its name and then its caption ("Выбранный диаметр шарика 14")
  Timed,   // a readout that a timer writes: told unasked when the timer starts and when it stops
};

struct AccessibleRow {
  std::string_view control;
  std::string_view name;
  std::string_view description = {};
  AccessibleRole role = AccessibleRole::Own;
  // Timed: the timer that writes the control, and what is said when the user starts it.
  std::string_view timer = {};
  std::string_view started = {};
};

// Two labels that the layout draws side by side as the columns of a table, one item a line: a
// screen reader reads the table as a list of its rows, each row one text made by a pattern in which
// "{1}" and "{2}" stand for the row's items ("{1} градусов: {2}"). The first column's label stands
// for the list, named by the layout's name of it; the second is not read on its own.
struct AccessibleTable {
  std::string_view firstColumn;
  std::string_view secondColumn;
  std::string_view row;
};

struct FormLayout {
  std::string_view name;
  std::string_view caption;
  Colour back = kDefaultColour;
  Twips clientWidth = 0, clientHeight = 0;
  const FontSpec* font = nullptr; // the window's default font
  Rows<ControlRow> controls;
  Rows<ShapeRow> shapes;
  Rows<LineRow> lines;
  Rows<TimerRow> timers;
  Rows<AccessibleRow> accessible;
  // The window's icon: the name under which the program embeds it, drawn at build time from an SVG
  // picture (CMake: forms_add_icon(target NAME picture.svg)). Empty: no icon.
  std::string_view icon;
  // Font files that the program embeds as resources under the prefix "/fonts" (CMake:
  // qt_add_resources(... PREFIX /fonts ...)). They are registered before the window's first widget
  // is built, and their families stand in for the layout's font families ahead of the system's, so
  // that line breaks and text do not depend on the fonts a machine has. Empty: the system's fonts.
  Rows<std::string_view> fonts;
  // The language of the window's texts, as a language code ("ru"). The toolkit's own texts (context
  // menus, dialog buttons) are shown in it, from the toolkit's translations, whatever the user's
  // locale. Empty: as the toolkit chooses.
  std::string_view language;
  // The tables that a screen reader reads row by row.
  Rows<AccessibleTable> tables = {};
};

enum class Event { Load, Click, DoubleClick, Change, Tick };

// ---- Run-time errors ----------------------------------------------------------------------------

// A failed property step or floating-point error. Thrown out of the handler; the runtime catches it
// at the handler boundary, reports it to the user and ends the program with status 1.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- The window and its controls ----------------------------------------------------------------

class Form;
class FormView;

// Handles to controls. Each get or set is one property step: it fetches the control by name and
// kind, performs the one access and releases the control; a wrong name or kind, or a failing
// access, throws RuntimeError naming the control, its kind and the property.
class ControlHandle {
 public:
  ControlHandle(Form& form, std::string_view name) : form_(&form), name_(name) {}

 protected:
  Form* form_;
  std::string_view name_;
};

class Label : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  std::string caption() const;
  void setCaption(std::string_view text) const;
};

class TextBox : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  std::string text() const;
  void setText(std::string_view text) const;
};

class OptionButton : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  bool selected() const;
  void setSelected(bool selected) const;
  void setVisible(bool visible) const;
};

class ScrollBar : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  std::int16_t value() const;
};

class Shape : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  float top() const;
  void setTop(float twips) const;
};

class Timer : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  void setEnabled(bool enabled) const;
};

// A window built from its layout. A program's window derives from it, adds its own fields and
// binds its handlers with on().
class Form {
 public:
  explicit Form(const FormLayout& layout);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Label label(std::string_view name) { return {*this, name}; }
  TextBox textBox(std::string_view name) { return {*this, name}; }
  OptionButton optionButton(std::string_view name) { return {*this, name}; }
  ScrollBar scrollBar(std::string_view name) { return {*this, name}; }
  Shape shape(std::string_view name) { return {*this, name}; }
  Timer timer(std::string_view name) { return {*this, name}; }

  bool contains(std::string_view control) const;

  // Binds a handler to an event of a control, or of the window itself (by the window's name).
  void on(std::string_view control, Event event, std::function<void()> handler);

  // What shows it: the backend's own view (QtForm, WebForm or Win32Form).
  FormView& view() const { return *view_; }

 private:
  std::unique_ptr<FormView> view_;
};

// ---- Conversions --------------------------------------------------------------------------------
// Numbers are written with a decimal comma and the fewest digits that read back to the same value;
// TextToDouble reads comma or point, surrounding blanks and an exponent.

std::string IntegerToText(std::int16_t value);
std::string SingleToText(float value);
std::string DoubleToText(double value);
std::string ValueToPaddedText(std::int16_t value); // " 15"; a negative value keeps its minus sign
std::optional<double> TextToDouble(std::string_view text);

// ---- Services -----------------------------------------------------------------------------------

// Seconds since local midnight, with fraction.
float SecondsSinceMidnight();

constexpr int kInformation = 64; // ShowMessage flags: information icon and one OK button

// A modal message box; returns which button closed it.
int ShowMessage(std::string_view prompt, int flags, std::string_view title);

// Floating-point arithmetic followed by the floating-point status check: the invalid-operation,
// division-by-zero and overflow flags raised since the last property step throw RuntimeError.
float AddChecked(float a, float b);
double AddChecked(double a, double b);
double SubtractChecked(double a, double b);

// ---- The program --------------------------------------------------------------------------------

// The toolkit's application object. Construct it first; it fails with a clear message when there is
// no display to show a window on.
class Application {
 public:
  Application(int& argc, char** argv);
  // The application of a program whose window has this layout. A layout that embeds its fonts is
  // drawn with those alone, and the system's font configuration (dozens of files of rules, read at
  // every start) is then not read, unless FONTCONFIG_FILE or FONTCONFIG_PATH names one.
  Application(int& argc, char** argv, const FormLayout& layout);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the form's load step, shows it maximized and runs the event loop until it is closed.
  // Returns the program's exit status: 0 when the window was closed, 1 after a run-time error.
  int run(Form& form);

 private:
  Application(int& argc, char** argv, const FormLayout* layout);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when a window can be shown; otherwise explains why on stderr.
bool DisplayAvailable();

} // namespace forms
