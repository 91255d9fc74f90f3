#include "runtime/win32/direct_write.h"

#include <dwrite.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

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

} // namespace

struct DirectWrite::Impl {
  IDWriteFactory* factory = nullptr;
  IDWriteGdiInterop* interop = nullptr;
  IDWriteRenderingParams* rendering = nullptr;
  IDWriteBitmapRenderTarget* target = nullptr;
  SIZE targetSize{};
  std::map<const void*, IDWriteFontFace*> faces;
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
  const int copyWidth = static_cast<int>(std::ceil(width)) + 2 * margin, copyHeight = above + below;
  // A line outside what the DC shows (a band of a large paint that it does not cross) is left out.
  if (const RECT line{left, top, left + copyWidth, top + copyHeight}; !RectVisible(dc, &line)) return true;
  if (!impl_->target || impl_->targetSize.cx < copyWidth || impl_->targetSize.cy < copyHeight) {
    release(impl_->target);
    impl_->targetSize = {std::max<LONG>(copyWidth, impl_->targetSize.cx), std::max<LONG>(copyHeight, impl_->targetSize.cy)};
    if (FAILED(impl_->interop->CreateBitmapRenderTarget(dc, static_cast<UINT32>(impl_->targetSize.cx),
                                                        static_cast<UINT32>(impl_->targetSize.cy), &impl_->target)))
      return false;
    impl_->target->SetPixelsPerDip(1.0f); // em and advances are device pixels
  }
  HDC copy = impl_->target->GetMemoryDC();
  BitBlt(copy, 0, 0, copyWidth, copyHeight, dc, left, top, SRCCOPY);
  DWRITE_GLYPH_RUN run{};
  run.fontFace = face;
  run.fontEmSize = em;
  run.glyphCount = static_cast<UINT32>(glyphs.size());
  run.glyphIndices = glyphs.data();
  run.glyphAdvances = advances.data();
  const HRESULT drawn = impl_->target->DrawGlyphRun(static_cast<FLOAT>(x - left), static_cast<FLOAT>(above),
                                                    DWRITE_MEASURING_MODE_NATURAL, &run, impl_->rendering, colour, nullptr);
  if (FAILED(drawn)) return false;
  BitBlt(dc, left, top, copyWidth, copyHeight, copy, 0, 0, SRCCOPY);
  return true;
}

} // namespace forms
