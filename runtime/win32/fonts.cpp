#include "runtime/win32/fonts.h"

#include "runtime/core/units.h"
#include "runtime/win32/direct_write.h"
#include "runtime/win32/text.h"

#include <cctype>
#include <cmath>

namespace forms {

std::wstring resourceName(std::string_view file) {
  std::wstring name;
  for (const char c : file)
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c))) : L'_';
  return name;
}

namespace {

// TrueType numbers are stored with the highest byte first: the bytes 01 00 give 256. The caller
// makes sure that the bytes lie within the file.
unsigned readBig(const unsigned char* at, int bytes) {
  unsigned value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

// The weight class of a TrueType file (its OS/2 table), 400 when it gives none.
int weightOf(const unsigned char* font, std::size_t size) {
  if (size < 12) return 400;
  const unsigned tables = readBig(font + 4, 2);
  for (unsigned t = 0; t < tables && 12 + 16 * (t + 1) <= size; ++t) {
    const unsigned char* entry = font + 12 + 16 * t;
    if (readBig(entry, 4) != 0x4F532F32u) continue; // 'OS/2'
    const std::size_t offset = readBig(entry + 8, 4);
    return offset + 6 <= size ? static_cast<int>(readBig(font + offset + 4, 2)) : 400;
  }
  return 400;
}

} // namespace

// The family of a TrueType file: its name table's entry 1 for Windows in UTF-16 (platform 3,
// encoding 1), which is the name GDI knows it by once registered; empty when it has none.
std::wstring familyOf(const unsigned char* font, std::size_t size) {
  if (size < 12) return {};
  const unsigned tables = readBig(font + 4, 2);
  // A table entry must lie wholly within the file before it is read, so a count larger than the
  // file ends the loop early.
  for (unsigned t = 0; t < tables && 12 + 16 * (t + 1) <= size; ++t) {
    const unsigned char* entry = font + 12 + 16 * t;
    if (readBig(entry, 4) != 0x6E616D65u) continue; // 'name'
    const std::size_t offset = readBig(entry + 8, 4), length = readBig(entry + 12, 4);
    if (offset + length > size || length < 6) return {};
    const unsigned char* table = font + offset;
    const unsigned count = readBig(table + 2, 2), strings = readBig(table + 4, 2);
    for (unsigned r = 0; r < count && 6 + 12 * (r + 1) <= length; ++r) {
      const unsigned char* record = table + 6 + 12 * r;
      // The third condition picks name 1, the family, whatever the record's language; the first
      // such record wins.
      if (readBig(record, 2) != 3 || readBig(record + 2, 2) != 1 || readBig(record + 6, 2) != 1) continue;
      const std::size_t bytes = readBig(record + 8, 2), start = strings + readBig(record + 10, 2);
      if (start + bytes > length) return {};
      std::wstring family;
      // One UTF-16 unit is two bytes; an odd byte at the end is left out.
      for (std::size_t i = 0; i + 1 < bytes; i += 2) family += static_cast<wchar_t>(readBig(table + start + i, 2));
      return family;
    }
  }
  return {};
}

Fonts::~Fonts() {
  for (auto& [key, font] : made_) DeleteObject(font);
  if (measuring_) DeleteDC(measuring_);
}

void Fonts::registerEmbedded(const FormLayout& layout) {
  for (const std::string_view file : layout.fonts) {
    const std::wstring name = resourceName(file);
    HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found) continue;
    HGLOBAL loaded = LoadResource(nullptr, found);
    void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(nullptr, found);
    DWORD count = 0;
    if (!data || !AddFontMemResourceEx(data, size, nullptr, &count) || count == 0) continue;
    if (family_.empty()) family_ = familyOf(static_cast<const unsigned char*>(data), size);
    files_.push_back({data, size, weightOf(static_cast<const unsigned char*>(data), size)});
  }
}

