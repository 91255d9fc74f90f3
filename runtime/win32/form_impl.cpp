#include "runtime/win32/form_impl.h"

#include "runtime/core/caption_wrap.h"
#include "runtime/core/option_group.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/core/units.h"
#include "runtime/win32/dpi.h"
#include "runtime/win32/messages.h"
#include "runtime/win32/painter.h"
#include "runtime/win32/parts.h"
#include "runtime/win32/runtime.h"
#include "runtime/win32/text.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace forms {
namespace {

// The form last shown with show(); its destructor clears the pointer, so it does not outlive the
// form.
FormImpl* shownForm = nullptr;

constexpr wchar_t kWindowClass[] = L"FormsWindow";
constexpr Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080, kEtched = 0x9F9F9F;
constexpr Colour kButtonFace = 0xEFEFEF, kHeldFace = 0xD8D8D8, kArrow = 0x595959;
constexpr Colour kFrameColour = 0xB68989, kFocusedFrameColour = 0x9E7026, kPanelShadow = 0xD0D0D0; // 0x00BBGGRR

Colour orDefault(Colour colour, Colour otherwise) { return colour == kDefaultColour ? otherwise : colour; }

// A shape's pixels with its outline, which is centred on its edge: left, top, width, height.
RECT shapeBox(const ShapeRow& row, float top) {
  // Half the outline, rounded down, lies outside the shape: an outline of 3 gives an overhang of 1
  // and makes a box of 20 by 10 into 22 by 12. The RECT's right and bottom hold sizes, so callers
  // add left and top to get edges.
  const int overhang = row.outlineWidth / 2;
  return {toPixels(row.left) - overhang, toPixels(top) - overhang, toPixels(row.width) + 2 * overhang,
          toPixels(row.height) + 2 * overhang};
}

// Selects between the two sets of pictures that findPart is asked for: a scale of 1.5 still takes
// set 1, from 1.75 on it is set 2.
int deviceScale(double scale) { return scale >= 1.75 ? 2 : 1; }

Key keyOf(WPARAM key) {
  switch (key) {
    case VK_SPACE: return Key::Space;
    case VK_RETURN: return Key::Enter;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    default: return Key::Other;
  }
}

void registerWindowClass() {
  // A class name can be registered once in a process, so later forms reuse the first registration.
  // The class has no background brush; the paint code fills the whole area itself.
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = FormImpl::windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  registered = true;
}

// A paint's area drawn into a bitmap first and copied at once, so that nothing flickers. The
// bitmap is kept for the next paint, as large as the largest area painted so far up to a bound
// (the ball's few rectangles at each move of a fall); a larger one (the whole window at first) is
// made for that paint alone, so that an idle program holds no copy of its window.
class BackBuffer {
 public:
  ~BackBuffer() {
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }

  template <class Paint>
  void paint(HDC target, const RECT& area, Paint draw) {
    const LONG width = std::max<LONG>(1, area.right - area.left), height = std::max<LONG>(1, area.bottom - area.top);
    const bool kept = static_cast<long long>(width) * height <= kKeptPixels;
    if (!dc_) dc_ = CreateCompatibleDC(target);
    HBITMAP bitmap = bitmap_;
    if (!kept || !bitmap_ || size_.cx < width || size_.cy < height) {
      const SIZE size = kept ? SIZE{std::max(width, size_.cx), std::max(height, size_.cy)} : SIZE{width, height};
      bitmap = CreateCompatibleBitmap(target, size.cx, size.cy);
      if (kept) {
        if (bitmap_) {
          SelectObject(dc_, bitmap);
          DeleteObject(bitmap_);
        }
        bitmap_ = bitmap;
        size_ = size;
      }
    }
    const HGDIOBJ before = SelectObject(dc_, bitmap);
    SetWindowOrgEx(dc_, area.left, area.top, nullptr); // the area's pixels at the bitmap's corner
    draw(dc_);
    SetWindowOrgEx(dc_, 0, 0, nullptr);
    SelectClipRgn(dc_, nullptr);
    BitBlt(target, area.left, area.top, width, height, dc_, 0, 0, SRCCOPY);
    if (!kept) {
      SelectObject(dc_, before);
      DeleteObject(bitmap);
    }
  }

