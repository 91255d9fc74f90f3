// The Windows backend's own parts that need no window: the pixels its painter puts down at one and
// two device pixels a pixel, its lines of text put together from glyphs rasterized once, the names of
// its resources, the family read from a font file's name table, and the texts' conversion between
// UTF-8 and UTF-16. Built for Windows, run under Wine.

#include "runtime/win32/direct_write.h"
#include "runtime/win32/fonts.h"
#include "runtime/win32/painter.h"
#include "runtime/win32/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace forms {
namespace {

constexpr Colour kBack = 0xFFFFFF, kInk = 0x0000FF;

// A device context on a white 32-bit picture whose pixels the test reads.
class Canvas {
 public:
  Canvas(int width, int height, Colour back = kBack) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    SetDCBrushColor(dc_, back);
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  bool inked(int x, int y) const {
    GdiFlush();
    return (pixels_[y * width_ + x] & 0xFFFFFFu) == 0xFF0000u; // 0x00RRGGBB of kInk, pure red
  }
  std::vector<std::uint32_t> pixels() const {
    GdiFlush();
    return {pixels_, pixels_ + width_ * height_};
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
};

TEST(Painter, AnOutlineGoesThroughItsEdgePixels) {
  Canvas canvas(8, 8);
  Painter(canvas.dc(), 1.0).outline(1, 2, 5, 6, kInk);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool edge = (x == 1 || x == 5) ? (y >= 2 && y <= 6) : (y == 2 || y == 6) && x >= 1 && x <= 5;
      EXPECT_EQ(canvas.inked(x, y), edge) << x << "," << y;
    }
}

// At two device pixels a pixel the outline is two device pixels wide, less the outer device pixel of
// its two left corners, as the desktop draws it.
TEST(Painter, AtTwoDevicePixelsTheLeftCornersLoseTheirOuterDevicePixel) {
  Canvas canvas(16, 16);
  Painter(canvas.dc(), 2.0).outline(1, 1, 6, 6, kInk);
  EXPECT_FALSE(canvas.inked(2, 2));  // top left, outer
  EXPECT_TRUE(canvas.inked(3, 2));
  EXPECT_TRUE(canvas.inked(2, 3));
  EXPECT_TRUE(canvas.inked(3, 3));
  EXPECT_FALSE(canvas.inked(2, 13)); // bottom left, outer
  EXPECT_TRUE(canvas.inked(2, 12));
  EXPECT_TRUE(canvas.inked(3, 13));
  EXPECT_TRUE(canvas.inked(13, 2));  // the right corners whole
  EXPECT_TRUE(canvas.inked(13, 13));
  EXPECT_TRUE(canvas.inked(2, 8));   // the edges two device pixels wide
  EXPECT_TRUE(canvas.inked(3, 8));
  EXPECT_FALSE(canvas.inked(4, 8));
  EXPECT_FALSE(canvas.inked(8, 8));
}

TEST(Painter, TheFocusMarkIsEveryOtherPixelOfItsEdgeFromItsCorner) {
  Canvas canvas(10, 8);
  Painter(canvas.dc(), 1.0).focusMark(1, 1, 7, 5, kInk);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const int u = x - 1, v = y - 1;
      const bool onEdge = u >= 0 && u < 7 && v >= 0 && v < 5 && (u == 0 || u == 6 || v == 0 || v == 4);
      EXPECT_EQ(canvas.inked(x, y), onEdge && (u + v) % 2 == 0) << x << "," << y;
    }
}

TEST(Painter, WithoutTextNothingIsDrawnAndAllElseIs) {
  Canvas canvas(40, 20);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const std::vector<double> ends{8, 16, 24};
  const Painter painter(canvas.dc(), 1.0, false);
  painter.text(font, 2, 2, L"ЖЖЖ", ends, kInk);
  painter.fill(30, 10, 2, 2, kInk);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) EXPECT_FALSE(canvas.inked(x, y)) << x << "," << y;
  EXPECT_TRUE(canvas.inked(31, 11));
}

