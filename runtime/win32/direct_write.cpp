#include "runtime/win32/direct_write.h"

#include <dwrite.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

namespace forms {
namespace {

// A font file that is a block of memory: its reference key is its address and size.
struct Block {
  const void* data;
  UINT64 size;
};

class BlockStream final : public IDWriteFontFileStream {
 public:
  explicit BlockStream(Block block) : block_(block) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(IDWriteFontFileStream)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** start, UINT64 offset, UINT64 size, void** context) override {
    *context = nullptr;
    if (offset > block_.size || size > block_.size - offset) {
      *start = nullptr;
      return E_FAIL;
    }
    *start = static_cast<const char*>(block_.data) + offset;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseFileFragment(void*) override {}
  HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) override {
    *size = block_.size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) override {
    *time = 0;
    return E_NOTIMPL;
  }

 private:
  Block block_;
  ULONG references_ = 1;
};

class BlockLoader final : public IDWriteFontFileLoader {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(IDWriteFontFileLoader)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; } // lives as long as the process
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 size, IDWriteFontFileStream** stream) override {
    if (size != sizeof(Block)) return E_INVALIDARG;
    Block block{};
    std::memcpy(&block, key, sizeof block);
    *stream = new BlockStream(block);
    return S_OK;
  }
};

BlockLoader loader;

template <class Object>
void release(Object*& object) {
  if (object) object->Release();
  object = nullptr;
}

// A 32-bit picture in memory whose pixels the program reads and writes, with its device context;
// kept as large as the largest asked for.
class Pixels {
 public:
  ~Pixels() {
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }
  bool reserve(int width, int height) {
    if (bitmap_ && width <= size_.cx && height <= size_.cy) return true;
    const SIZE size{std::max<LONG>(width, size_.cx), std::max<LONG>(height, size_.cy)};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    if (!dc_) dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap) return false;
    SelectObject(dc_, bitmap);
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = bitmap;
    bits_ = static_cast<std::uint32_t*>(bits);
    size_ = size;
    return true;
  }
  HDC dc() const { return dc_; }
  std::uint32_t* row(int y) const { return bits_ + static_cast<std::ptrdiff_t>(y) * size_.cx; } // 0x00RRGGBB

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  SIZE size_{};
};

// A line of glyphs to draw on a device context: its glyphs each `advances` device pixels after the
// one before, the first at `x` in the rectangle of the pixels under the line, `above` pixels above
// its baseline.
struct Run {
  IDWriteFontFace* face;
  float em;
  const UINT16* glyphs;
  const float* advances;
  UINT32 count;
  RECT under;
  float x;
  int above;
  Colour colour;
  int width() const { return under.right - under.left; }
  int height() const { return under.bottom - under.top; }
};

// A glyph as DirectWrite rasterizes it: its coverage of each device pixel, one value for each of the
// pixel's red, green and blue, in the box from its origin's whole pixel on the baseline.
struct GlyphPicture {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<BYTE> coverage; // rows of width * 3
};

// Blended as Wine's DirectWrite blends a glyph run on a bitmap: each channel from the background to
// the text's colour by its coverage, rounded to the nearest (the division by 255 without a divide:
// exact up to 65 534, above the largest sum).
BYTE blended(unsigned back, unsigned text, unsigned coverage) {
  const unsigned sum = text * coverage + back * (255 - coverage) + 127;
  return static_cast<BYTE>((sum + 1 + (sum >> 8)) >> 8);
}

} // namespace

struct DirectWrite::Impl {
  IDWriteFactory* factory = nullptr;
  IDWriteGdiInterop* interop = nullptr;
  IDWriteRenderingParams* rendering = nullptr;
  IDWriteBitmapRenderTarget* target = nullptr;
  SIZE targetSize{};
  std::map<const void*, IDWriteFontFace*> faces;
  // The glyphs rasterized so far, by face, size and glyph, and whether a line put together from
  // them gives the pixels that DirectWrite draws itself (decided at the first line drawn).
  std::map<std::tuple<IDWriteFontFace*, float, UINT16>, GlyphPicture> glyphs;
  enum class Pictures { Untried, Same, Different } pictures = Pictures::Untried;
  Pixels line, rasterized; // the pixels under a line's ink; a glyph as DirectWrite drew it
  struct Placed {
    const GlyphPicture* glyph;
    int left, top; // in the line's pixels
  };
  std::vector<Placed> placed;
  std::vector<BYTE> coverage;

  bool reserveTarget(HDC dc, int width, int height);
  bool drawBySystem(HDC dc, const Run& run);
  bool drawFromPictures(HDC dc, const Run& run);
  const GlyphPicture* picture(HDC dc, IDWriteFontFace* face, float em, UINT16 glyph);
  bool picturesAreTheSystems(IDWriteFontFace* face, float em);
};

