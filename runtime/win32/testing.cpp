// The switches with which the Windows checks drive the program, in the testing build alone
// (stokes-bench-testing.exe): commands read from standard input, one a line, each answered on
// standard output by one line. See README-tests.txt for the commands.

#include "runtime/win32/direct_write.h"
#include "runtime/win32/dpi.h"
#include "runtime/win32/messages.h"
#include "runtime/win32/runtime.h"
#include "runtime/win32/text.h"
#include "runtime/win32/win32_form.h"

#include <oleacc.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace forms {
namespace {

void reply(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Standard input is read on a thread of its own; each line goes to the window as a message, so
// that the command runs on the window's thread between two events.
DWORD WINAPI readCommands(void* window) {
  std::string line;
  char buffer[512];
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD read = 0;
  while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    for (DWORD i = 0; i < read; ++i) {
      if (buffer[i] == '\r') continue;
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      PostMessageW(static_cast<HWND>(window), kCommandMessage, 0, reinterpret_cast<LPARAM>(new std::string(line)));
      line.clear();
    }
  }
  return 0;
}

std::string screenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) + " " +
         std::to_string(rect.bottom - rect.top);
}

// A focused edit's selection as "START END CARET"; the caret is at whichever end the system's caret
// is drawn at. Empty without the focus.
std::string selection(HWND edit) {
  if (GetFocus() != edit) return {};
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  DWORD caret = end;
  POINT drawn{};
  const LRESULT first = SendMessageW(edit, EM_POSFROMCHAR, start, 0);
  if (start != end && GetCaretPos(&drawn) && first != -1 && drawn.x == static_cast<short>(LOWORD(first))) caret = start;
  return std::to_string(start) + " " + std::to_string(end) + " " + std::to_string(caret);
}

std::string fromBstr(BSTR text) {
  if (!text) return {};
  std::string utf8 = toUtf8(std::wstring_view(text, SysStringLen(text)));
  SysFreeString(text);
  return utf8;
}