HFONT Fonts::font(const FontSpec& wanted, double scale) {
  const std::string family = family_.empty() ? std::string(wanted.family) : std::string();
  const int weight = wanted.weight >= 700 ? FW_BOLD : FW_NORMAL;
  // Rounded to whole device pixels before the lookup, so scales that give the same size share one
  // font. 16 pixels at a scale of 1.5 make 24.
  const int size = static_cast<int>(std::lround(fontPixels(wanted.points) * scale));
  const auto key = std::make_tuple(family, weight, size);
  if (const auto made = made_.find(key); made != made_.end()) return made->second;
  const std::wstring face = family_.empty() ? toWide(wanted.family) : family_;
  // The size is the em height (negative: without the internal leading), as the other backends set
  // it in pixels; the charset takes the Cyrillic glyphs of the family.
  HFONT font = CreateFontW(-size, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
  made_.emplace(key, font);
  return font;
}

IDWriteFontFace* Fonts::face(const FontSpec& wanted) {
  DirectWrite* directWrite = DirectWrite::get();
  if (!directWrite || family_.empty()) return nullptr;
  const int weight = wanted.weight >= 700 ? 700 : 400;
  for (const Embedded& file : files_)
    if ((file.weight >= 700 ? 700 : 400) == weight) return directWrite->face(file.data, file.size);
  return nullptr;
}

TextFont Fonts::textFont(const FontSpec& wanted, double scale) {
  const HFONT gdi = font(wanted, scale);
  if (const auto made = textFonts_.find(gdi); made != textFonts_.end()) return made->second;
  HDC dc = measuring();
  SelectObject(dc, gdi);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  TextFont made{gdi, face(wanted), 0, metrics.tmAscent, metrics.tmDescent};
  if (made.face) made.em = static_cast<float>(std::lround(fontPixels(wanted.points) * scale));
  return textFonts_.emplace(gdi, made).first->second;
}

HDC Fonts::measuring() {
  if (!measuring_) measuring_ = CreateCompatibleDC(nullptr);
  return measuring_;
}

FontMetrics Fonts::metrics(const FontSpec& wanted) {
  HDC dc = measuring();
  SelectObject(dc, font(wanted, 1.0));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return {metrics.tmAscent, metrics.tmDescent};
}

constexpr int kEmSquare = 2048; // the font units of TrueType fonts such as Liberation Sans

HFONT Fonts::design(const FontSpec& wanted) {
  // The scale cancels the font's own size, so the font comes out 2048 pixels high whatever the
  // points are.
  return font(wanted, static_cast<double>(kEmSquare) / fontPixels(wanted.points));
}

std::vector<int> Fonts::designEnds(const FontSpec& wanted, std::wstring_view text, int& unitsPerEm) {
  std::vector<int> ends;
  if (const DirectWrite* directWrite = DirectWrite::get();
      directWrite && directWrite->designAdvances(face(wanted), text, ends, unitsPerEm)) {
    for (std::size_t i = 1; i < ends.size(); ++i) ends[i] += ends[i - 1];
    return ends;
  }
  ends.resize(text.size());
  HDC dc = measuring();
  SelectObject(dc, design(wanted));
  SIZE size{};
  GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &size);
  unitsPerEm = kEmSquare;
  return ends;
}

double Fonts::width(const FontSpec& wanted, std::wstring_view text) {
  return text.empty() ? 0 : measured(wanted, text).back();
}

std::vector<double> Fonts::ends(const FontSpec& wanted, std::wstring_view text) {
  return text.empty() ? std::vector<double>() : measured(wanted, text);
}

const std::vector<double>& Fonts::measured(const FontSpec& wanted, std::wstring_view text) {
  auto key = std::make_pair(design(wanted), std::wstring(text));
  if (const auto found = measured_.find(key); found != measured_.end()) return found->second;
  if (measured_.size() >= 4096) measured_.clear();
  int unitsPerEm = kEmSquare;
  const std::vector<int> units = designEnds(wanted, text, unitsPerEm);
  std::vector<double> ends(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) ends[i] = units[i] * static_cast<double>(fontPixels(wanted.points)) / unitsPerEm;
  return measured_.emplace(std::move(key), std::move(ends)).first->second;
}

Fonts::Ink Fonts::ink(const FontSpec& wanted, std::wstring_view text) {
  HDC dc = measuring();
  SelectObject(dc, font(wanted, 1.0));
  constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  Ink ink;
  for (const wchar_t c : text) {
    if (c == L' ') continue;
    GLYPHMETRICS glyph{};
    if (GetGlyphOutlineW(dc, c, GGO_METRICS, &glyph, 0, nullptr, &kIdentity) == GDI_ERROR) continue;
    ink.above = std::max(ink.above, static_cast<int>(glyph.gmptGlyphOrigin.y));
    // The origin's y is the top of the glyph above the baseline; what the box has beyond it hangs
    // below. A box 10 high with its top at 7 reaches 3 below.
    ink.below = std::max(ink.below, static_cast<int>(glyph.gmBlackBoxY) - static_cast<int>(glyph.gmptGlyphOrigin.y));
  }
  return ink;
}

} // namespace forms