DirectWrite* DirectWrite::get() {
  static DirectWrite* const made = [] () -> DirectWrite* {
    auto directWrite = std::unique_ptr<DirectWrite>(new DirectWrite);
    auto impl = std::make_unique<Impl>();
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(&impl->factory))))
      return nullptr;
    IDWriteRenderingParams* defaults = nullptr;
    if (FAILED(impl->factory->RegisterFontFileLoader(&loader)) || FAILED(impl->factory->GetGdiInterop(&impl->interop)) ||
        FAILED(impl->factory->CreateRenderingParams(&defaults))) {
      release(impl->interop);
      release(impl->factory);
      return nullptr;
    }
    // Antialiased in grey (no colour fringes, whatever the PC's ClearType setting), fitted to the
    // pixels across the line only.
    const HRESULT made = impl->factory->CreateCustomRenderingParams(defaults->GetGamma(), defaults->GetEnhancedContrast(), 0.0f,
                                                                    DWRITE_PIXEL_GEOMETRY_FLAT, DWRITE_RENDERING_MODE_NATURAL,
                                                                    &impl->rendering);
    defaults->Release();
    if (FAILED(made)) {
      release(impl->interop);
      release(impl->factory);
      return nullptr;
    }
    directWrite->impl_ = std::move(impl);
    return directWrite.release();
  }();
  return made;
}

DirectWrite::~DirectWrite() {
  if (!impl_) return;
  for (auto& [data, face] : impl_->faces) face->Release();
  release(impl_->target);
  release(impl_->rendering);
  release(impl_->interop);
  if (impl_->factory) impl_->factory->UnregisterFontFileLoader(&loader);
  release(impl_->factory);
}

IDWriteFontFace* DirectWrite::face(const void* data, std::size_t size) {
  if (const auto found = impl_->faces.find(data); found != impl_->faces.end()) return found->second;
  const Block block{data, size};
  IDWriteFontFile* file = nullptr;
  IDWriteFontFace* face = nullptr;
  if (SUCCEEDED(impl_->factory->CreateCustomFontFileReference(&block, sizeof block, &loader, &file))) {
    IDWriteFontFile* files[] = {file};
    if (FAILED(impl_->factory->CreateFontFace(DWRITE_FONT_FACE_TYPE_TRUETYPE, 1, files, 0, DWRITE_FONT_SIMULATIONS_NONE, &face)))
      face = nullptr;
    file->Release();
  }
  impl_->faces.emplace(data, face);
  return face;
}

bool DirectWrite::draw(HDC dc, IDWriteFontFace* face, float em, double x, int baseline, std::wstring_view text,
                       const std::vector<float>& advances, int above, int below, Colour colour) {
  if (!face || text.empty()) return false;
  std::vector<UINT32> characters(text.begin(), text.end());
  std::vector<UINT16> glyphs(text.size());
  if (FAILED(face->GetGlyphIndices(characters.data(), static_cast<UINT32>(characters.size()), glyphs.data()))) return false;
  float width = 0;
  for (const float advance : advances) width += advance;
  // The glyphs are drawn on a copy of the pixels under the line, which then goes back.
  const int margin = static_cast<int>(std::ceil(em));
  const int left = static_cast<int>(std::floor(x)) - margin, top = baseline - above;
  const RECT under{left, top, left + static_cast<int>(std::ceil(width)) + 2 * margin, top + above + below};
  // A line outside what the DC shows (a band of a large paint that it does not cross) is left out.
  if (!RectVisible(dc, &under)) return true;
  const Run run{face, em, glyphs.data(), advances.data(), static_cast<UINT32>(glyphs.size()), under,
                static_cast<FLOAT>(x - left), above, colour};
  if (impl_->pictures == Impl::Pictures::Untried)
    impl_->pictures = impl_->picturesAreTheSystems(face, em) ? Impl::Pictures::Same : Impl::Pictures::Different;
  if (putTogether_ && impl_->pictures == Impl::Pictures::Same && impl_->drawFromPictures(dc, run)) return true;
  return impl_->drawBySystem(dc, run);
}

bool DirectWrite::designAdvances(IDWriteFontFace* face, std::wstring_view text, std::vector<int>& advances,
                                 int& unitsPerEm) const {
  if (!face) return false;
  std::vector<UINT32> characters(text.begin(), text.end());
  std::vector<UINT16> glyphs(text.size());
  std::vector<DWRITE_GLYPH_METRICS> metrics(text.size());
  if (FAILED(face->GetGlyphIndices(characters.data(), static_cast<UINT32>(characters.size()), glyphs.data())) ||
      std::find(glyphs.begin(), glyphs.end(), 0) != glyphs.end() ||
      FAILED(face->GetDesignGlyphMetrics(glyphs.data(), static_cast<UINT32>(glyphs.size()), metrics.data(), FALSE)))
    return false;
  DWRITE_FONT_METRICS font{};
  face->GetMetrics(&font);
  unitsPerEm = font.designUnitsPerEm;
  advances.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) advances[i] = static_cast<int>(metrics[i].advanceWidth);
  return true;
}