// The MSAA object of a control's window, or nullptr; the caller releases it.
IAccessible* accessibleOf(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

VARIANT childSelf() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// What MSAA says of a control's window: role, state, name, description and value.
std::string accessible(HWND window) {
  IAccessible* object = accessibleOf(window);
  if (!object) return "none";
  const VARIANT self = childSelf();
  VARIANT role{}, state{};
  BSTR name = nullptr, description = nullptr, value = nullptr;
  object->get_accRole(self, &role);
  object->get_accState(self, &state);
  object->get_accName(self, &name);
  object->get_accDescription(self, &description);
  object->get_accValue(self, &value);
  object->Release();
  return "role=" + std::to_string(role.vt == VT_I4 ? role.lVal : -1) +
         " state=" + std::to_string(state.vt == VT_I4 ? state.lVal : 0) + " name=" + fromBstr(name) +
         "|description=" + fromBstr(description) + "|value=" + fromBstr(value);
}

// MSAA's default action of a control's window, asked in the program itself: "ok", or the failure.
std::string defaultAction(HWND window) {
  IAccessible* object = accessibleOf(window);
  if (!object) return "none";
  const HRESULT result = object->accDoDefaultAction(childSelf());
  object->Release();
  if (SUCCEEDED(result)) return "ok";
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
  return text;
}

// The message box open on the window's thread, if any: "TITLE<tab>TEXT<tab>BUTTON...", or "none".
// Its text is the dialog's static control 0xFFFF, as Windows' message box makes it.
std::string openBox() {
  HWND box = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        wchar_t name[16]{};
        GetClassNameW(window, name, 16);
        if (std::wstring_view(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (!box) return "none";
  const auto textOf = [](HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return toUtf8(text);
  };
  std::string answer = textOf(box) + "\t" + textOf(GetDlgItem(box, 0xFFFF));
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16]{};
    GetClassNameW(child, name, 16);
    if (std::wstring_view(name) == L"Button" && IsWindowVisible(child)) answer += "\t" + textOf(child);
  }
  return answer;
}

void run(Win32Form& form, const std::string& line) {
  Win32Runtime& runtime = Win32Runtime::get();
  std::istringstream words(line);
  std::string command, name;
  words >> command;
  std::getline(words >> std::ws, name);
  Win32Control* control = form.control(name);
  if (command == "ping") return reply("pong");
  if (command == "clock") {
    if (name == "off") {
      runtime.clock = nullptr;
    } else {
      const float seconds = std::stof(name);
      runtime.clock = [seconds] { return seconds; };
    }
    return reply("ok");
  }
  if (command == "steady") {
    if (name == "off") {
      testSteadyMilliseconds = -1;
      runtime.timeOfDay.setSources(nullptr, nullptr);
    } else {
      // The time of day starts at ten in the morning and moves with this clock alone.
      if (testSteadyMilliseconds < 0) runtime.timeOfDay.setSources([] { return 36000.0; }, [] { return testSteadyMilliseconds / 1000; });
      testSteadyMilliseconds = std::stod(name);
    }
    return reply("ok");
  }
  if (command == "hold-ticks") {
    runtime.ticksHeld = name == "1";
    return reply("ok");
  }
  if (command == "tick") return reply(form.model().fireTick(name) ? "ok" : "no");
  if (command == "fail-step") {
    runtime.stepCount = 0;
    runtime.failingStep = std::stol(name);
    return reply("ok");
  }
  if (command == "report-errors") { // errors written here in place of their message box
    runtime.errorReport = [](std::string_view error) { reply("error " + std::string(error)); };
    return reply("ok");
  }
  if (command == "status") return reply(std::to_string(runtime.exitStatus().value_or(-1)));
  if (command == "focus") return reply(form.focusedName());
  if (command == "window") { // the client area on the screen
    RECT client{};
    GetClientRect(form.window(), &client);
    MapWindowPoints(form.window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    return reply(std::to_string(client.left) + " " + std::to_string(client.top) + " " +
                 std::to_string(client.right - client.left) + " " + std::to_string(client.bottom - client.top));
  }
  if (command == "scale") return reply(std::to_string(form.scale()));
  if (command == "version") { // the system's, as the program is told it
    OSVERSIONINFOW version{sizeof version, 0, 0, 0, 0, {}};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    return reply(std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + "." +
                 std::to_string(version.dwBuildNumber));
  }
  if (command == "text-drawing") return reply(form.textByDirectWrite() ? "directwrite" : "gdi");
  if (command == "glyph-pictures") {
    const DirectWrite* directWrite = DirectWrite::get();
    return reply(directWrite && directWrite->linesFromGlyphPictures() ? "kept" : "system");
  }
  if (command == "resolution") return reply(runtime.timerResolutionRaised() ? "raised" : "system");
  if (command == "repeat-bar") return reply(form.model().repeatHeldBar() ? "ok" : "no");
  if (command == "box") return reply(openBox());
  if (command == "texts") { // 0: the window drawn again without its texts; 1: with them
    runtime.textHidden = name == "0";
    RedrawWindow(form.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return reply("ok");
  }
  if (!control) return reply("unknown " + name);
  if (command == "rect" && control->window) return reply(screenRect(control->window));
  if (command == "accessible" && control->window) return reply(accessible(control->window));
  if (command == "bm-click" && control->window) { // as an assistive tool posts it
    PostMessageW(control->window, BM_CLICK, 0, 0);
    return reply("ok");
  }
  if (command == "default-action" && control->window) return reply(defaultAction(control->window));
  if (command == "scroll-info" && control->window) { // what UI Automation's range value reads
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(control->window, SB_CTL, &info);
    return reply(std::to_string(info.nPos) + " " + std::to_string(info.nMin) + " " + std::to_string(info.nMax));
  }
  if (command == "held" && control->kind == ControlKind::VScrollBar)
    return reply(std::to_string(control->barHalf) + (control->barAway ? " away" : ""));
  if (command.rfind("scroll-", 0) == 0 && control->kind == ControlKind::VScrollBar) { // scroll-CODE[-POS]
    static constexpr struct { const char* name; WORD code; } kCodes[] = {
        {"line-up", SB_LINEUP}, {"line-down", SB_LINEDOWN}, {"page-up", SB_PAGEUP}, {"page-down", SB_PAGEDOWN},
        {"top", SB_TOP}, {"bottom", SB_BOTTOM}, {"position", SB_THUMBPOSITION}};
    const std::string code = command.substr(7);
    for (const auto& known : kCodes) {
      const std::string prefix = known.name;
      if (code.rfind(prefix, 0) != 0) continue;
      const int position = code.size() > prefix.size() + 1 ? std::stoi(code.substr(prefix.size() + 1)) : 0;
      // To the bar's parent, from the bar, as Windows' proxies send it.
      PostMessageW(GetParent(control->window), WM_VSCROLL, MAKEWPARAM(known.code, position),
                   reinterpret_cast<LPARAM>(control->window));
      return reply("ok");
    }
  }
  switch (control->kind) {
    case ControlKind::Timer:
      if (command == "enabled") return reply(control->running ? "1" : "0");
      if (command == "ticks") return reply(std::to_string(control->ticks));
      break;
    case ControlKind::Shape:
      if (command == "top") return reply(std::to_string(control->top));
      break;
    default:
      if (command == "caption" && control->kind == ControlKind::Label) return reply(control->caption);
      if (command == "text" && control->kind == ControlKind::TextBox) return reply(form.text(*control));
      if (command == "selection" && control->kind == ControlKind::TextBox && control->window)
        return reply(selection(control->window));
      if (command == "selected") return reply(control->selected ? "1" : "0");
      if (command == "value") return reply(std::to_string(control->value));
      if (command == "visible") return reply(control->visible ? "1" : "0");
      break;
  }
  reply("unknown " + command);
}

void start(Win32Form& form) {
  _setmode(_fileno(stdout), _O_BINARY); // one "\n" a line, as the checks read them
  CreateThread(nullptr, 0, &readCommands, form.window(), 0, nullptr);
  reply("ready");
}

// Installed before main() runs: the testing build links this file, the shipped one does not.
const bool installed = [] {
  // Set in the environment, the display's scale is found as on Windows 7 (the system's DPI).
  if (GetEnvironmentVariableW(L"STOKES_WITHOUT_NEWER_FUNCTIONS", nullptr, 0) > 0) Dpi::withoutNewerFunctions = true;
  Win32Runtime::get().commands = &run;
  Win32Runtime::get().started = &start;
  return true;
}();

} // namespace
} // namespace forms
