#include "runtime/win32/accessibility.h"

#include "runtime/win32/text.h"

#include <initguid.h>
#include <oleacc.h>

namespace forms {
namespace {

void annotate(IAccPropServices* services, HWND window, const GUID& property, std::string_view text) {
  if (!services || !window) return;
  const std::wstring wide = toWide(text);
  services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, wide.c_str());
}

} // namespace

Accessibility::Accessibility() {
  // S_FALSE, for a thread already initialised, counts as success and also needs its
  // CoUninitialize. After a failure the service is still tried, since the thread may have COM in
  // another mode.
  initialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services_))))
    services_ = nullptr;
}

Accessibility::~Accessibility() {
  // The interface must go before CoUninitialize, which may unload the library behind it.
  if (services_) services_->Release();
  if (initialised_) CoUninitialize();
}

void Accessibility::setName(HWND window, std::string_view name) { annotate(services_, window, PROPID_ACC_NAME, name); }

void Accessibility::setDescription(HWND window, std::string_view description) {
  annotate(services_, window, PROPID_ACC_DESCRIPTION, description);
}

void Accessibility::setValue(HWND window, std::string_view value) {
  annotate(services_, window, PROPID_ACC_VALUE, value);
}

void Accessibility::setRole(HWND window, long role) {
  if (!services_ || !window) return;
  VARIANT value{};
  // The role travels as a number, so it bypasses the string helper.
  value.vt = VT_I4;
  value.lVal = role;
  services_->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, value);
}

void Accessibility::setRoleText(HWND window, std::string_view role) {
  if (!services_ || !window) return;
  const std::wstring wide = toWide(role);
  VARIANT value{};
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  services_->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, value);
  VariantClear(&value);
}

void Accessibility::setState(HWND window, long state) {
  if (!services_ || !window) return;
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = state;
  services_->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_STATE, value);
}

} // namespace forms
