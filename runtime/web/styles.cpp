#include "runtime/web/styles.h"

#include "runtime/core/units.h"

#include <cstdio>

namespace forms {
namespace {

// An SVG picture as a CSS url(); '#' must be escaped in a data address.
std::string svgImage(int width, int height, const std::string& content) {
  // Attributes are quoted with ' because the url() below is enclosed in ", so content must hold no
  // double quote: it would end the address early.
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                    std::to_string(height) + "'>" + content + "</svg>";
  std::string escaped;
  for (const char c : svg) escaped += c == '#' ? std::string("%23") : std::string(1, c);
  return "url(\"data:image/svg+xml," + escaped + "\")";
}

// %g drops trailing zeros: 12.0 gives "12" and 9.5 gives "9.5".
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

} // namespace

std::string px(double pixels) {
  std::string text = std::to_string(pixels);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + "px";
}

std::string cssColour(Colour colour) {
  const Rgb rgb = toRgb(colour == kDefaultColour ? 0 : colour);
  // Exactly '#', six digits and the terminator; the masks below keep each part to two digits.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb.red & 0xFF, rgb.green & 0xFF, rgb.blue & 0xFF);
  return buffer;
}

std::string focusMark(int width, int height, Colour colour) {
  // An empty mark has no edge pixels. From three pixels each way the path gets an inner rectangle,
  // which evenodd cuts out: 5 by 4 leaves a hole from (1,1) to (4,3). Anything thinner is all
  // edge.
  if (width < 1 || height < 1) return "none";
  const std::string fill = cssColour(colour);
  const std::string w = std::to_string(width), h = std::to_string(height);
  // A pattern of single pixels from the mark's corner; the path is its one-pixel edge.
  return svgImage(width, height,
                  "<defs><pattern id='d' width='2' height='2' patternUnits='userSpaceOnUse'><rect width='1' height='1' fill='" +
                      fill + "'/><rect x='1' y='1' width='1' height='1' fill='" + fill +
                      "'/></pattern></defs><path shape-rendering='crispEdges' fill='url(#d)' fill-rule='evenodd' d='M0 0H" +
                      w + "V" + h + "H0Z" + (width > 2 && height > 2 ? "M1 1V" + std::to_string(height - 1) + "H" +
                                                                            std::to_string(width - 1) + "V1Z"
                                                                      : std::string()) +
                      "'/>");
}

std::string outlineLayers(const Outline* outlines, int count, bool twoDevicePixels) {
  const auto strip = [](const std::string& colour, double left, double top, double width, double height) {
    return "linear-gradient(" + colour + "," + colour + ") " + number(left) + "px " + number(top) + "px/" + number(width) +
           "px " + number(height) + "px no-repeat";
  };
  std::string layers;
  // The later outlines lie over the earlier ones: listed first. Within one, the right and bottom
  // edges are drawn over the ends of the top and left ones.
  for (int i = count - 1; i >= 0; --i) {
    const Outline& o = outlines[i];
    // The edges are inclusive pixels, so left 0 and right 9 make a width of 10.
    const int w = o.right - o.left + 1, h = o.bottom - o.top + 1;
    if (!layers.empty()) layers += ",";
    layers += strip(o.colour, o.right, o.top, 1, h) + ",";
    // Half a CSS pixel is one device pixel here. The left edge is split in two: with top 0 and h
    // 10 its outer half runs from 0.5 to 9.5, its inner half from 0 to 10.
    if (twoDevicePixels) {
      layers += strip(o.colour, o.left + 0.5, o.bottom, w - 0.5, 1) + "," + strip(o.colour, o.left, o.top + 0.5, 0.5, h - 1) +
                "," + strip(o.colour, o.left + 0.5, o.top, 0.5, h) + "," + strip(o.colour, o.left + 0.5, o.top, w - 0.5, 1);
    } else {
      layers += strip(o.colour, o.left, o.bottom, w, 1) + "," + strip(o.colour, o.left, o.top, 1, h) + "," +
                strip(o.colour, o.left, o.top, w, 1);
    }
  }
  return layers;
}

std::string etchedBorder(int width, int height, int top) {
  // For 100 by 50 with top 6, the dark line runs from (0,6) to (98,48) and the light one from
  // (1,7) to (99,49). Their order matters: the later one lies on top.
  const Outline outlines[] = {{"#9f9f9f", 0, top, width - 2, height - 2}, {"#fff", 1, top + 1, width - 1, height - 1}};
  return "--outline-1x:" + outlineLayers(outlines, 2, false) + ";--outline-2x:" + outlineLayers(outlines, 2, true) + ";";
}

std::string circlePicture(const ShapeRow& row) {
  // Halved downwards, which agrees with the inset below: a width of 20 with an outline of 3 gives
  // overhang 1, centre 11 and radius 9.5, so the stroke ends at 11 from the centre and just fills
  // the 22 pixel image.
  const int overhang = row.outlineWidth / 2;
  const int width = toPixels(row.width), height = toPixels(row.height);
  const double cx = overhang + width / 2.0, cy = overhang + height / 2.0;
  std::string content;
  // The interior comes first, so that the outline covers its rim.
  if (row.interior != Interior::Transparent)
    content += "<ellipse cx='" + number(cx) + "' cy='" + number(cy) + "' rx='" + number(width / 2.0) + "' ry='" +
               number(height / 2.0) + "' fill='" + cssColour(row.interiorColour) + "'/>";
  if (row.outlineWidth > 0) {
    // The outline's centre line lies on the pixel edge for even widths and on the middle of the
    // edge pixel for odd ones.
    const double inset = row.outlineWidth % 2 != 0 ? 0.5 : 0.0;
    content += "<ellipse cx='" + number(cx) + "' cy='" + number(cy) + "' rx='" + number(width / 2.0 - inset) + "' ry='" +
               number(height / 2.0 - inset) + "' fill='none' stroke-width='" + std::to_string(row.outlineWidth) +
               "' stroke='" + cssColour(row.outlineColour) + "'/>";
  }
  return svgImage(width + 2 * overhang, height + 2 * overhang, content);
}

} // namespace forms
