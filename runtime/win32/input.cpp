// Input: the window procedures (the form's own, and ours under each control's standard one) and
// the keys, turned into the form's rules' input (presses, releases, keys, the wheel, an assistive
// tool's press or value, Tab); what a message paints is the look's.

#include "runtime/win32/win32_form.h"

#include "runtime/win32/messages.h"
#include "runtime/win32/runtime.h"

#include <windowsx.h>

#include <memory>
#include <utility>

namespace forms {
namespace {

Key keyOf(WPARAM key) {
  switch (key) {
    case VK_SPACE: return Key::Space;
    case VK_RETURN: return Key::Enter;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    default: return Key::Other;
  }
}

} // namespace

bool Win32Form::tab(bool backwards) { return model_.tab(backwards); }

bool Win32Form::keyDown(const MSG& message) {
  // A key with Alt comes as the system's (WM_SYSKEYDOWN): it goes to the rules too, which leave it
  // to the system (the window's menu, Alt+F4).
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  if (!down && message.message != WM_KEYUP && message.message != WM_SYSKEYUP) return false;
  if (down && message.wParam == VK_TAB) {
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    tab(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  Win32Control* target = of(message.hwnd);
  if (message.hwnd == window_) { // the window active but its focus not yet given: the control's key
    target = control(lastFocused_);
    if (target && target->window && target->visible) SetFocus(target->window);
  }
  if (!target || !target->window || model_.ended()) return false;
  const Key key = keyOf(message.wParam);
  if (!down) return model_.keyReleased(*target, key);
  const KeyModifiers held{GetKeyState(VK_CONTROL) < 0, message.message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0,
                          GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0};
  return rulesTook(model_.key(*target, key, (message.lParam & (1 << 30)) != 0, held));
}

// ---- Window procedures -------------------------------------------------------------------------------

LRESULT CALLBACK Win32Form::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    form->window_ = window;
  }
  auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form ? form->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT Win32Form::handle(UINT message, WPARAM w, LPARAM l) {
  if (const std::optional<LRESULT> painted = paintMessage(message, w, l)) return *painted;
  switch (message) {
    case WM_DPICHANGED: rescale(HIWORD(w), *reinterpret_cast<const RECT*>(l)); return 0;
    case WM_WINDOWPOSCHANGING: positionChanging(*reinterpret_cast<WINDOWPOS*>(l)); break;
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE) {
        // The focus comes back to the control that had it when the window was left.
        if (Win32Control* last = control(lastFocused_); last && last->window && last->visible) SetFocus(last->window);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (Win32Control* last = control(lastFocused_); last && last->window && last->visible) SetFocus(last->window);
      return 0;
    case WM_CLOSE: DestroyWindow(window_); return 0;
    case WM_DESTROY:
      stopTimers();
      PostQuitMessage(Win32Runtime::get().exitStatus().value_or(0));
      return 0;
    case WM_VSCROLL:
      // What an assistive tool asks of the bar (UI Automation's range value and MSAA's arrows send
      // these): the upper arrow raises the value, as the window shows it.
      if (Win32Control* bar = of(reinterpret_cast<HWND>(l)); bar && bar->kind == ControlKind::VScrollBar) {
        if (!IsWindowEnabled(window_)) return 0; // a modal box is open
        switch (LOWORD(w)) {
          case SB_LINEUP:
          case SB_PAGEUP: model_.scroll(*bar, KeyAction::Raise); break;
          case SB_LINEDOWN:
          case SB_PAGEDOWN: model_.scroll(*bar, KeyAction::Lower); break;
          case SB_TOP: model_.scroll(*bar, KeyAction::ToMaximum); break;
          case SB_BOTTOM: model_.scroll(*bar, KeyAction::ToMinimum); break;
          case SB_THUMBPOSITION:
          case SB_THUMBTRACK: model_.scrollTo(*bar, static_cast<short>(HIWORD(w))); break;
          default: break;
        }
        showValue(*bar); // a tool may have moved the position itself: it shows the value again
        return 0;
      }
      break;
    case kPulseMessage: onTimerPulse(); return 0;
    case WM_ENTERSIZEMOVE: // the window moved or sized, or its menu open, by the system's own loop
    case WM_ENTERMENULOOP: enteringOtherLoop(); break;
    case kCommandMessage: {
      std::unique_ptr<std::string> command(reinterpret_cast<std::string*>(l));
      Win32Runtime::get().command(*this, *command);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_, message, w, l);
}

LRESULT CALLBACK Win32Form::controlProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  Win32Control* control = controlOf(window);
  return control->form->handleControl(*control, message, w, l);
}

LRESULT Win32Form::handleControl(Win32Control& control, UINT message, WPARAM w, LPARAM l) {
  const HWND window = control.window;
  const ControlKind kind = control.kind;
  // Messages that a container receives for its children go to the form.
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_COMMAND:
    case WM_VSCROLL: return handle(message, w, l);
    default: break;
  }
  if (message == WM_SETFOCUS) lastFocused_ = control.name;
  if (message == WM_KILLFOCUS) model_.focusLeft(control); // Space let go elsewhere
  if (const std::optional<LRESULT> painted = paintMessage(control, message, w, l)) return *painted;
  if (kind == ControlKind::TextBox) {
    switch (message) {
      case WM_NCHITTEST: return HTCLIENT;
      case WM_CHAR:
        // Enter and Escape do nothing in the display, as on the desktop (an edit control alone beeps).
        if (w == L'\r' || w == L'\x1b' || w == L'\t') return 0;
        break;
      default: break;
    }
    return CallWindowProcW(control.standard, window, message, w, l);
  }

  const auto inside = [window](LPARAM at) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    return PtInRect(&client, point) != FALSE;
  };
  switch (message) {
    case WM_NCHITTEST: return kind == ControlKind::Shape ? HTTRANSPARENT : HTCLIENT;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return 0; // the keys are the form's (keyDown)
    case BM_GETCHECK: return control.selected ? BST_CHECKED : BST_UNCHECKED;
    case BM_GETSTATE:
      return (control.selected ? BST_CHECKED : 0) | (control.shownPressed() ? BST_PUSHED : 0) |
             (GetFocus() == window ? BST_FOCUS : 0);
    case BM_CLICK:
      // Sent by Windows' accessibility proxies for a button's default action and UI Automation's
      // Invoke and Select, and by voice control: a click, by the form's rules. Not while a modal
      // box has the window disabled, as no pointer could click then.
      if (IsWindowEnabled(window_) && !Win32Runtime::get().exitStatus()) model_.press(control);
      return 0;
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Held until it is let go. A button's or an option's press, a label's or a frame's click and
      // double click are the rules', the double click from Windows' setting (its rectangle centred
      // on the first press), whatever the class's style.
      if (Win32Runtime::get().exitStatus()) return 0;
      SetCapture(window);
      control.captured = true;
      if (kind == ControlKind::VScrollBar) {
        model_.barPressed(control, GET_X_LPARAM(l) / scale_, GET_Y_LPARAM(l) / scale_); // in the layout's pixels
        return 0;
      }
      const DoubleClickReach reach{static_cast<double>(GetDoubleClickTime()), GetSystemMetrics(SM_CXDOUBLECLK) / 2,
                                   GetSystemMetrics(SM_CYDOUBLECLK) / 2};
      model_.pointerPressed(control, static_cast<double>(static_cast<DWORD>(GetMessageTime())), GET_X_LPARAM(l),
                            GET_Y_LPARAM(l), reach);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!control.captured) return 0;
      if (kind == ControlKind::VScrollBar) {
        model_.barPointer(control, GET_X_LPARAM(l) / scale_, GET_Y_LPARAM(l) / scale_);
      } else {
        model_.pointerMoved(control, inside(l));
      }
      return 0;
    case WM_LBUTTONUP:
      if (std::exchange(control.captured, false)) {
        const bool letGoInside = inside(l);
        ReleaseCapture();
        if (kind != ControlKind::VScrollBar) model_.pointerReleased(control, letGoInside);
      }
      return 0;
    case WM_CAPTURECHANGED: // let go, or taken away before it was (the window left): no click then
      if (std::exchange(control.captured, false) && kind != ControlKind::VScrollBar) model_.pointerReleased(control, false);
      model_.barReleased(control);
      return 0;
    case WM_TIMER:
      if (w == kRepeatTimer && control.barHalf != 0) {
        SetTimer(window, kRepeatTimer, control.repeatMs, nullptr);
        model_.barRepeatDue(control);
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: // in notches of WHEEL_DELTA, 120: up and to the right positive
      if (kind == ControlKind::VScrollBar) {
        const int turned = GET_WHEEL_DELTA_WPARAM(w);
        model_.wheel(control, message == WM_MOUSEWHEEL ? turned : 0, message == WM_MOUSEHWHEEL ? turned : 0);
        return 0;
      }
      break;
    default: break;
  }
  return CallWindowProcW(control.standard, window, message, w, l);
}

} // namespace forms
