#include "runtime/win32/painter.h"

#include "runtime/win32/direct_write.h"

#include <cmath>
#include <vector>

namespace forms {

int Painter::device(double pixels) const { return static_cast<int>(std::lround(pixels * scale_)); }

// Rounds the edges rather than the size, so neighbouring rectangles meet without gap or overlap.
// At scale 1.5, a width of 1 covers device pixels 0 to 1 from left 0, but only pixel 2 from left
// 1.
void Painter::fill(int left, int top, int width, int height, Colour colour) const {
  if (width <= 0 || height <= 0) return;
  fillDevice({device(left), device(top), device(left + width), device(top + height)}, colour);
}

void Painter::fillDevice(const RECT& rect, Colour colour) const {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // The stock brush takes its colour from the device context, so there is no brush to create or
  // delete.
  SetDCBrushColor(dc_, colour);
  FillRect(dc_, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Painter::outline(int left, int top, int right, int bottom, Colour colour) const {
  if (scale_ >= 2) {
    // At two device pixels a pixel and more, the desktop leaves out the outer device pixel of the
    // two left corners.
    const int x0 = device(left), x1 = device(left + 1), y0 = device(top), y1 = device(top + 1);
    const int bottom0 = device(bottom), bottom1 = device(bottom + 1), right0 = device(right), right1 = device(right + 1);
    fillDevice({x0 + 1, y0, right1, y1}, colour);
    fillDevice({x0 + 1, bottom0, right1, bottom1}, colour);
    // The left edge is two strips: this outer column stops one device pixel short at both ends,
    // and the next strip runs the full height.
    fillDevice({x0, y0 + 1, x0 + 1, bottom1 - 1}, colour);
    fillDevice({x0 + 1, y0, x1, bottom1}, colour);
    fillDevice({right0, y0, right1, bottom1}, colour);
    return;
  }
  // Right and bottom are themselves drawn, hence the extra one: edges 0 and 9 give a width of 10.
  const int width = right - left + 1, height = bottom - top + 1;
  fill(left, top, width, 1, colour);
  fill(left, top, 1, height, colour);
  fill(left, bottom, width, 1, colour);
  fill(right, top, 1, height, colour);
}

void Painter::focusMark(int left, int top, int width, int height, Colour colour) const {
  if (width < 1 || height < 1) return;
  for (int x = 0; x < width; ++x)
    for (int y : {0, height - 1})
      if ((x + y) % 2 == 0) fill(left + x, top + y, 1, 1, colour);
  // The corner rows are already done. In a mark 4 wide and 3 high, row 1 gets only x = 3, since 3
  // + 1 is even.
  for (int y = 1; y < height - 1; ++y)
    for (int x : {0, width - 1})
      if ((x + y) % 2 == 0) fill(left + x, top + y, 1, 1, colour);
}

void Painter::picture(const Part& part, int left, int top, int width, int height) const {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = part.width;
  info.bmiHeader.biHeight = -part.height; // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int x = device(left), y = device(top), w = device(left + width) - x, h = device(top + height) - y;
  if (w == part.width && h == part.height) {
    SetDIBitsToDevice(dc_, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(part.height),
                      part.pixels, &info, DIB_RGB_COLORS);
    return;
  }
  SetStretchBltMode(dc_, HALFTONE);
  // Windows requires the brush origin to be set again after choosing HALFTONE, or the brush may be
  // misaligned.
  SetBrushOrgEx(dc_, 0, 0, nullptr);
  StretchDIBits(dc_, x, y, w, h, 0, 0, part.width, part.height, part.pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void Painter::ellipse(int left, int top, int width, int height, bool filled, Colour fill, int outlineWidth,
                      Colour outline) const {
  const double inset = outlineWidth % 2 != 0 ? 0.5 : 0.0; // the outline's centre line on the edge
  HPEN pen = outlineWidth > 0 ? CreatePen(PS_SOLID, std::max(1, device(outlineWidth)), outline)
                              : static_cast<HPEN>(GetStockObject(NULL_PEN));
  HBRUSH brush = filled ? CreateSolidBrush(fill) : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc_, pen), oldBrush = SelectObject(dc_, brush);
  Ellipse(dc_, device(left + inset), device(top + inset), device(left + width - inset) + 1,
          device(top + height - inset) + 1);
  // Pen and brush must be out of the device context before they are deleted; the stock ones are
  // not ours to delete.
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
  if (outlineWidth > 0) DeleteObject(pen);
  if (filled) DeleteObject(brush);
}

void Painter::line(int x1, int y1, int x2, int y2, int width, Colour colour) const {
  // Width 3 at y = 10 fills rows 9 to 11; width 2 gives half = 0 and fills rows 10 and 11.
  const int half = (width - 1) / 2;
  if (y1 == y2 || x1 == x2) { // from end pixel to end pixel, its width centred on them
    fill(std::min(x1, x2) - (x1 == x2 ? half : 0), std::min(y1, y2) - (y1 == y2 ? half : 0),
         x1 == x2 ? width : std::abs(x2 - x1) + 1, y1 == y2 ? width : std::abs(y2 - y1) + 1, colour);
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, std::max(1, device(width)), colour);
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, device(x1 + 0.5), device(y1 + 0.5), nullptr);
  LineTo(dc_, device(x2 + 0.5), device(y2 + 0.5));
  SelectObject(dc_, old);
  DeleteObject(pen);
}

void Painter::text(const TextFont& font, double left, double top, std::wstring_view text, const std::vector<double>& ends,
                   Colour colour) const {
  if (!withText_ || text.empty()) return;
  if (font.face) {
    // DirectWrite, at the design places themselves, on the baseline of GDI's font at this size.
    std::vector<float> advances(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      advances[i] = static_cast<float>((ends[i] - (i == 0 ? 0.0 : ends[i - 1])) * scale_);
    if (DirectWrite* directWrite = DirectWrite::get();
        directWrite && directWrite->draw(dc_, font.face, font.em, left * scale_, device(top) + font.ascent, text, advances,
                                         font.ascent + 2, font.descent + 2, colour))
      return;
  }
  std::vector<INT> advances(text.size());
  int placed = device(left);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int end = device(left + ends[i]);
    advances[i] = end - placed;
    placed = end;
  }
  HGDIOBJ old = SelectObject(dc_, font.gdi);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, colour);
  SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  ExtTextOutW(dc_, device(left), device(top), 0, nullptr, text.data(), static_cast<UINT>(text.size()), advances.data());
  SelectObject(dc_, old);
}

} // namespace forms