// The embedded font's file, read once for the checks of its text.
const std::vector<char>& fontFile() {
  static const std::vector<char> font = [] {
    std::ifstream file(STOKES_FONT_FILE, std::ios::binary);
    return std::vector<char>{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }();
  return font;
}

// Texts are measured by the font's design advances, which are what GDI measures at the em square
// (2048 pixels, where hinting rounds no advance): for every character of the font.
TEST(DirectWrite, DesignAdvancesAreGdisAtTheEmSquare) {
  DirectWrite* directWrite = DirectWrite::get();
  ASSERT_NE(directWrite, nullptr);
  const std::vector<char>& font = fontFile();
  ASSERT_FALSE(font.empty()) << STOKES_FONT_FILE;
  DWORD count = 0;
  HANDLE added = AddFontMemResourceEx(const_cast<char*>(font.data()), static_cast<DWORD>(font.size()), nullptr, &count);
  ASSERT_NE(added, nullptr);
  HFONT gdi = CreateFontW(-2048, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Liberation Sans");
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, gdi);
  IDWriteFontFace* face = directWrite->face(font.data(), font.size());
  int compared = 0;
  for (wchar_t c = 0x20; c < 0x2200; ++c) {
    const std::wstring text(1, c);
    std::vector<int> advances;
    int unitsPerEm = 0;
    if (!directWrite->designAdvances(face, text, advances, unitsPerEm)) continue; // not in the font
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), 1, &size);
    EXPECT_EQ(unitsPerEm, 2048);
    EXPECT_EQ(advances.at(0), size.cx) << "U+" << std::hex << static_cast<int>(c);
    ++compared;
  }
  EXPECT_GT(compared, 600);
  std::vector<int> advances;
  int unitsPerEm = 0;
  EXPECT_FALSE(directWrite->designAdvances(face, L"a\x4E2D", advances, unitsPerEm)); // a character it lacks
  DeleteDC(dc);
  DeleteObject(gdi);
  RemoveFontMemResourceEx(added);
}

// Where DirectWrite places each glyph at a whole pixel and blends without a gamma, as Wine's does,
// a line put together from the glyphs' pictures is the line that it draws itself, to the pixel: at
// every size and fraction of a pixel, in every colour on every background, where the glyphs overlap.
TEST(DirectWrite, ALinePutTogetherFromGlyphPicturesIsTheLineItDraws) {
  DirectWrite* directWrite = DirectWrite::get();
  ASSERT_NE(directWrite, nullptr);
  const std::vector<char>& font = fontFile();
  ASSERT_FALSE(font.empty()) << STOKES_FONT_FILE;
  IDWriteFontFace* face = directWrite->face(font.data(), font.size());
  ASSERT_NE(face, nullptr);
  const std::wstring texts[] = {L"МЕТОД СТОКСА", L"999,1015625", L"ВЫБЕРИТЕ Жж", L"fi Wg jy"};
  const struct {
    Colour ink, back;
  } colours[] = {{0x000000, 0xF0F0F0}, {0x0000FF, 0xFFFFFF}, {0xFFFFFF, 0x603020}, {0x40C080, 0x80FF00}};
  const int canvasWidth = 400, canvasHeight = 60;
  for (const float em : {11.0f, 13.0f, 15.0f, 22.0f, 27.0f}) {
    for (const std::wstring& text : texts) {
      std::vector<float> advances;
      for (std::size_t i = 0; i < text.size(); ++i) advances.push_back(em * (0.3f + 0.07f * static_cast<float>(i % 7)));
      for (const double x : {8.0, 8.25, 8.5, 9.37, 10.8125}) {
        const auto& colour = colours[advances.size() % 4];
        std::vector<std::uint32_t> drawn[2];
        for (const bool together : {true, false}) {
          Canvas canvas(canvasWidth, canvasHeight, colour.back);
          directWrite->putLinesTogether(together);
          EXPECT_TRUE(directWrite->draw(canvas.dc(), face, em, x, 40, text, advances, 30, 15, colour.ink));
          drawn[together] = canvas.pixels();
        }
        directWrite->putLinesTogether(true);
        EXPECT_TRUE(drawn[1] == drawn[0]) << "em " << em << ", x " << x << ", text " << text.size() << " characters";
      }
    }
  }
  EXPECT_TRUE(directWrite->linesFromGlyphPictures());
}

