// The look: every control drawn as the desktop draws it (labels, frames, buttons, options, the
// bar's arrows, the display's panel), the shapes and lines by their container, each paint through
// a back buffer.

#include "runtime/win32/win32_form.h"

#include "runtime/core/scroll_bar_halves.h"
#include "runtime/core/units.h"
#include "runtime/win32/painter.h"
#include "runtime/win32/parts.h"
#include "runtime/win32/runtime.h"
#include "runtime/win32/text.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

constexpr Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080, kEtched = 0x9F9F9F;
constexpr Colour kButtonFace = 0xEFEFEF, kHeldFace = 0xD8D8D8, kArrow = 0x595959;
constexpr Colour kFrameColour = 0xB68989, kFocusedFrameColour = 0x9E7026, kPanelShadow = 0xD0D0D0; // 0x00BBGGRR
constexpr Colour kWindowBack = 0xF0F0F0; // the window's back where the layout gives it none

Colour orDefault(Colour colour, Colour otherwise) { return colour == kDefaultColour ? otherwise : colour; }


int deviceScale(double scale) { return scale >= 1.75 ? 2 : 1; }

// A paint's area drawn into a bitmap first and copied at once, so that nothing flickers. The
// bitmap is kept for the next paint, as large as the largest area painted so far up to a bound
// (the ball's few rectangles at each move of a fall). A larger area (the whole window at first) is
// drawn through it in bands of whole rows, one after the other: a bitmap of the whole window, made
// for one paint and freed, would stay with the process's memory allocator (under Wine, 4 MB of the
// idle program's memory).
class BackBuffer {
 public:
  ~BackBuffer() {
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }

  template <class Paint>
  void paint(HDC target, const RECT& area, Paint draw) {
    const LONG width = std::max<LONG>(1, area.right - area.left), height = std::max<LONG>(1, area.bottom - area.top);
    const LONG band = std::clamp<LONG>(static_cast<LONG>(kKeptPixels / width), 1, height);
    if (!dc_) dc_ = CreateCompatibleDC(target);
    if (!bitmap_ || size_.cx < width || size_.cy < band) {
      SIZE size{std::max(width, size_.cx), std::max(band, size_.cy)};
      if (static_cast<long long>(size.cx) * size.cy > kKeptPixels) size = {width, band};
      HBITMAP bitmap = CreateCompatibleBitmap(target, size.cx, size.cy);
      SelectObject(dc_, bitmap);
      if (bitmap_) DeleteObject(bitmap_);
      bitmap_ = bitmap;
      size_ = size;
    }
    SelectObject(dc_, bitmap_);
    for (LONG top = area.top; top < area.top + height; top += band) {
      SetWindowOrgEx(dc_, area.left, top, nullptr); // the band's pixels at the bitmap's corner
      draw(dc_);
      SetWindowOrgEx(dc_, 0, 0, nullptr);
      SelectClipRgn(dc_, nullptr);
      BitBlt(target, area.left, top, width, std::min(band, area.top + height - top), dc_, 0, 0, SRCCOPY);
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

// The form window's messages that draw it: answered here; std::nullopt for the others.
std::optional<LRESULT> Win32Form::paintMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window_, &paint);
      buffered(dc, paint.rcPaint, [&](HDC buffer) { paintWindow(buffer, paint.rcPaint); });
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND: // where the system erases it (shown, sized, uncovered): its colour at once
      eraseWith(window_, reinterpret_cast<HDC>(w), orDefault(layout_.back, kWindowBack));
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
    default: break;
  }
  return std::nullopt;
}

// A control's messages that draw it, or that change what it shows and so draw it again: answered
// here; std::nullopt for the others, which are input's.
std::optional<LRESULT> Win32Form::paintMessage(Win32Control& control, UINT message, WPARAM w, LPARAM l) {
  const HWND window = control.window;
  if (control.kind == ControlKind::TextBox) {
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
      case WM_SETFOCUS:
      case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProcW(control.standard, window, message, w, l);
        paintTextBoxEdge(control);
        InvalidateRect(window, nullptr, TRUE); // drawn by the other painter from now on
        return result;
      }
      default: break;
    }
    return std::nullopt;
  }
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
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, FALSE); return 0; // its focus mark
    default: break;
  }
  return std::nullopt;
}

// ---- Painting ----------------------------------------------------------------------------------------

Colour Win32Form::backgroundOf(const Win32Control& control) const {
  const Colour form = orDefault(layout_.back, kWindowBack);
  if (!control.row) return form; // a shape's window
  switch (control.kind) {
    case ControlKind::CommandButton:
      return (control.row->settings & kGraphical) ? orDefault(control.row->back, kButtonFace) : kButtonFace;
    case ControlKind::VScrollBar: return kButtonFace;
    default: return orDefault(control.row->back, form);
  }
}

void Win32Form::paintWindow(HDC dc, const RECT&) {
  const Painter painter(dc, scale_);
  RECT client{};
  GetClientRect(window_, &client);
  SetDCBrushColor(dc, orDefault(layout_.back, kWindowBack));
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  paintContents({}, dc);
}

void Win32Form::paintContents(std::string_view container, HDC dc, std::size_t from, POINT origin) {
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

void Win32Form::paintControl(Win32Control& control, HDC dc) {
  const Painter painter(dc, scale_, !Win32Runtime::get().textHidden);
  if (control.shape) { // what the window shows there
    const RECT box = shapeBox(*control.shape, control.top);
    painter.fill(0, 0, box.right, box.bottom, orDefault(layout_.back, kWindowBack));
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
      painter.fill(0, 0, width, height, orDefault(row.back, orDefault(layout_.back, kWindowBack)));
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
      const Colour back = orDefault(row.back, orDefault(layout_.back, kWindowBack));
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
      const bool held = control.shownPressed();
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
      const bool held = control.shownPressed();
      painter.fill(0, 0, width, height, orDefault(row.back, orDefault(layout_.back, kWindowBack)));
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
      const int half = barMiddle(height);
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
void Win32Form::paintTextBox(Win32Control& box, HDC dc) {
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

void Win32Form::paintTextBoxEdge(Win32Control& box) {
  HDC dc = GetWindowDC(box.window);
  if (!dc) return;
  RECT window{}, client{};
  GetWindowRect(box.window, &window);
  GetClientRect(box.window, &client);
  MapWindowPoints(box.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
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
    painter.fill(2, 1, width - 4, 1, kPanelShadow);
  }
  ReleaseDC(box.window, dc);
}

} // namespace forms
