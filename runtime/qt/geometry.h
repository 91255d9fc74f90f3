#pragma once

// Layout units to toolkit units: twips to pixels at 96 dpi, 0x00BBGGRR to QColor, font descriptions
// to QFont with pixel sizes (so drawing does not depend on the screen's dpi setting), UTF-8 texts to
// QString.

#include "runtime/core/units.h"
#include "runtime/forms_runtime.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QRectF>

#include <cmath>

namespace forms {

inline QRect toPixelRect(Twips left, Twips top, Twips width, Twips height) {
  return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

inline QColor toQColor(Colour colour) {
  const Rgb rgb = toRgb(colour);
  return {rgb.red, rgb.green, rgb.blue};
}

// A layout's colour, the palette's colour of the role for the default one. Looked up at each paint,
// a default colour follows a change of the desktop's colours.
inline QColor toQColor(Colour colour, const QPalette& palette, QPalette::ColorRole role) {
  return colour == kDefaultColour ? palette.color(role) : toQColor(colour);
}

inline QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
// The outline through the middle of a rectangle's edge pixels. Drawn with a pen one pixel wide it
// covers exactly those pixels, also when a pixel is 2 x 2 device pixels; an outline on the pixel
// edges would fall half outside them and be cut or shifted at a device pixel ratio of 2.
inline QRectF throughEdgePixels(const QRect& rect) { return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5); }

// The font of a control: its own, else the window's default font.
QFont toQFont(const FontSpec& font);

// Puts a family first among the stand-ins for the Windows families that layouts name.
void preferFamily(const QString& family);

} // namespace forms
