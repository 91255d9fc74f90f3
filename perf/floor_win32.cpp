// The floor of the Windows program: the bench's window written by hand as a plain Win32 form, built
// as the program is (mingw-w64, static, the same manifest: common controls 6 and per-monitor DPI
// aware). The same controls as standard controls (STATIC labels, BUTTON group boxes, push and radio
// buttons, EDIT boxes, a SCROLLBAR) at the layout's places with the same texts, colours and four
// fonts, drawn from the same two embedded Liberation Sans files registered the same way
// (AddFontMemResourceEx); the shapes and lines drawn by the window's WM_PAINT with GDI; two
// SetTimer timers. "ВКЛ" starts them: every 10 ms the ball moves by the selected temperature's step
// (1, 3, 6 or 22 twips), and its old and new rectangles are invalidated only when its pixel row
// changes; every 100 ms the stopwatch display shows the seconds since the start. It shares no code
// with the bench. Shown maximized.

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cwchar>
#include <initializer_list>

namespace {

// Layout units: twips, 15 to a pixel at 96 dpi.
UINT dpi = 96;
int px(int twips) { return MulDiv(static_cast<int>(std::lround(twips / 15.0)), static_cast<int>(dpi), 96); }
int scaled(int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

constexpr COLORREF kPanel = 0xE0E0E0, kLightBlue = 0xFFC0C0, kBlue = 0xFF0000, kRed = 0x0000FF;
constexpr COLORREF kMarkBack = 0xFABEB8, kBlack = 0x000000, kDefault = 0xFFFFFFFF;

enum Font { kNormal, kLarger, kTitle, kBold, kFonts };
constexpr int kFontPixels[kFonts] = {11, 13, 32, 32};
HFONT fonts[kFonts];

enum Id {
  kFrame3 = 100, kLabel8, kLabel7, kLabel6, kLabel5, kLabel4, kFrame2, kVScroll1, kFrame4, kOption4, kOption3,
  kOption2, kOption1, kD, kLabel14, kLabel13, kLabel12, kLabel11, kLabel10, kLabel3, kLabel2, kT, kFrame1, kTim,
  kCommand3, kCommand2, kCommand1, kLabel1, kLabel16, kLabel15, kLabel9
};

struct Control {
  Id id;
  const wchar_t* windowClass;
  DWORD style;
  int left, top, width, height; // twips, in the window's client area
  const wchar_t* text;
  COLORREF back, fore;
  Font font;
};

// The frames' contents at their places in the window: Frame3 at 8760,3120; Frame2 at 240,120 with
// Frame4 at 240,3240 in it; Frame1 at 240,4200.
constexpr int f3x = 8760, f3y = 3120, f2x = 240, f2y = 120, f4x = f2x + 240, f4y = f2y + 3240, f1x = 240, f1y = 4200;
constexpr DWORD kLabel = SS_LEFT, kGroup = BS_GROUPBOX, kRadio = BS_AUTORADIOBUTTON, kPush = BS_PUSHBUTTON | WS_TABSTOP;

// In the layout's order: each group box before what lies in it.
const Control kControls[] = {
    {kFrame3, L"BUTTON", kGroup, f3x, f3y, 3735, 4575, L"Справочные данные", kPanel, kRed, kNormal},
    {kLabel8, L"STATIC", kLabel, f3x + 2280, f3y + 2640, 375, 1455, L"2,44          0,98    0,45    0,13", kPanel, kBlack, kNormal},
    {kLabel7, L"STATIC", kLabel, f3x + 840, f3y + 2640, 255, 1695, L"10      20      30      50", kPanel, kBlack, kNormal},
    {kLabel6, L"STATIC", kLabel, f3x + 2040, f3y + 1800, 1575, 495, L"   коэффициент внутреннего трения", kPanel, kBlack, kNormal},
    {kLabel5, L"STATIC", kLabel, f3x + 240, f3y + 1920, 1095, 495, L"температура", kPanel, kBlack, kNormal},
    {kLabel4, L"STATIC", kLabel, f3x + 960, f3y + 360, 1575, 1095,
     L"   Зависимость     коэффициента     вязкости от        температуры", kPanel, kBlack, kLarger},
    {kFrame2, L"BUTTON", kGroup, f2x, f2y, 3015, 3975, L"", kPanel, kBlack, kNormal},
    {kVScroll1, L"SCROLLBAR", SBS_VERT | WS_TABSTOP, f2x + 1920, f2y + 1920, 255, 615, L"", kDefault, kDefault, kNormal},
    {kFrame4, L"BUTTON", kGroup, f4x, f4y, 2535, 615, L"", kPanel, kBlack, kNormal},
    {kOption4, L"BUTTON", kRadio, f4x + 2040, f4y + 240, 255, 255, L"", kPanel, kBlack, kNormal},
    {kOption3, L"BUTTON", kRadio, f4x + 1440, f4y + 240, 375, 255, L"", kPanel, kBlack, kNormal},
    {kOption2, L"BUTTON", kRadio, f4x + 720, f4y + 240, 495, 255, L"", kPanel, kBlack, kNormal},
    {kOption1, L"BUTTON", kRadio | WS_GROUP | WS_TABSTOP, f4x + 120, f4y + 240, 255, 255, L"Option1", kPanel, kBlack, kNormal},
    {kD, L"STATIC", SS_CENTER | WS_BORDER, f2x + 840, f2y + 1920, 1095, 615, L"14", kPanel, kBlack, kBold},
    {kLabel14, L"STATIC", kLabel, f2x + 2280, f2y + 3000, 375, 255, L"50", kPanel, kBlack, kNormal},
    {kLabel13, L"STATIC", kLabel, f2x + 1680, f2y + 3000, 255, 255, L"30", kPanel, kBlack, kNormal},
    {kLabel12, L"STATIC", kLabel, f2x + 960, f2y + 3000, 375, 255, L"20", kPanel, kBlack, kNormal},
    {kLabel11, L"STATIC", kLabel, f2x + 360, f2y + 3000, 255, 255, L"10", kPanel, kBlack, kNormal},
    {kLabel10, L"STATIC", kLabel, f2x + 360, f2y + 2640, 2295, 255, L"ВЫБЕРИТЕ ТЕМПЕРАТУРУ", kPanel, kBlack, kNormal},
    {kLabel3, L"STATIC", kLabel, f2x + 120, f2y + 240, 2775, 615,
     L"Рекомендуемое значения диаметра         шарика представленного в                      делениях от 14 до 16",
     kPanel, kBlack, kNormal},
    {kLabel2, L"STATIC", kLabel, f2x + 600, f2y + 1200, 1815, 615,
     L"         ВЫБЕРИТЕ                    ЗНАЧЕНИЕ               ДИАМЕТРА ШАРИКА", kPanel, kBlack, kNormal},
    {kT, L"EDIT", ES_AUTOHSCROLL | ES_LEFT, 3480, 240, 1215, 495, L"", kDefault, kDefault, kNormal}, // hidden
    {kFrame1, L"BUTTON", kGroup, f1x, f1y, 3015, 3495, L"СЕКУНДОМЕР", kPanel, kRed, kNormal},
    {kTim, L"EDIT", ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP, f1x + 840, f1y + 960, 1335, 555, L"", kPanel, 0x400040, kBold},
    {kCommand3, L"BUTTON", kPush, f1x + 1080, f1y + 2880, 855, 375, L"СБРОС", kPanel, kBlack, kNormal},
    {kCommand2, L"BUTTON", kPush, f1x + 1080, f1y + 2280, 855, 375, L"ВЫКЛ", kPanel, kBlack, kNormal},
    {kCommand1, L"BUTTON", kPush, f1x + 1080, f1y + 1680, 855, 375, L"ВКЛ", kPanel, kBlack, kNormal},
    {kLabel1, L"STATIC", kLabel, f1x + 360, f1y + 480, 2415, 255, L"Время падения шарика", kPanel, kBlack, kLarger},
    {kLabel16, L"STATIC", kLabel, 6720, 5520, 255, 255, L"2", kMarkBack, kBlack, kNormal},
    {kLabel15, L"STATIC", kLabel, 6720, 1440, 375, 255, L"1", kMarkBack, kBlack, kNormal},
    {kLabel9, L"STATIC", kLabel, 8760, 1680, 3615, 495, L"Метод Стокса", kLightBlue, kBlack, kTitle},
};
constexpr int kCount = sizeof kControls / sizeof kControls[0];
HWND windows[kCount];
HBRUSH brushes[kCount];

HWND window(Id id) { return windows[id - kFrame3]; }

// The shapes and lines, back to front, in twips: the vessel, the liquid, the foot, the line at the
// corner, the ball, the marks, the air above the liquid.
enum class Form { Box, Circle, Line };
struct Shape {
  Form form;
  int left, top, width, height;
  COLORREF fill; // kDefault: none
  int outline;   // pixels, centred on the edge
  COLORREF outlineColour;
};
constexpr int kBallLeft = 5640, kBallSize = 135, kBallOutline = 5, kBallStart = 1560, kFallLimit = 7255;
float ballTop = kBallStart;
const Shape kShapes[] = {
    {Form::Box, 4920, 360, 1575, 7095, kDefault, 10, kBlue},
    {Form::Box, 4920, 360, 1575, 7095, 0x0080FF, 1, kBlack},
    {Form::Box, 4320, 7440, 2775, 255, kBlue, 1, 0xFF8080},
    {Form::Line, 0, 0, 600, 0, kDefault, 5, 0xFF8080},
    {Form::Circle, kBallLeft, -1, kBallSize, kBallSize, 0x404040, kBallOutline, kBlack},
    {Form::Box, 6000, 5520, 495, 135, kBlue, 1, kBlack},
    {Form::Box, 6000, 1560, 495, 135, kBlue, 1, kBlack},
    {Form::Box, 4920, 360, 1575, 615, kLightBlue, 1, kBlack},
    {Form::Line, f3x + 240, f3y + 2280, 3360, 0, kDefault, 3, kBlue},
    {Form::Line, f3x + 1800, f3y + 1800, 0, 2640, kDefault, 3, kBlue},
};

void fill(HDC dc, int left, int top, int width, int height, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  const RECT area{left, top, left + width, top + height};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void paint(HDC dc) {
  // The group boxes' panels, beneath their controls.
  for (const Id frame : {kFrame3, kFrame2, kFrame1}) {
    const Control& c = kControls[frame - kFrame3];
    fill(dc, px(c.left), px(c.top), px(c.width), px(c.height), kPanel);
  }
  for (const Shape& s : kShapes) {
    const int outline = scaled(s.outline);
    const int left = px(s.left), top = px(s.top == -1 ? static_cast<int>(ballTop) : s.top);
    const int width = px(s.width), height = px(s.height);
    if (s.form == Form::Line) {
      HPEN pen = CreatePen(PS_SOLID, outline, s.outlineColour);
      HGDIOBJ before = SelectObject(dc, pen);
      MoveToEx(dc, left, top, nullptr);
      LineTo(dc, left + width, top + height);
      DeleteObject(SelectObject(dc, before));
    } else if (s.form == Form::Circle) {
      HPEN pen = CreatePen(PS_SOLID, outline, s.outlineColour);
      HBRUSH brush = CreateSolidBrush(s.fill);
      HGDIOBJ pen0 = SelectObject(dc, pen), brush0 = SelectObject(dc, brush);
      Ellipse(dc, left, top, left + width, top + height);
      DeleteObject(SelectObject(dc, pen0));
      DeleteObject(SelectObject(dc, brush0));
    } else {
      const int l = left - outline / 2, t = top - outline / 2, w = width + outline, h = height + outline;
      if (s.fill != kDefault) fill(dc, l, t, w, h, s.fill);
      fill(dc, l, t, w, outline, s.outlineColour);
      fill(dc, l, t + h - outline, w, outline, s.outlineColour);
      fill(dc, l, t, outline, h, s.outlineColour);
      fill(dc, l + w - outline, t, outline, h, s.outlineColour);
    }
  }
}

// The ball with its outline and a pixel around, at a top in twips.
RECT ballRect(float top) {
  const int margin = scaled(kBallOutline) / 2 + 1;
  const int left = px(kBallLeft), y = px(static_cast<int>(top));
  return {left - margin, y - margin, left + px(kBallSize) + margin + 1, y + px(kBallSize) + margin + 1};
}

int fallStep(HWND) {
  if (SendMessageW(window(kOption1), BM_GETCHECK, 0, 0) == BST_CHECKED) return 1;
  if (SendMessageW(window(kOption2), BM_GETCHECK, 0, 0) == BST_CHECKED) return 3;
  if (SendMessageW(window(kOption3), BM_GETCHECK, 0, 0) == BST_CHECKED) return 6;
  return 22;
}

enum Timer { kStopwatch = 1, kFall = 2 };
ULONGLONG started = 0;
int diameter = 14;
int step = 1;

void showDiameter() {
  wchar_t text[8];
  std::swprintf(text, 8, L"%d", diameter);
  SetWindowTextW(window(kD), text);
  SetScrollPos(window(kVScroll1), SB_CTL, 30 - diameter, TRUE); // the upper arrow raises it
}

void makeFonts() {
  for (int i = 0; i < kFonts; ++i) {
    if (fonts[i]) DeleteObject(fonts[i]);
    fonts[i] = CreateFontW(-scaled(kFontPixels[i]), 0, 0, 0, i == kBold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, L"Liberation Sans");
  }
}

void createControls(HWND parent) {
  for (int i = 0; i < kCount; ++i) {
    const Control& c = kControls[i];
    const DWORD visible = c.id == kT ? 0 : WS_VISIBLE;
    const DWORD edge = std::wcscmp(c.windowClass, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0;
    windows[i] = CreateWindowExW(edge, c.windowClass, c.text, WS_CHILD | visible | c.style, px(c.left), px(c.top),
                                 px(c.width), px(c.height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(windows[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[c.font]), FALSE);
    if (c.back != kDefault) brushes[i] = CreateSolidBrush(c.back);
  }
  SetScrollRange(window(kVScroll1), SB_CTL, 14, 16, FALSE);
  showDiameter();
  SendMessageW(window(kOption1), BM_SETCHECK, BST_CHECKED, 0);
}

void placeControls() {
  for (int i = 0; i < kCount; ++i) {
    const Control& c = kControls[i];
    SetWindowPos(windows[i], nullptr, px(c.left), px(c.top), px(c.width), px(c.height), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(windows[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[c.font]), FALSE);
  }
}

void command(HWND form, Id id) {
  switch (id) {
    case kCommand1:
      if (SendMessageW(window(kOption1), BM_GETCHECK, 0, 0) == BST_CHECKED)
        for (const Id other : {kOption2, kOption3, kOption4}) ShowWindow(window(other), SW_HIDE);
      started = GetTickCount64();
      SetTimer(form, kStopwatch, 100, nullptr);
      SetTimer(form, kFall, 10, nullptr);
      break;
    case kCommand2:
      KillTimer(form, kStopwatch);
      KillTimer(form, kFall);
      break;
    case kCommand3: {
      KillTimer(form, kStopwatch);
      KillTimer(form, kFall);
      SetWindowTextW(window(kTim), L"0");
      const RECT was = ballRect(ballTop);
      InvalidateRect(form, &was, TRUE);
      ballTop = kBallStart;
      const RECT is = ballRect(ballTop);
      InvalidateRect(form, &is, TRUE);
      for (const Id option : {kOption1, kOption2, kOption3, kOption4}) {
        SendMessageW(window(option), BM_SETCHECK, option == kOption1 ? BST_CHECKED : BST_UNCHECKED, 0);
        ShowWindow(window(option), SW_SHOW);
      }
      break;
    }
    default: break;
  }
}

LRESULT CALLBACK procedure(HWND form, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      dpi = GetDpiForWindow(form);
      makeFonts();
      createControls(form);
      SetFocus(window(kCommand1));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(form, &ps);
      paint(dc);
      EndPaint(form, &ps);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
      const HWND child = reinterpret_cast<HWND>(l);
      for (int i = 0; i < kCount; ++i) {
        if (windows[i] != child || !brushes[i]) continue;
        SetTextColor(reinterpret_cast<HDC>(w), kControls[i].fore);
        SetBkColor(reinterpret_cast<HDC>(w), kControls[i].back);
        return reinterpret_cast<LRESULT>(brushes[i]);
      }
      break;
    }
    case WM_COMMAND:
      if (HIWORD(w) == BN_CLICKED) command(form, static_cast<Id>(LOWORD(w)));
      return 0;
    case WM_VSCROLL:
      if (LOWORD(w) == SB_LINEUP || LOWORD(w) == SB_PAGEUP) diameter = diameter < 16 ? diameter + 1 : 16;
      if (LOWORD(w) == SB_LINEDOWN || LOWORD(w) == SB_PAGEDOWN) diameter = diameter > 14 ? diameter - 1 : 14;
      showDiameter();
      return 0;
    case WM_TIMER:
      if (w == kStopwatch) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%.7g", (GetTickCount64() - started) / 1000.0);
        for (wchar_t* c = text; *c; ++c)
          if (*c == L'.') *c = L',';
        SetWindowTextW(window(kTim), text);
      } else if (w == kFall) {
        step = fallStep(form);
        if (ballTop < kFallLimit) {
          const RECT was = ballRect(ballTop);
          ballTop += static_cast<float>(step);
          const RECT is = ballRect(ballTop);
          if (is.top != was.top) { // a move within its pixel row shows nothing new
            InvalidateRect(form, &was, TRUE);
            InvalidateRect(form, &is, TRUE);
          }
        }
      }
      return 0;
    case WM_DPICHANGED: {
      dpi = HIWORD(w);
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(form, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      makeFonts();
      placeControls();
      InvalidateRect(form, nullptr, TRUE);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProcW(form, message, w, l);
}

void registerFonts() {
  for (const wchar_t* name : {L"LIBERATIONSANS_REGULAR_TTF", L"LIBERATIONSANS_BOLD_TTF"}) {
    HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD count = 0;
    if (data) AddFontMemResourceEx(data, SizeofResource(nullptr, found), nullptr, &count);
  }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  registerFonts();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"FLOOR");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = CreateSolidBrush(kLightBlue);
  windowClass.lpszClassName = L"FloorWindow";
  RegisterClassExW(&windowClass);
  const UINT system = GetDpiForSystem();
  RECT frame{0, 0, MulDiv(517, static_cast<int>(system), 96), MulDiv(444, static_cast<int>(system), 96)};
  AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, system);
  HWND form = CreateWindowExW(0, L"FloorWindow", L"МЕТОД СТОКСА", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (!form) return 1;
  ShowWindow(form, SW_SHOWMAXIMIZED);
  UpdateWindow(form);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(form, &message)) continue; // Tab and the arrows between the controls
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