TEST(Fonts, AnEmbeddedFileIsFoundByItsNameInCapitalsWithUnderscores) {
  EXPECT_EQ(resourceName("LiberationSans-Regular.ttf"), L"LIBERATIONSANS_REGULAR_TTF");
  EXPECT_EQ(resourceName("stokes-bench"), L"STOKES_BENCH");
}

// A font file of one table, 'name', with the given records: platform, encoding, name id, text.
struct NameRecord {
  unsigned platform, encoding, id;
  std::u16string text;
};

std::vector<unsigned char> fontWithNames(const std::vector<NameRecord>& records) {
  std::vector<unsigned char> table;
  const auto put = [](std::vector<unsigned char>& to, unsigned value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) to.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  std::vector<unsigned char> strings;
  put(table, 0, 2);
  put(table, static_cast<unsigned>(records.size()), 2);
  put(table, static_cast<unsigned>(6 + 12 * records.size()), 2);
  for (const NameRecord& record : records) {
    put(table, record.platform, 2);
    put(table, record.encoding, 2);
    put(table, 0x409, 2);
    put(table, record.id, 2);
    put(table, static_cast<unsigned>(2 * record.text.size()), 2);
    put(table, static_cast<unsigned>(strings.size()), 2);
    for (const char16_t c : record.text) put(strings, c, 2);
  }
  table.insert(table.end(), strings.begin(), strings.end());
  std::vector<unsigned char> font;
  put(font, 0x00010000, 4);
  put(font, 1, 2);
  put(font, 0, 6);
  put(font, 0x6E616D65, 4); // 'name'
  put(font, 0, 4);
  put(font, 12 + 16, 4);
  put(font, static_cast<unsigned>(table.size()), 4);
  font.insert(font.end(), table.begin(), table.end());
  return font;
}

TEST(Fonts, TheFamilyIsTheWindowsNameRecordOne) {
  const struct {
    std::vector<NameRecord> records;
    std::wstring family;
  } cases[] = {
      {{{1, 0, 1, u"Mac"}, {3, 1, 2, u"Regular"}, {3, 1, 1, u"Liberation Sans"}}, L"Liberation Sans"},
      {{{3, 1, 1, u"Шрифт"}}, L"Шрифт"},
      {{{1, 0, 1, u"Mac only"}, {3, 1, 4, u"Full name"}}, L""},
      {{}, L""},
  };
  for (const auto& c : cases) {
    const std::vector<unsigned char> font = fontWithNames(c.records);
    EXPECT_EQ(familyOf(font.data(), font.size()), c.family);
  }
}

TEST(Fonts, ATruncatedFileGivesNoFamily) {
  const std::vector<unsigned char> font = fontWithNames({{3, 1, 1, u"Liberation Sans"}});
  for (const std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{27}, std::size_t{40}, font.size() - 1})
    EXPECT_EQ(familyOf(font.data(), size), L"") << size;
}

TEST(Text, RussianTextsGoToUtf16AndBackWhateverTheCodePage) {
  const std::string texts[] = {"", "МЕТОД СТОКСА", "Прудупреждение: 2,44 — ё", "a\xF0\x9F\x99\x82z"};
  for (const std::string& text : texts) EXPECT_EQ(toUtf8(toWide(text)), text);
  EXPECT_EQ(toWide("Ж"), L"\x0416");
}

} // namespace
} // namespace forms
