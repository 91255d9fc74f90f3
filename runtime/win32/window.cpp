// The form's window built: the top-level window and a child window of a standard class for each
// control, placed at the layout's pixels at the window's DPI, stacked and named for a screen reader;
// and the window shown.

#include "runtime/win32/win32_form.h"

#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/core/units.h"
#include "runtime/win32/dpi.h"
#include "runtime/win32/runtime.h"
#include "runtime/win32/text.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace forms {
namespace {

Win32Form* shownForm = nullptr;

// Each control's window with its control, for the window procedure under the standard one.
std::unordered_map<HWND, Win32Control*>& controlWindows() {
  static std::unordered_map<HWND, Win32Control*> made;
  return made;
}

constexpr wchar_t kWindowClass[] = L"FormsWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

void registerWindowClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Win32Form::windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  registered = true;
}

} // namespace

RECT shapeBox(const ShapeRow& row, float top) {
  const int overhang = row.outlineWidth / 2;
  return {toPixels(row.left) - overhang, toPixels(top) - overhang, toPixels(row.width) + 2 * overhang,
          toPixels(row.height) + 2 * overhang};
}

Win32Form* Win32Form::shown() { return shownForm; }

Win32Form::Win32Form(const FormLayout& layout) : layout_(layout), model_(layout, *this, Win32Runtime::get()) {
  Win32Runtime& runtime = Win32Runtime::get();
  fonts_.registerEmbedded(layout);
  registerWindowClass();
  // Made at its restored size at the system's DPI, which is that of the monitor it comes up on
  // unless the monitor's setting changed since the user logged on (then sized again at its own).
  const Dpi& dpi = Dpi::get();
  scale_ = dpi.ofSystem() / 96.0;
  RECT frame = restoredFrame();
  window_ = CreateWindowExW(0, kWindowClass, toWide(layout.caption).c_str(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right, frame.bottom, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("the window could not be made");
  if (const double scale = dpi.ofWindow(window_) / 96.0; scale != scale_) {
    scale_ = scale;
    frame = restoredFrame();
    SetWindowPos(window_, nullptr, 0, 0, frame.right, frame.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!layout.icon.empty()) {
    const std::wstring icon = resourceName(layout.icon);
    for (const auto& [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
      const int size = dpi.systemMetric(metric, dpi.ofWindow(window_));
      if (HANDLE picture = LoadImageW(GetModuleHandleW(nullptr), icon.c_str(), IMAGE_ICON, size, size, 0))
        SendMessageW(window_, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(picture));
    }
  }
  model_.build();
  stacking_ = stackingOrder(layout_);
  makeWindows();
  place(false);
  applyAccessibility();
  runtime.attach(this);
}

Win32Form::~Win32Form() {
  stopTimers();
  Win32Runtime::get().detach(this);
  if (shownForm == this) shownForm = nullptr;
  if (window_ && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  for (const auto& state : model_.all()) {
    auto& control = static_cast<Win32Control&>(*state);
    if (control.window) controlWindows().erase(control.window);
    if (control.brush) DeleteObject(control.brush);
  }
}

Win32Control* Win32Form::controlOf(HWND window) {
  const auto found = controlWindows().find(window);
  return found == controlWindows().end() ? nullptr : found->second;
}

// A control's window made: ours is the window procedure under its class's.
void Win32Form::subclass(Win32Control& control) {
  controlWindows()[control.window] = &control;
  control.standard = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Form::controlProcedure)));
}

int Win32Form::pixels(double layoutPixels) const { return static_cast<int>(std::lround(layoutPixels * scale_)); }

FontSpec Win32Form::fontOf(const ControlRow& row) const {
  const FontSpec* font = forms::fontOf(layout_, row); // a control without one takes its container's
  return font ? *font : FontSpec{"MS Sans Serif"};
}

Win32Control* Win32Form::of(HWND window) const {
  for (const auto& control : model_.all())
    if (static_cast<Win32Control&>(*control).window == window) return static_cast<Win32Control*>(control.get());
  return nullptr;
}

HWND Win32Form::containerWindow(std::string_view container) const {
  if (container.empty()) return window_;
  const Win32Control* frame = control(container);
  return frame && frame->window ? frame->window : window_;
}

std::unique_ptr<ControlState> Win32Form::makeControl(ControlKind) {
  auto control = std::make_unique<Win32Control>();
  control->form = this;
  return control;
}

void Win32Form::create(ControlState& state) {
  // Its window is made with the others once all are there (makeWindows).
  auto& control = static_cast<Win32Control&>(state);
  if (control.row) control.font = fontOf(*control.row);
}

// Every control's window made, each container's front to back: a child window is made beneath the
// siblings made before it, so that they lie in the drawing order without being stacked again. The
// shapes' windows come last, beneath all: each shows every shape and line there, and a label in
// front draws those in front of it.
void Win32Form::makeWindows() {
  std::vector<std::string_view> containers{""};
  for (const ControlRow* frame : frameBuildOrder(layout_)) containers.push_back(frame->name);
  for (const std::string_view container : containers)
    for (auto entry = stacking_.rbegin(); entry != stacking_.rend(); ++entry)
      if (Win32Control* made = control(entry->name); made && made->row && entry->container == container) createWindow(*made);
  for (const auto& state : model_.all()) {
    auto& control = static_cast<Win32Control&>(*state);
    if (control.row && !control.window) createWindow(control); // in a container that the layout lacks
    if (control.shape) createShapeWindow(control);
  }
}

// A shape that the layout names is a picture a screen reader tells of: it has a window of its own
// that shows what the window shows there.
void Win32Form::createShapeWindow(Win32Control& control) {
  const AccessibleRow* named = accessibleRowOf(layout_, control.name);
  if (!named || named->name.empty()) return;
  const RECT box = placeOf(control);
  control.window = CreateWindowExW(0, L"STATIC", toWide(named->name).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFT,
                                   box.left, box.top, box.right - box.left, box.bottom - box.top, window_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  if (control.window) subclass(control);
}

void Win32Form::createWindow(Win32Control& control) {
  const ControlRow& row = *control.row;
  const bool hidden = !control.visible;
  control.metrics = fonts_.metrics(control.font);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (hidden ? 0 : WS_VISIBLE);
  const wchar_t* windowClass = L"STATIC";
  // Its window text: an option's or a frame's is its name where the layout gives one, for the tools
  // that read only that; a label's and a text box's are set once it is made.
  std::string_view text = row.caption;
  if (row.kind == ControlKind::OptionButton || row.kind == ControlKind::Frame)
    if (const AccessibleRow* named = accessibleRowOf(layout_, row.name); named && !named->name.empty()) text = named->name;
  switch (row.kind) {
    case ControlKind::Label:
      style |= SS_LEFT | SS_NOTIFY;
      text = {};
      break;
    case ControlKind::Frame:
      windowClass = L"BUTTON";
      style |= BS_GROUPBOX | WS_CLIPCHILDREN;
      break;
    case ControlKind::TextBox:
      windowClass = L"EDIT";
      style |= ES_AUTOHSCROLL | ((row.settings & kCentred) ? ES_CENTER : ES_LEFT);
      text = {};
      break;
    case ControlKind::CommandButton:
      windowClass = L"BUTTON";
      style |= BS_PUSHBUTTON;
      break;
    case ControlKind::OptionButton:
      windowClass = L"BUTTON";
      style |= BS_RADIOBUTTON;
      break;
    case ControlKind::VScrollBar:
      windowClass = L"SCROLLBAR";
      style |= SBS_VERT;
      text = {};
      break;
    default: break;
  }
  const RECT box = placeOf(control);
  control.window = CreateWindowExW(0, windowClass, text.empty() ? nullptr : toWide(text).c_str(), style, box.left, box.top,
                                   box.right - box.left, box.bottom - box.top, containerWindow(control.container),
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!control.window) throw std::runtime_error("the control " + std::string(row.name) + " could not be made");
  subclass(control);
  if (row.kind == ControlKind::TextBox) {
    SendMessageW(control.window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SendMessageW(control.window, EM_SETLIMITTEXT, kTextBoxMaxLength, 0); // typed or pasted text stops there
    SetWindowTextW(control.window, toWide(textBoxText(row.caption)).c_str());
  }
  if (row.kind == ControlKind::VScrollBar) {
    // Its position is its value, so that UI Automation's range value reads the value, minimum and
    // maximum that the window shows; the arrows' directions are the program's own.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, row.range.minimum, row.range.maximum, 0, control.value, 0};
    SetScrollInfo(control.window, SB_CTL, &info, FALSE);
  }
  if (row.kind == ControlKind::Label) showCaption(control);
}

// A control's window's place in its container's, in pixels at the scale.
RECT Win32Form::placeOf(const Win32Control& control) const {
  if (control.shape) {
    const RECT box = shapeBox(*control.shape, control.top);
    return {pixels(box.left), pixels(box.top), pixels(box.left + box.right), pixels(box.top + box.bottom)};
  }
  const ControlRow& row = *control.row;
  const int left = toPixels(row.left), top = toPixels(row.top);
  return {pixels(left), pixels(top), pixels(left + toPixels(row.width)), pixels(top + toPixels(row.height))};
}

// The window's frame restored: the layout's client area at the scale, its top left corner at the
// origin.
RECT Win32Form::restoredFrame() const {
  RECT frame{0, 0, pixels(toPixels(layout_.clientWidth)), pixels(toPixels(layout_.clientHeight))};
  Dpi::get().adjustWindowRect(frame, kWindowStyle, 0, static_cast<UINT>(std::lround(96 * scale_)));
  OffsetRect(&frame, -frame.left, -frame.top);
  return frame;
}

// Every control's window at its place (moved: at a new scale) and in its font at the scale.
void Win32Form::place(bool moved) {
  for (const auto& state : model_.all()) {
    auto* control = static_cast<Win32Control*>(state.get());
    if (!control->window) continue;
    // Made in their place, they are moved only at another scale; a text box's frame is the
    // non-client part that its window procedure (ours, set after it was made) measures.
    const bool textBox = control->kind == ControlKind::TextBox;
    if (moved || textBox) {
      const RECT box = placeOf(*control);
      SetWindowPos(control->window, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | (textBox ? SWP_FRAMECHANGED : 0) | (moved ? 0 : SWP_NOMOVE | SWP_NOSIZE));
    }
    if (control->row)
      SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(control->font, scale_)), FALSE);
  }
  if (moved) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Win32Form::applyAccessibility() {
  Accessibility& accessibility = Win32Runtime::get().accessibility();
  // A layout that lacks a control (tests take controls away) keeps the names of the others.
  for (const AccessibleRow& row : layout_.accessible) {
    Win32Control* named = control(row.control);
    if (!named || !named->window) continue;
    if (!row.name.empty()) {
      accessibility.setName(named->window, row.name); // its window text too where a tool reads only that (made so)
      if (named->kind == ControlKind::Label && row.role == AccessibleRole::Readout)
        accessibility.setValue(named->window, named->caption);
    }
    if (row.role == AccessibleRole::Heading) accessibility.setRoleText(named->window, "заголовок");
    if (!row.description.empty()) accessibility.setDescription(named->window, row.description);
    if (named->kind == ControlKind::VScrollBar) accessibility.setValue(named->window, std::to_string(named->value));
    if (named->kind == ControlKind::Shape) accessibility.setRole(named->window, ROLE_SYSTEM_GRAPHIC);
  }
  for (const AccessibleTable& table : layout_.tables) {
    Win32Control* first = control(table.firstColumn);
    Win32Control* second = control(table.secondColumn);
    if (!first || !second || !first->window || !second->window) continue;
    std::string rows;
    for (const std::string& row : spokenRows(first->caption, second->caption, table.row))
      rows += (rows.empty() ? "" : "; ") + row;
    accessibility.setValue(first->window, rows);
    accessibility.setState(second->window, STATE_SYSTEM_INVISIBLE);
  }
}

void Win32Form::show() {
  shownForm = this;
  // The first tab stop is the one to have the focus once the window is active, however soon the
  // system activates it.
  auto* first = static_cast<Win32Control*>(model_.startFocus());
  if (first) lastFocused_ = first->name;
  ShowWindow(window_, SW_SHOWMAXIMIZED);
  if (first && GetActiveWindow() == window_) focus(*first);
  UpdateWindow(window_);
}

// A move or size of the window about to be made. Maximized, it is not sized to its restored size
// without being restored: a window manager that maps the window at that size before it maximizes
// it as asked (Openbox does) tells Wine of the size in between, and Wine would size the window to
// it and back again, each time drawn whole into a new picture of the window (4 MB at 1280 x 781,
// one of which stayed with the program).
void Win32Form::positionChanging(WINDOWPOS& position) const {
  if ((position.flags & SWP_NOSIZE) || !IsZoomed(window_)) return;
  const RECT restored = restoredFrame();
  if (position.cx == restored.right && position.cy == restored.bottom) position.flags |= SWP_NOSIZE | SWP_NOMOVE;
}

// At another DPI (the window moved to another monitor, or the monitor's setting changed): the
// window where the system suggests, every caption broken anew and every window at the new scale.
void Win32Form::rescale(UINT dpi, const RECT& suggested) {
  scale_ = dpi / 96.0;
  // Restored, it takes the layout's size at the new scale; maximized, the system's.
  const RECT restored = restoredFrame();
  const bool zoomed = IsZoomed(window_);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, zoomed ? suggested.right - suggested.left : restored.right,
               zoomed ? suggested.bottom - suggested.top : restored.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  for (const auto& control : model_.all())
    if (control->kind == ControlKind::Label) showCaption(*control);
  place(true);
}

} // namespace forms