bool DirectWrite::linesFromGlyphPictures() const { return impl_->pictures == Impl::Pictures::Same; }

bool DirectWrite::Impl::reserveTarget(HDC dc, int width, int height) {
  if (target && targetSize.cx >= width && targetSize.cy >= height) return true;
  release(target);
  targetSize = {std::max<LONG>(width, targetSize.cx), std::max<LONG>(height, targetSize.cy)};
  if (FAILED(interop->CreateBitmapRenderTarget(dc, static_cast<UINT32>(targetSize.cx), static_cast<UINT32>(targetSize.cy),
                                               &target)))
    return false;
  target->SetPixelsPerDip(1.0f); // em and advances are device pixels
  return true;
}

// DirectWrite draws the line itself: it rasterizes every glyph anew (Wine's keeps no glyph).
bool DirectWrite::Impl::drawBySystem(HDC dc, const Run& line) {
  if (!reserveTarget(dc, line.width(), line.height())) return false;
  HDC copy = target->GetMemoryDC();
  BitBlt(copy, 0, 0, line.width(), line.height(), dc, line.under.left, line.under.top, SRCCOPY);
  DWRITE_GLYPH_RUN run{};
  run.fontFace = line.face;
  run.fontEmSize = line.em;
  run.glyphCount = line.count;
  run.glyphIndices = line.glyphs;
  run.glyphAdvances = line.advances;
  if (FAILED(target->DrawGlyphRun(line.x, static_cast<FLOAT>(line.above), DWRITE_MEASURING_MODE_NATURAL, &run, rendering,
                                  line.colour, nullptr)))
    return false;
  BitBlt(dc, line.under.left, line.under.top, line.width(), line.height(), copy, 0, 0, SRCCOPY);
  return true;
}

// A glyph rasterized once, by DirectWrite itself: drawn alone in white on black, where each channel
// of a pixel is then its coverage.
const GlyphPicture* DirectWrite::Impl::picture(HDC dc, IDWriteFontFace* face, float em, UINT16 glyph) {
  const auto key = std::make_tuple(face, em, glyph);
  if (const auto found = glyphs.find(key); found != glyphs.end()) return &found->second;
  const int reach = 2 * static_cast<int>(std::ceil(em)) + 2, side = 2 * reach; // room on every side of the origin
  if (!reserveTarget(dc, side, side) || !rasterized.reserve(side, side)) return nullptr;
  HDC memory = target->GetMemoryDC();
  PatBlt(memory, 0, 0, side, side, BLACKNESS);
  const FLOAT noAdvance = 0;
  DWRITE_GLYPH_RUN run{};
  run.fontFace = face;
  run.fontEmSize = em;
  run.glyphCount = 1;
  run.glyphIndices = &glyph;
  run.glyphAdvances = &noAdvance;
  if (FAILED(target->DrawGlyphRun(static_cast<FLOAT>(reach), static_cast<FLOAT>(reach), DWRITE_MEASURING_MODE_NATURAL, &run,
                                  rendering, RGB(255, 255, 255), nullptr)))
    return nullptr;
  BitBlt(rasterized.dc(), 0, 0, side, side, memory, 0, 0, SRCCOPY);
  GdiFlush();
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (rasterized.row(y)[x] & 0xFFFFFFu) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  GlyphPicture picture;
  if (x1 >= 0) {
    picture = {x0 - reach, y0 - reach, x1 - x0 + 1, y1 - y0 + 1, {}};
    picture.coverage.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const std::uint32_t pixel = rasterized.row(y)[x];
        picture.coverage.insert(picture.coverage.end(), {static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
                                                         static_cast<BYTE>(pixel)});
      }
  }
  return &glyphs.emplace(key, std::move(picture)).first->second;
}