 private:
  static constexpr long long kKeptPixels = 128 * 128;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  SIZE size_{};
};

template <class Paint>
void buffered(HDC target, const RECT& area, Paint paint) {
  static BackBuffer buffer;
  buffer.paint(target, area, paint);
}

void eraseWith(HWND window, HDC dc, Colour colour) {
  RECT client{};
  GetClientRect(window, &client);
  SetDCBrushColor(dc, colour);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

} // namespace

FormImpl* FormImpl::shown() { return shownForm; }

FormImpl::FormImpl(const FormLayout& layout) : layout_(layout), model_(layout, *this, Win32Runtime::get()) {
  Win32Runtime& runtime = Win32Runtime::get();
  fonts_.registerEmbedded(layout);
  registerWindowClass();
  window_ = CreateWindowExW(0, kWindowClass, toWide(layout.caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("the window could not be made");
  const Dpi& dpi = Dpi::get();
  scale_ = dpi.ofWindow(window_) / 96.0;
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
  place(false);
  applyAccessibility();
  runtime.attach(this);
}

FormImpl::~FormImpl() {
  stopTimers();
  // Detached before the window goes, while the form is still whole.
  Win32Runtime::get().detach(this);
  if (shownForm == this) shownForm = nullptr;
  // The user may have closed the window already; window_ then still holds the old handle, hence
  // the question to Windows.
  if (window_ && IsWindow(window_)) {
    // With the pointer cleared, windowProcedure hands the main window's last messages to Windows.
    // Without this, WM_DESTROY would reach handle() from within the destructor and post a quit
    // message.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  // The brushes go after the windows that were painted with them; the control states are still
  // alive here, as members are destroyed after this body.
  for (const auto& control : model_.all())
    if (HBRUSH brush = static_cast<Win32Control&>(*control).brush) DeleteObject(brush);
}

// Rounds to the nearest device pixel, halves away from zero: 5 layout pixels at 1.5 are 7.5 and
// become 8.
int FormImpl::pixels(double layoutPixels) const { return static_cast<int>(std::lround(layoutPixels * scale_)); }

FontSpec FormImpl::fontOf(const ControlRow& row) const {
  const FontSpec* font = forms::fontOf(layout_, row); // a control without one takes its container's
  return font ? *font : FontSpec{"MS Sans Serif"};
}

Win32Control* FormImpl::of(HWND window) const {
  // A search through all controls; the form's own window belongs to none of them and gives
  // nullptr, which keyDown relies on.
  for (const auto& control : model_.all())
    if (static_cast<Win32Control&>(*control).window == window) return static_cast<Win32Control*>(control.get());
  return nullptr;
}

HWND FormImpl::containerWindow(std::string_view container) const {
  if (container.empty()) return window_;
  const Win32Control* frame = control(container);
  // A container that is unknown or has no window of its own leaves its children to the form's
  // window.
  return frame && frame->window ? frame->window : window_;
}

std::unique_ptr<ControlState> FormImpl::makeControl(ControlKind) {
  // The model keeps what is made here as ControlState. The static casts to Win32Control throughout
  // this file rest on this method making no other type.
  auto control = std::make_unique<Win32Control>();
  control->form = this;
  return control;
}

void FormImpl::create(ControlState& state) {
  auto& control = static_cast<Win32Control&>(state);
  if (control.row) {
    control.font = fontOf(*control.row);
    createWindow(control);
    return;
  }
  if (!control.shape) return;
  // A shape that the layout names is a picture a screen reader tells of: it has a window of its
  // own, beneath every other, that shows what the window shows there.
  if (std::none_of(layout_.accessible.begin(), layout_.accessible.end(),
                   [&](const AccessibleRow& a) { return a.control == control.name && !a.name.empty(); }))
    return;
  const RECT box = placeOf(control);
  control.window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFT, box.left, box.top,
                                   box.right - box.left, box.bottom - box.top, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (control.window) {
    SetWindowLongPtrW(control.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    control.standard = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormImpl::controlProcedure)));
  }
}

void FormImpl::createWindow(Win32Control& control) {
  const ControlRow& row = *control.row;
  const bool hidden = !control.visible;
  control.metrics = fonts_.metrics(control.font);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (hidden ? 0 : WS_VISIBLE);
  const wchar_t* windowClass = L"STATIC";
  std::string_view text = row.caption;
  switch (row.kind) {
    case ControlKind::Label: style |= SS_LEFT | SS_NOTIFY; break;
    case ControlKind::Frame:
      windowClass = L"BUTTON";
      style |= BS_GROUPBOX | WS_CLIPCHILDREN;
      break;
    case ControlKind::TextBox:
      windowClass = L"EDIT";
      style |= ES_AUTOHSCROLL | ((row.settings & kCentred) ? ES_CENTER : ES_LEFT);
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
  control.window = CreateWindowExW(0, windowClass, toWide(text).c_str(), style, box.left, box.top, box.right - box.left,
                                   box.bottom - box.top, containerWindow(control.container), nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  if (!control.window) throw std::runtime_error("the control " + std::string(row.name) + " could not be made");
  SetWindowLongPtrW(control.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
  control.standard = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormImpl::controlProcedure)));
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
RECT FormImpl::placeOf(const Win32Control& control) const {
  if (control.shape) {
    const RECT box = shapeBox(*control.shape, control.top);
    return {pixels(box.left), pixels(box.top), pixels(box.left + box.right), pixels(box.top + box.bottom)};
  }
  const ControlRow& row = *control.row;
  const int left = toPixels(row.left), top = toPixels(row.top);
  return {pixels(left), pixels(top), pixels(left + toPixels(row.width)), pixels(top + toPixels(row.height))};
}

// Every window at its place (moved: at a new scale) and in its font at the scale, and stacked back
// to front.
void FormImpl::place(bool moved) {
  const UINT dpi = static_cast<UINT>(std::lround(96 * scale_));
  RECT frame{0, 0, pixels(toPixels(layout_.clientWidth)), pixels(toPixels(layout_.clientHeight))};
  Dpi::get().adjustWindowRect(frame, WS_OVERLAPPEDWINDOW, 0, dpi);
  if (!IsZoomed(window_))
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
  // Each one brought to the top of its siblings in turn leaves the last in front.
  for (const Stacked& entry : stacking_)
    if (const Win32Control* stacked = control(entry.name); stacked && stacked->window)
      SetWindowPos(stacked->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The shapes' windows lie beneath all: each shows every shape and line there, a label in front
  // draws those in front of it.
  for (const auto& state : model_.all())
    if (const auto& shape = static_cast<Win32Control&>(*state); shape.shape && shape.window)
      SetWindowPos(shape.window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void FormImpl::applyAccessibility() {
  Accessibility& accessibility = Win32Runtime::get().accessibility();
  // A layout that lacks a control (tests take controls away) keeps the names of the others.
  for (const AccessibleRow& row : layout_.accessible) {
    Win32Control* named = control(row.control);
    if (!named || !named->window) continue;
    if (!row.name.empty()) {
      accessibility.setName(named->window, row.name);
      // An option's or a frame's window text is its name too, for the tools that read only that.
      if (named->kind == ControlKind::OptionButton || named->kind == ControlKind::Frame)
        DefWindowProcW(named->window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toWide(row.name).c_str()));
      if (named->kind == ControlKind::Label && row.role == AccessibleRole::Readout)
        accessibility.setValue(named->window, named->caption);
    }
    if (row.role == AccessibleRole::Heading) accessibility.setRoleText(named->window, "заголовок");
    if (!row.description.empty()) accessibility.setDescription(named->window, row.description);
    if (named->kind == ControlKind::VScrollBar) accessibility.setValue(named->window, std::to_string(named->value));
    if (named->kind == ControlKind::Shape) {
      DefWindowProcW(named->window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toWide(row.name).c_str()));
      accessibility.setRole(named->window, ROLE_SYSTEM_GRAPHIC);
    }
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

// ---- What the property steps show ------------------------------------------------------------------

void FormImpl::showCaption(ControlState& state) {
  auto& label = static_cast<Win32Control&>(state);
  const ControlRow& row = *label.row;
  const bool bordered = (row.settings & kSingleBorder) != 0;
  const int width = toPixels(row.width) - (bordered ? 2 : 0), height = toPixels(row.height) - (bordered ? 2 : 0);
  const std::wstring caption = toWide(label.caption);
  const std::wstring_view whole = caption;
  const auto advance = [&](std::size_t start, std::size_t end) {
    return static_cast<int>(std::lround(fonts_.width(label.font, whole.substr(start, end - start))));
  };
  label.lines.clear();
  for (const LineRange& line : wrapCaption(whole, width, advance))
    label.lines.emplace_back(whole.substr(line.start, line.end - line.start));
  label.lift = 0;
  const int count = static_cast<int>(label.lines.size());
  const int lineHeight = label.metrics.lineHeight();
  if (count * lineHeight > height) // the ink is measured only when the lines may be cut
    label.lift = captionLift(count, lineHeight, label.metrics.ascent, height,
                             -fonts_.ink(label.font, label.lines.front()).above,
                             fonts_.ink(label.font, label.lines.back()).below - 1);
  if (label.window) {
    // The window text is what a screen reader reads; of a label that the layout names, its value.
    DefWindowProcW(label.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    const AccessibleRow* named = accessibleRowOf(layout_, label.name);
    if (named && named->role == AccessibleRole::Readout)
      Win32Runtime::get().accessibility().setValue(label.window, label.caption);
    InvalidateRect(label.window, nullptr, FALSE);
    Win32Runtime::get().changed(label);
  }
}

void FormImpl::showSelected(ControlState& state) {
  auto& option = static_cast<Win32Control&>(state);
  // A repaint is enough: the check state is not copied into the window, BM_GETCHECK and the
  // painting both read control.selected.
  InvalidateRect(option.window, nullptr, FALSE);
  Win32Runtime::get().changed(option);
}

void FormImpl::showVisible(ControlState& state) {
  auto& control = static_cast<Win32Control&>(state);
  // The focus moves on before the window is hidden; a hidden control that kept it would go on
  // receiving the keys.
  if (!control.visible && GetFocus() == control.window) tab(false);
  // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
  ShowWindow(control.window, control.visible ? SW_SHOWNA : SW_HIDE);
}

void FormImpl::showTop(ControlState& state, float before) {
  auto& shape = static_cast<Win32Control&>(state);
  const ShapeRow& row = *shape.shape;
  const int overhang = row.outlineWidth / 2;
  const int was = pixels(toPixels(before) - overhang), is = pixels(toPixels(shape.top) - overhang);
  if (was == is) return; // a move of less than a pixel: the window shows the same
  const int left = toPixels(row.left) - overhang, width = toPixels(row.width) + 2 * overhang + 1;
  const int height = toPixels(row.height) + 2 * overhang + 1;
  if (shape.window) {
    const RECT box = shapeBox(row, shape.top);
    SetWindowPos(shape.window, nullptr, pixels(box.left), pixels(box.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOREDRAW);
  }
  // Its old place and its new one, and nothing else (the labels beneath it draw it too).
  for (const float top : {before, shape.top}) {
    const int y = toPixels(top) - overhang;
    RECT area{pixels(left) - 1, pixels(y) - 1, pixels(left + width) + 1, pixels(y + height) + 1};
    RedrawWindow(window_, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

std::string FormImpl::text(const Win32Control& box) const {
  // The edit control holds the text: the student may have typed into it.
  const int length = GetWindowTextLengthW(box.window);
  // One unit more than the text for the closing zero that GetWindowTextW writes; the resize below
  // takes it off again.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(box.window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return toUtf8(text);
}

void FormImpl::setText(Win32Control& box, std::string_view text) {
  SetWindowTextW(box.window, toWide(textBoxText(text)).c_str());
}

std::string FormImpl::focusedName() const {
  const Win32Control* focused = of(GetFocus());
  return focused ? std::string(focused->name) : std::string();
}

// ---- Timers ----------------------------------------------------------------------------------------

double FormImpl::now() const { return steadyMilliseconds(); }

void FormImpl::armTimer(ControlState&, double) {
  Win32Runtime& runtime = Win32Runtime::get();
  runtime.timing(true);
  if (runtime.pulsing()) runtime.startPulse(window_, 0); // inside another loop: its next due time anew
}

void FormImpl::stopTimers() {
  model_.stopTimers();
  Win32Runtime::get().timing(false);
}

// Each running timer ticks when it is due by its schedule, so that the ticks keep the pace of
// their interval (Windows' own timers round it up to the system's tick). The next due time of
// them all, or infinity when none runs.
double FormImpl::tickTimers() {
  double next = std::numeric_limits<double>::infinity();
  bool anyRunning = false;
  for (const auto& timer : model_.all()) {
    if (timer->kind != ControlKind::Timer || !timer->running) continue;
    if (steadyMilliseconds() >= timer->schedule.due()) model_.timerDue(*timer);
    if (!timer->running) continue;
    anyRunning = true;
    next = std::min(next, timer->schedule.due());
  }
  Win32Runtime::get().timing(anyRunning);
  return next;
}

DWORD FormImpl::runDueTimers() {
  Win32Runtime& runtime = Win32Runtime::get();
  if (runtime.pulsing()) runtime.stopPulse(); // the message loop is back: it wakes them itself
  const double next = tickTimers();
  // A held steady clock moves by a test's command alone, which is a message.
  if (std::isinf(next) || testSteadyMilliseconds >= 0) return INFINITE;
  return static_cast<DWORD>(std::clamp(std::ceil(next - steadyMilliseconds()), 0.0, 60000.0));
}

void FormImpl::enteringOtherLoop() {
  if (Win32Runtime& runtime = Win32Runtime::get(); runtime.timing() && !runtime.pulsing()) runtime.startPulse(window_, 0);
}

// The pulse inside another loop: the timers due, and the pulse again at the next due time (on a
// held steady clock, soon after a test's command may have moved it).
void FormImpl::onTimerPulse() {
  Win32Runtime& runtime = Win32Runtime::get();
  runtime.pulseTaken();
  const double next = tickTimers();
  if (std::isinf(next)) {
    runtime.stopPulse();
    return;
  }
  runtime.startPulse(window_, testSteadyMilliseconds >= 0 ? 10.0 : next - steadyMilliseconds());
}

// ---- Events ----------------------------------------------------------------------------------------

void FormImpl::show() {
  shownForm = this;
  // The first tab stop is the one to have the focus once the window is active, however soon the
  // system activates it.
  const auto& chain = model_.chain();
  Win32Control* first = chain.empty() ? nullptr : control(chain.front()->name);
  // Set before ShowWindow, because WM_ACTIVATE can arrive during that call and gives the focus to
  // the control named here.
  if (first) lastFocused_ = first->name;
  ShowWindow(window_, SW_SHOWMAXIMIZED);
  // Covers a window that is already active; otherwise WM_ACTIVATE hands over the focus later.
  if (first && GetActiveWindow() == window_) focus(*first);
  UpdateWindow(window_);
}

void FormImpl::focus(ControlState& state) {
  auto& target = static_cast<Win32Control&>(state);
  if (!target.window) return;
  SetFocus(target.window);
  // Remembered whether or not SetFocus succeeded, so that WM_ACTIVATE, WM_SETFOCUS and keyDown can
  // give the focus to this control later.
  lastFocused_ = target.name;
}

bool FormImpl::tab(bool backwards) { return model_.tab(backwards); }

// The caret stands at the selection's second end.
void FormImpl::showTextSelection(ControlState& state, int anchor, int caret) {
  auto& box = static_cast<Win32Control&>(state);
  const int length = GetWindowTextLengthW(box.window);
  const auto at = [length](int place) { return place == kTextEnd ? length : std::clamp(place, 0, length); };
  SendMessageW(box.window, EM_SETSEL, static_cast<WPARAM>(at(anchor)), static_cast<LPARAM>(at(caret)));
}

void FormImpl::showHeld(ControlState& state) {
  auto& control = static_cast<Win32Control&>(state);
  // barHalf is 0 once no half of the bar is held. The repeat started by repeatBar ends here, or
  // the timer would keep firing.
  if (control.kind == ControlKind::VScrollBar && control.barHalf == 0) KillTimer(control.window, kRepeatTimer);
  InvalidateRect(control.window, nullptr, FALSE);
}

void FormImpl::showValue(ControlState& state) {
  auto& bar = static_cast<Win32Control&>(state);
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, bar.value, 0};
  SetScrollInfo(bar.window, SB_CTL, &info, FALSE);
  // MSAA's own value of a scroll bar is a percentage of its track: the value itself is told instead.
  Win32Runtime::get().accessibility().setValue(bar.window, std::to_string(bar.value));
  Win32Runtime::get().changed(bar);
}

// Starts the repetition of a held bar: the first wait is firstMs, after which WM_TIMER in
// handleControl sets the same timer again with the stored repeatMs.
void FormImpl::repeatBar(ControlState& state, double firstMs, double thenMs) {
  auto& bar = static_cast<Win32Control&>(state);
  bar.repeatMs = static_cast<UINT>(thenMs);
  SetTimer(bar.window, kRepeatTimer, static_cast<UINT>(firstMs), nullptr);
}

// Offers a key message to the form and returns true when it was used. False means that the message
// was not taken here, as for messages other than key presses and releases.
bool FormImpl::keyDown(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
    // A negative key state means that the key is down. Tab together with Ctrl or Alt is not a move
    // between controls and is left alone.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    tab(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  Win32Control* target = of(message.hwnd);
  if (message.hwnd == window_) { // the window active but its focus not yet given: the control's key
    target = control(lastFocused_);
    // Moves the focus as well, so that the following keys arrive at the control directly.
    if (target && target->window && target->visible) SetFocus(target->window);
  }
  if (!target || !target->window || model_.ended()) return false;
  const Key key = keyOf(message.wParam);
  if (message.message == WM_KEYUP) return model_.keyReleased(*target, key);
  // Bit 30 of lParam tells that the key was down before this message: a repeat of a held key, not
  // a new press.
  return model_.key(*target, key, (message.lParam & (1 << 30)) != 0);
}

// ---- Window procedures -------------------------------------------------------------------------------

LRESULT CALLBACK FormImpl::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  // The form's pointer comes with WM_NCCREATE. window_ is set here too, because handle() uses it
  // for messages that arrive before CreateWindowExW has returned. Messages without a pointer,
  // before this one or after the destructor cleared it, go to Windows.
  if (message == WM_NCCREATE) {
    auto* form = static_cast<FormImpl*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    form->window_ = window;
  }
  auto* form = reinterpret_cast<FormImpl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form ? form->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT FormImpl::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window_, &paint);
      buffered(dc, paint.rcPaint, [&](HDC buffer) { paintWindow(buffer, paint.rcPaint); });
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND: // where the system erases it (shown, sized, uncovered): its colour at once
      eraseWith(window_, reinterpret_cast<HDC>(w), orDefault(layout_.back, 0xF0F0F0));
      return 1;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      Win32Control* box = of(reinterpret_cast<HWND>(l));
      if (!box || !box->row) break;
      const Colour back = orDefault(box->row->back, kWhite);
      // Without text (a test's switch) the text is drawn in the back colour: nothing shows.
      SetTextColor(reinterpret_cast<HDC>(w), Win32Runtime::get().textHidden ? back : orDefault(box->row->fore, kBlack));
      SetBkColor(reinterpret_cast<HDC>(w), back);
      if (!box->brush) box->brush = CreateSolidBrush(back);
      return reinterpret_cast<LRESULT>(box->brush);
    }
    case WM_DPICHANGED: {
      scale_ = HIWORD(w) / 96.0;
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      for (const auto& control : model_.all())
        if (control->kind == ControlKind::Label) showCaption(*control);
      place(true);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE) {
        // The focus comes back to the control that had it when the window was left.
        if (Win32Control* last = control(lastFocused_); last && last->window && last->visible) SetFocus(last->window);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (Win32Control* last = control(lastFocused_); last && last->window && last->visible) SetFocus(last->window);
      return 0;
    case WM_CLOSE: DestroyWindow(window_); return 0;
    case WM_DESTROY:
      stopTimers();
      PostQuitMessage(Win32Runtime::get().exitStatus().value_or(0));
      return 0;
    case WM_VSCROLL:
      // What an assistive tool asks of the bar (UI Automation's range value and MSAA's arrows send
      // these): the upper arrow raises the value, as the window shows it.
      if (Win32Control* bar = of(reinterpret_cast<HWND>(l)); bar && bar->kind == ControlKind::VScrollBar) {
        if (!IsWindowEnabled(window_)) return 0; // a modal box is open
        switch (LOWORD(w)) {
          case SB_LINEUP:
          case SB_PAGEUP: model_.scroll(*bar, KeyAction::Raise); break;
          case SB_LINEDOWN:
          case SB_PAGEDOWN: model_.scroll(*bar, KeyAction::Lower); break;
          case SB_TOP: model_.scroll(*bar, KeyAction::ToMaximum); break;
          case SB_BOTTOM: model_.scroll(*bar, KeyAction::ToMinimum); break;
          case SB_THUMBPOSITION:
          case SB_THUMBTRACK: model_.scrollTo(*bar, static_cast<short>(HIWORD(w))); break;
          default: break;
        }
        showValue(*bar); // a tool may have moved the position itself: it shows the value again
        return 0;
      }
      break;
    case kPulseMessage: onTimerPulse(); return 0;
    case WM_ENTERSIZEMOVE: // the window moved or sized, or its menu open, by the system's own loop
    case WM_ENTERMENULOOP: enteringOtherLoop(); break;
    case kCommandMessage: {
      std::unique_ptr<std::string> command(reinterpret_cast<std::string*>(l));
      Win32Runtime::get().command(*this, *command);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_, message, w, l);
}

LRESULT CALLBACK FormImpl::controlProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* control = reinterpret_cast<Win32Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return control->form->handleControl(*control, message, w, l);
}

LRESULT FormImpl::handleControl(Win32Control& control, UINT message, WPARAM w, LPARAM l) {
  const HWND window = control.window;
  const ControlKind kind = control.kind;
  // Messages that a container receives for its children go to the form.
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_COMMAND:
    case WM_VSCROLL: return handle(message, w, l);
    default: break;
  }
  if (message == WM_SETFOCUS) lastFocused_ = control.name;
  if (kind == ControlKind::TextBox) {
    switch (message) {
      case WM_NCCALCSIZE: {
        // The panel around the text is the non-client part: its frame and the shadow under its top
        // edge stay the panel's. The text is centred in its height as far as they leave room.
        RECT& area = reinterpret_cast<NCCALCSIZE_PARAMS*>(l)->rgrc[0];
        const int height = area.bottom - area.top;
        const int line = pixels(control.metrics.lineHeight());
        const int above = std::max(pixels(2), (height - line) / 2);
        area.left += pixels(3);
        area.right -= pixels(3);
        area.top += above;
        area.bottom = std::max(area.top, std::min(area.bottom - pixels(1), area.top + line));
        return 0;
      }
      case WM_NCPAINT: paintTextBoxEdge(control); return 0;
      case WM_PAINT:
        if (GetFocus() == window) break; // the edit control's own, with its caret and selection
        {
          PAINTSTRUCT paint{};
          HDC dc = BeginPaint(window, &paint);
          buffered(dc, paint.rcPaint, [&](HDC buffer) { paintTextBox(control, buffer); });
          EndPaint(window, &paint);
        }
        return 0;
      case WM_PRINTCLIENT:
        if (GetFocus() == window) break;
        paintTextBox(control, reinterpret_cast<HDC>(w));
        return 0;
      case WM_NCHITTEST: return HTCLIENT;
      case WM_CHAR:
        // Enter and Escape do nothing in the display, as on the desktop (an edit control alone beeps).
        if (w == L'\r' || w == L'\x1b' || w == L'\t') return 0;
        return CallWindowProcW(control.standard, window, message, w, l);
      case WM_SETFOCUS:
      case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProcW(control.standard, window, message, w, l);
        paintTextBoxEdge(control);
        InvalidateRect(window, nullptr, TRUE); // drawn by the other painter from now on
        return result;
      }
      default: break;
    }
    return CallWindowProcW(control.standard, window, message, w, l);
  }

  const auto inside = [window](LPARAM at) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    return PtInRect(&client, point) != FALSE;
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      buffered(dc, paint.rcPaint, [&](HDC buffer) { paintControl(control, buffer); });
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: paintControl(control, reinterpret_cast<HDC>(w)); return 0;
    case WM_ERASEBKGND: // its colour at once, before the paint that follows draws it whole
      eraseWith(window, reinterpret_cast<HDC>(w), backgroundOf(control));
      return 1;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_UPDATEUISTATE:
    case WM_CHANGEUISTATE:
    case WM_STYLECHANGED: {
      const LRESULT result = DefWindowProcW(window, message, w, l);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_KILLFOCUS && control.keyHeld) model_.releaseKey();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_NCHITTEST: return kind == ControlKind::Shape ? HTTRANSPARENT : HTCLIENT;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return 0; // the keys are the form's (keyDown)
    case BM_GETCHECK: return control.selected ? BST_CHECKED : BST_UNCHECKED;
    case BM_GETSTATE:
      return (control.selected ? BST_CHECKED : 0) | (control.pressed || control.keyHeld ? BST_PUSHED : 0) |
             (GetFocus() == window ? BST_FOCUS : 0);
    case BM_CLICK:
      // Sent by Windows' accessibility proxies for a button's default action and UI Automation's
      // Invoke and Select, and by voice control: a click, by the form's rules. Not while a modal
      // box has the window disabled, as no pointer could click then.
      if (IsWindowEnabled(window_) && !Win32Runtime::get().exitStatus()) model_.press(control);
      return 0;
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Win32Runtime::get().exitStatus()) return 0;
      if (kind == ControlKind::Label || kind == ControlKind::Frame) {
        // Held until it is let go, for its click; a double click is the rules', from Windows' setting
        // (its rectangle centred on the first press), whatever the class's style.
        SetCapture(window);
        control.captured = true;
        const DoubleClickReach reach{static_cast<double>(GetDoubleClickTime()), GetSystemMetrics(SM_CXDOUBLECLK) / 2,
                                     GetSystemMetrics(SM_CYDOUBLECLK) / 2};
        model_.pointerPressed(control, static_cast<double>(static_cast<DWORD>(GetMessageTime())), GET_X_LPARAM(l),
                              GET_Y_LPARAM(l), reach);
        return 0;
      }
      if (kind == ControlKind::VScrollBar) {
        RECT client{};
        GetClientRect(window, &client);
        SetCapture(window);
        control.captured = true;
        model_.barPressed(control, GET_Y_LPARAM(l) < pixels(toPixels(control.row->height) / 2));
        return 0;
      }
      focus(control);
      SetCapture(window);
      control.captured = control.pressed = true;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (control.captured && kind == ControlKind::VScrollBar) {
        const int upper = inside(l) ? (GET_Y_LPARAM(l) < pixels(toPixels(control.row->height) / 2) ? 1 : -1) : 0;
        model_.barPointer(control, upper);
        return 0;
      }
      if (control.captured && takesFocus(kind) && kind != ControlKind::VScrollBar && control.pressed != inside(l)) {
        control.pressed = !control.pressed;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (control.captured) {
        const bool click = control.pressed && kind != ControlKind::VScrollBar;
        const bool letGoInside = inside(l);
        ReleaseCapture();
        if (click) model_.clicked(control);
        if (kind == ControlKind::Label || kind == ControlKind::Frame) model_.pointerReleased(control, letGoInside);
      }
      return 0;
    case WM_CAPTURECHANGED:
      control.captured = control.pressed = false;
      model_.barReleased(control);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (w == kRepeatTimer && control.barHalf != 0) {
        SetTimer(window, kRepeatTimer, control.repeatMs, nullptr);
        model_.barRepeatDue(control);
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      if (kind == ControlKind::VScrollBar) {
        model_.wheel(control, GET_WHEEL_DELTA_WPARAM(w)); // in notches of WHEEL_DELTA, 120
        return 0;
      }
      break;
    default: break;
  }
  return CallWindowProcW(control.standard, window, message, w, l);
}

// ---- Painting ----------------------------------------------------------------------------------------

Colour FormImpl::backgroundOf(const Win32Control& control) const {
  const Colour form = orDefault(layout_.back, 0xF0F0F0);
  if (!control.row) return form; // a shape's window
  switch (control.kind) {
    case ControlKind::CommandButton:
      return (control.row->settings & kGraphical) ? orDefault(control.row->back, kButtonFace) : kButtonFace;
    case ControlKind::VScrollBar: return kButtonFace;
    default: return orDefault(control.row->back, form);
  }
}

void FormImpl::paintWindow(HDC dc, const RECT&) {
  const Painter painter(dc, scale_);
  RECT client{};
  GetClientRect(window_, &client);
  SetDCBrushColor(dc, orDefault(layout_.back, 0xF0F0F0));
  // The stock DC brush takes the colour set above and belongs to the system, so there is nothing
  // to delete.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  paintContents({}, dc);
}

void FormImpl::paintContents(std::string_view container, HDC dc, std::size_t from, POINT origin) {
  const Painter painter(dc, scale_);
  const int scale = deviceScale(scale_);
  POINT before{};
  GetWindowOrgEx(dc, &before); // a back buffer's own origin stays under the container's
  SetWindowOrgEx(dc, before.x + painter.device(origin.x), before.y + painter.device(origin.y), nullptr);
  for (std::size_t i = from; i < stacking_.size(); ++i) {
    const Stacked& entry = stacking_[i];
    if (entry.container != container) continue;
    const Win32Control* item = control(entry.name);
    if (!item) continue;
    if (item->line) {
      const LineRow& row = *item->line;
      painter.line(toPixels(row.x1), toPixels(row.y1), toPixels(row.x2), toPixels(row.y2), row.width, row.colour);
    } else if (item->shape) {
      const ShapeRow& row = *item->shape;
      const int overhang = row.outlineWidth / 2;
      const int left = toPixels(row.left) - overhang, top = toPixels(item->top) - overhang;
      const int width = toPixels(row.width) + 2 * overhang, height = toPixels(row.height) + 2 * overhang;
      const Colour outline = orDefault(row.outlineColour, kBlack);
      if (row.form == ShapeForm::Circle) {
        if (const Part* part = findPart(row.name, "picture", scale)) {
          painter.picture(*part, left, top, width, height);
        } else {
          painter.ellipse(left, top, width, height, row.interior != Interior::Transparent, row.interiorColour,
                          row.outlineWidth, outline);
        }
        continue;
      }
      if (row.outlineWidth > 0 && (width <= 2 * row.outlineWidth || height <= 2 * row.outlineWidth)) {
        painter.fill(left, top, width, height, outline);
        continue;
      }
      if (row.interior != Interior::Transparent) painter.fill(left, top, width, height, row.interiorColour);
      const int edge = row.outlineWidth;
      if (edge > 0) {
        painter.fill(left, top, width, edge, outline);
        painter.fill(left, top + height - edge, width, edge, outline);
        painter.fill(left, top, edge, height, outline);
        painter.fill(left + width - edge, top, edge, height, outline);
      }
    }
  }
  SetWindowOrgEx(dc, before.x, before.y, nullptr);
}

void FormImpl::paintControl(Win32Control& control, HDC dc) {
  const Painter painter(dc, scale_, !Win32Runtime::get().textHidden);
  if (control.shape) { // what the window shows there
    const RECT box = shapeBox(*control.shape, control.top);
    painter.fill(0, 0, box.right, box.bottom, orDefault(layout_.back, 0xF0F0F0));
    paintContents({}, dc, 0, {box.left, box.top});
    return;
  }
  const ControlRow& row = *control.row;
  const int width = toPixels(row.width), height = toPixels(row.height);
  const int scale = deviceScale(scale_);
  const TextFont font = fonts_.textFont(control.font, scale_);
  const int lineHeight = control.metrics.lineHeight();
  const Colour fore = orDefault(row.fore, kBlack);
  const bool focused = GetFocus() == control.window;
  switch (control.kind) {
    case ControlKind::Label: {
      const bool bordered = (row.settings & kSingleBorder) != 0;
      painter.fill(0, 0, width, height, orDefault(row.back, orDefault(layout_.back, 0xF0F0F0)));
      const int inset = bordered ? 1 : 0;
      IntersectClipRect(dc, painter.device(inset), painter.device(inset), painter.device(width - inset),
                        painter.device(height - inset));
      for (std::size_t i = 0; i < control.lines.size(); ++i) {
        const int available = width - 2 * inset;
        const double left = (row.settings & kCentred) ? (available - fonts_.width(control.font, control.lines[i])) / 2.0 : 0;
        painter.text(font, inset + left, inset + static_cast<int>(i) * lineHeight - control.lift, control.lines[i],
                     fonts_.ends(control.font, control.lines[i]), fore);
      }
      SelectClipRgn(dc, nullptr);
      if (bordered) painter.outline(0, 0, width - 1, height - 1, fore);
      // The shapes and lines of its container in front of it (of one layer, a lower Nr is in front).
      const auto here = std::find_if(stacking_.begin(), stacking_.end(), [&](const Stacked& s) { return s.name == row.name; });
      paintContents(control.container, dc, static_cast<std::size_t>(here - stacking_.begin()) + 1,
                    {toPixels(row.left), toPixels(row.top)});
      break;
    }
    case ControlKind::Frame: {
      const Colour back = orDefault(row.back, orDefault(layout_.back, 0xF0F0F0));
      painter.fill(0, 0, width, height, back);
      const int top = row.caption.empty() ? 0 : lineHeight / 2;
      painter.outline(0, top, width - 2, height - 2, kEtched);
      painter.outline(1, top + 1, width - 1, height - 1, kWhite);
      if (!row.caption.empty()) {
        const std::wstring caption = toWide(row.caption);
        const int captionWidth = static_cast<int>(std::lround(fonts_.width(control.font, caption)));
        painter.fill(8, 0, captionWidth + 4, lineHeight, back);
        painter.text(font, 8 + 2, 0, caption, fonts_.ends(control.font, caption), fore);
      }
      paintContents(control.name, dc);
      break;
    }
    case ControlKind::CommandButton: {
      const bool held = control.pressed || control.keyHeld;
      const Colour face = (row.settings & kGraphical) ? orDefault(row.back, kButtonFace) : kButtonFace;
      painter.fill(0, 0, width, height, face);
      if (held) {
        painter.fill(0, 0, 2, height, kGrey);
        painter.fill(0, 0, width, 2, kGrey);
        painter.fill(width - 2, 0, 2, height, face);
        painter.fill(0, height - 2, width, 2, face);
        painter.fill(0, 0, 1, height, kBlack);
        painter.fill(0, 0, width, 1, kBlack);
        painter.fill(width - 1, 0, 1, height, kWhite);
        painter.fill(0, height - 1, width, 1, kWhite);
      } else {
        painter.fill(width - 2, 0, 2, height, kGrey);
        painter.fill(0, height - 2, width, 2, kGrey);
        painter.fill(0, 0, 1, height, kWhite);
        painter.fill(0, 0, width, 1, kWhite);
        painter.fill(width - 1, 0, 1, height, kBlack);
        painter.fill(0, height - 1, width, 1, kBlack);
      }
      const std::wstring caption = toWide(row.caption);
      const double left = (width - fonts_.width(control.font, caption)) / 2.0 + (held ? 1 : 0);
      painter.text(font, left, (height - lineHeight) / 2 + (held ? 1 : 0), caption, fonts_.ends(control.font, caption), fore);
      if (focused) painter.focusMark(4, 4, width - 8, height - 8, fore);
      break;
    }
    case ControlKind::OptionButton: {
      const bool held = control.pressed || control.keyHeld;
      painter.fill(0, 0, width, height, orDefault(row.back, orDefault(layout_.back, 0xF0F0F0)));
      const int top = (height - kIndicatorSize) / 2;
      const std::string name = std::string(control.selected ? "option-on" : "option-off") + (held ? "-held" : "");
      if (const Part* part = findPart(row.name, name, scale)) {
        painter.picture(*part, 0, top, kIndicatorSize, kIndicatorSize);
      } else {
        painter.ellipse(0, top, kIndicatorSize, kIndicatorSize, true, held ? 0xE0E0E0 : kWhite, 1, 0x9D9D9D);
        if (control.selected) painter.ellipse(4, top + 4, 6, 6, true, 0x4B4B4B, 0, 0);
      }
      if (focused) painter.focusMark(0, 0, width, height, fore);
      break;
    }
    case ControlKind::VScrollBar: {
      const int half = height / 2;
      const struct {
        const char* name;
        int top, height;
        bool held, upper;
      } halves[] = {{"arrow-up", 0, half, control.barHalf > 0 && !control.barAway, true},
                    {"arrow-down", half, height - half, control.barHalf < 0 && !control.barAway, false}};
      for (const auto& part : halves) {
        const std::string name = std::string(part.name) + (part.held ? "-held" : "");
        if (const Part* picture = findPart(row.name, name, scale)) {
          painter.picture(*picture, 0, part.top, width, part.height);
          continue;
        }
        painter.fill(0, part.top, width, part.height, part.held ? kHeldFace : kButtonFace);
        if (part.held) {
          painter.fill(0, part.top, 1, part.height, kEtched);
          painter.fill(0, part.top, width, 1, kEtched);
        } else {
          painter.fill(0, part.top, 1, part.height, kWhite);
          painter.fill(0, part.top, width, 1, kWhite);
          painter.fill(width - 1, part.top, 1, part.height, kEtched);
          painter.fill(0, part.top + part.height - 1, width, 1, kEtched);
        }
        const int shift = part.held ? 1 : 0;
        const int cx = (width - 9) / 2 + shift, cy = part.top + (part.height - 5) / 2 + shift;
        for (int i = 0; i < 5; ++i) { // a triangle of rows 9, 7, 5, 3, 1 pixels wide
          const int y = part.upper ? cy + 4 - i : cy + i;
          painter.fill(cx + i, y, 9 - 2 * i, 1, kArrow);
        }
      }
      if (focused) painter.focusMark(2, 2, width - 4, height - 4, fore);
      break;
    }
    default: break;
  }
}

// A text box without the focus, drawn as the desktop draws it: its text centred where it fits, and
// else its start, cut at the box's edge (the edit control would show the whole characters that
// fit, or scroll). With the focus, the edit control draws it, with its caret and selection.
void FormImpl::paintTextBox(Win32Control& box, HDC dc) {
  const ControlRow& row = *box.row;
  RECT client{};
  GetClientRect(box.window, &client);
  const Colour back = orDefault(row.back, kWhite);
  SetDCBrushColor(dc, back);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  const int length = GetWindowTextLengthW(box.window);
  if (length == 0) return;
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box.window, text.data(), length + 1)));
  const Painter painter(dc, scale_, !Win32Runtime::get().textHidden);
  const double available = client.right / scale_, width = fonts_.width(box.font, text);
  const double left = (row.settings & kCentred) && width < available ? (available - width) / 2 : 0;
  painter.text(fonts_.textFont(box.font, scale_), left, 0, text, fonts_.ends(box.font, text), orDefault(row.fore, kBlack));
}

// Draws the panel around the edit control's text, in the non-client area that WM_NCCALCSIZE set
// aside. It runs on WM_NCPAINT and on a change of focus.
void FormImpl::paintTextBoxEdge(Win32Control& box) {
  HDC dc = GetWindowDC(box.window);
  if (!dc) return;
  RECT window{}, client{};
  GetWindowRect(box.window, &window);
  GetClientRect(box.window, &client);
  // Window DCs count from the window's corner, so the client area goes to screen coordinates and
  // then back by the window's position.
  MapWindowPoints(box.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  // Leaves out the text area, which the edit control paints itself; the fill below would wipe out
  // the text.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  const Painter painter(dc, scale_);
  const ControlRow& row = *box.row;
  const int width = toPixels(row.width), height = toPixels(row.height);
  const bool focused = GetFocus() == box.window;
  if (const Part* part = findPart(row.name, focused ? "panel-focused" : "panel", deviceScale(scale_))) {
    painter.picture(*part, 0, 0, width, height);
  } else {
    painter.fill(0, 0, width, height, orDefault(row.back, kWhite));
    painter.outline(0, 0, width - 1, height - 1, focused ? kFocusedFrameColour : kFrameColour);
    // The shadow lies in the second row, right under the frame. The least distance of 2 in
    // WM_NCCALCSIZE keeps both rows clear of the text.
    painter.fill(2, 1, width - 4, 1, kPanelShadow);
  }
  ReleaseDC(box.window, dc);
}

} // namespace forms