// The line put together from the glyphs' pictures, each at the whole pixel of its origin (where
// Wine's DirectWrite puts it), and blended as DirectWrite blends it.
bool DirectWrite::Impl::drawFromPictures(HDC dc, const Run& run) {
  // The glyphs' places, and the box of their ink within the line's pixels: only those change.
  placed.clear();
  RECT ink{run.width(), run.height(), 0, 0};
  float pen = run.x;
  for (UINT32 i = 0; i < run.count; ++i) {
    const GlyphPicture* glyph = picture(dc, run.face, run.em, run.glyphs[i]);
    if (!glyph) return false;
    const int left = static_cast<int>(pen) + glyph->left, top = run.above + glyph->top;
    pen += run.advances[i];
    if (glyph->width == 0) continue;
    placed.push_back({glyph, left, top});
    ink = {std::min<LONG>(ink.left, left), std::min<LONG>(ink.top, top), std::max<LONG>(ink.right, left + glyph->width),
           std::max<LONG>(ink.bottom, top + glyph->height)};
  }
  ink = {std::max<LONG>(ink.left, 0), std::max<LONG>(ink.top, 0), std::min<LONG>(ink.right, run.width()),
         std::min<LONG>(ink.bottom, run.height())};
  if (ink.right <= ink.left || ink.bottom <= ink.top) return true;
  const int width = ink.right - ink.left, height = ink.bottom - ink.top;
  coverage.assign(static_cast<std::size_t>(width) * height * 3, 0);
  for (const Placed& at : placed) {
    const GlyphPicture& glyph = *at.glyph;
    for (int row = 0; row < glyph.height; ++row) {
      const int y = at.top + row - ink.top;
      if (y < 0 || y >= height) continue;
      for (int column = 0; column < glyph.width; ++column) {
        const int x = at.left + column - ink.left;
        if (x < 0 || x >= width) continue;
        const BYTE* from = &glyph.coverage[(static_cast<std::size_t>(row) * glyph.width + column) * 3];
        BYTE* to = &coverage[(static_cast<std::size_t>(y) * width + x) * 3];
        for (int channel = 0; channel < 3; ++channel) to[channel] |= from[channel];
      }
    }
  }
  if (!line.reserve(width, height)) return false;
  const int left = run.under.left + ink.left, top = run.under.top + ink.top;
  BitBlt(line.dc(), 0, 0, width, height, dc, left, top, SRCCOPY);
  GdiFlush();
  const unsigned red = GetRValue(run.colour), green = GetGValue(run.colour), blue = GetBValue(run.colour);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* pixels = line.row(y);
    const BYTE* covered = &coverage[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x, covered += 3) {
      if (!(covered[0] | covered[1] | covered[2])) continue;
      const std::uint32_t back = pixels[x];
      pixels[x] = static_cast<std::uint32_t>(blended(back >> 16 & 0xFF, red, covered[0])) << 16 |
                  static_cast<std::uint32_t>(blended(back >> 8 & 0xFF, green, covered[1])) << 8 |
                  blended(back & 0xFF, blue, covered[2]);
    }
  }
  BitBlt(dc, left, top, width, height, line.dc(), 0, 0, SRCCOPY);
  return true;
}

// Whether lines put together from the glyphs' pictures are the lines that DirectWrite draws: on a
// system that places each glyph at a fraction of a pixel, or blends with a gamma, they are not, and
// DirectWrite draws every line itself. Tried on a line of glyphs that overlap, at a fraction of a
// pixel, in a dark colour on a light one.
bool DirectWrite::Impl::picturesAreTheSystems(IDWriteFontFace* face, float em) {
  const std::wstring_view text = L"Жж0,1W";
  std::vector<UINT32> characters(text.begin(), text.end());
  std::vector<UINT16> glyphIndices(text.size());
  if (FAILED(face->GetGlyphIndices(characters.data(), static_cast<UINT32>(characters.size()), glyphIndices.data())))
    return false;
  std::vector<float> advances;
  for (const float share : {0.53f, 0.31f, 0.47f, 0.23f, 0.56f, 0.9f}) advances.push_back(share * em);
  const int margin = static_cast<int>(std::ceil(em));
  const RECT under{0, 0, 6 * margin, 3 * margin};
  const Run run{face, em, glyphIndices.data(), advances.data(), static_cast<UINT32>(glyphIndices.size()), under,
                margin + 0.37f, 2 * margin, RGB(0x20, 0x30, 0x60)};
  Pixels bySystem, fromPictures;
  if (!bySystem.reserve(run.width(), run.height()) || !fromPictures.reserve(run.width(), run.height())) return false;
  for (const Pixels* pixels : {&bySystem, &fromPictures}) {
    SetDCBrushColor(pixels->dc(), RGB(0xE8, 0xE4, 0xDC));
    FillRect(pixels->dc(), &under, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  }
  if (!drawBySystem(bySystem.dc(), run) || !drawFromPictures(fromPictures.dc(), run)) return false;
  GdiFlush();
  for (int y = 0; y < run.height(); ++y)
    if (!std::equal(bySystem.row(y), bySystem.row(y) + run.width(), fromPictures.row(y))) return false;
  return true;
}

} // namespace forms
