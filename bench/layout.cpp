#include "bench/layout.h"

#include "bench/fall_and_stopwatch.h"
#include "bench/ownership_notice.h"
#include "bench/setup.h"

namespace bench {
namespace {

using forms::AccessibleRole;
using forms::AccessibleRow;
using forms::AccessibleTable;
using forms::ControlKind;
using forms::ControlRow;
using forms::FontSpec;
using forms::Interior;
using forms::LineRow;
using forms::ShapeForm;
using forms::ShapeRow;
using forms::TimerRow;
using forms::kDefaultColour;

// Handed to the layout as the font of the whole form; a control row with no font of its own passes
// nullptr.
constexpr FontSpec kDefaultFont{"MS Sans Serif", 8.0, 400, 204};
constexpr FontSpec F1{"MS Sans Serif", 9.75, 400, 204};
constexpr FontSpec F2{"MS Sans Serif", 24.0, 400, 204};
// Same size as F2 but heavier; the two large read-outs, D and Tim, use it.
constexpr FontSpec F3{"MS Sans Serif", 24.0, 700, 204};

// Colours are packed with red in the lowest byte and blue in the third: 0x000000FF is red,
// 0x00FF0000 is blue. Swapping the order would turn the light blue window pink.
constexpr auto kPanel = 0x00E0E0E0u;
constexpr auto kRed = 0x000000FFu;
constexpr auto kBlue = 0x00FF0000u;
constexpr auto kLightBlue = 0x00FFC0C0u;

constexpr auto Label = ControlKind::Label;
constexpr auto Frame = ControlKind::Frame;
constexpr auto TextBox = ControlKind::TextBox;
constexpr auto Button = ControlKind::CommandButton;
constexpr auto Option = ControlKind::OptionButton;
constexpr auto VScroll = ControlKind::VScrollBar;

// Nr, name, kind, container, left, top, width, height, tab, caption, back, fore, font, settings.
constexpr ControlRow kControls[] = {
    {2, "Frame3", Frame, "", 8760, 3120, 3735, 4575, 10, "Справочные данные", kPanel, kRed},
    {3, "Label8", Label, "Frame3", 2280, 2640, 375, 1455, 15, "2,44          0,98    0,45    0,13", kPanel},
    {4, "Label7", Label, "Frame3", 840, 2640, 255, 1695, 14, "10      20      30      50", kPanel},
    {6, "Label6", Label, "Frame3", 2040, 1800, 1575, 495, 13, "   коэффициент внутреннего трения", kPanel},
    {8, "Label5", Label, "Frame3", 240, 1920, 1095, 495, 12, "температура", kPanel},
    {9, "Label4", Label, "Frame3", 960, 360, 1575, 1095, 11,
     "   Зависимость     коэффициента     вязкости от        температуры", kPanel, kDefaultColour, &F1},
    {10, "Frame2", Frame, "", 240, 120, 3015, 3975, 7, "", kPanel},
    {11, "VScroll1", VScroll, "Frame2", 1920, 1920, 255, 615, 30, "", kDefaultColour, kDefaultColour, nullptr,
     forms::kNoSetting, {14, 16, 1, 14}},
    {12, "Frame4", Frame, "Frame2", 240, 3240, 2535, 615, 18, "", kPanel},
    {13, "Option4", Option, "Frame4", 2040, 240, 255, 255, 22, "", kPanel},
    {14, "Option3", Option, "Frame4", 1440, 240, 375, 255, 21, "", kPanel},
    {15, "Option2", Option, "Frame4", 720, 240, 495, 255, 20, "", kPanel},
    {16, "Option1", Option, "Frame4", 120, 240, 255, 255, 19, "Option1", kPanel, kDefaultColour, nullptr,
     forms::kSelected},
    {17, "D", Label, "Frame2", 840, 1920, 1095, 615, 29, "14", kPanel, kDefaultColour, &F3,
     forms::kCentred | forms::kSingleBorder},
    {18, "Label14", Label, "Frame2", 2280, 3000, 375, 255, 26, "50", kPanel},
    {19, "Label13", Label, "Frame2", 1680, 3000, 255, 255, 25, "30", kPanel},
    {20, "Label12", Label, "Frame2", 960, 3000, 375, 255, 24, "20", kPanel},
    {21, "Label11", Label, "Frame2", 360, 3000, 255, 255, 23, "10", kPanel},
    {22, "Label10", Label, "Frame2", 360, 2640, 2295, 255, 17, "ВЫБЕРИТЕ ТЕМПЕРАТУРУ", kPanel},
    {23, "Label3", Label, "Frame2", 120, 240, 2775, 615, 9,
     "Рекомендуемое значения диаметра         шарика представленного в                      делениях от 14 до 16",
     kPanel},
    {24, "Label2", Label, "Frame2", 600, 1200, 1815, 615, 8,
     "         ВЫБЕРИТЕ                    ЗНАЧЕНИЕ               ДИАМЕТРА ШАРИКА", kPanel},
    {25, "T", TextBox, "", 3480, 240, 1215, 495, 4, "", kDefaultColour, kDefaultColour, nullptr, forms::kHidden | forms::kNumeric},
    {26, "Frame1", Frame, "", 240, 4200, 3015, 3495, 0, "СЕКУНДОМЕР", kPanel, kRed},
    {27, "Tim", TextBox, "Frame1", 840, 960, 1335, 555, 5, "", kPanel, 0x00400040u, &F3, forms::kCentred | forms::kNumeric},
    {28, "Command3", Button, "Frame1", 1080, 2880, 855, 375, 3, "СБРОС", kPanel, kDefaultColour, nullptr,
     forms::kGraphical},
    {29, "Command2", Button, "Frame1", 1080, 2280, 855, 375, 2, "ВЫКЛ", kPanel, kDefaultColour, nullptr,
     forms::kGraphical},
    {30, "Command1", Button, "Frame1", 1080, 1680, 855, 375, 1, "ВКЛ", kPanel, kDefaultColour, nullptr,
     forms::kGraphical},
    {31, "Label1", Label, "Frame1", 360, 480, 2415, 255, 6, "Время падения шарика", kPanel, kDefaultColour, &F1},
    {34, "Label16", Label, "", 6720, 5520, 255, 255, 28, "2", 0x00FABEB8u},
    {35, "Label15", Label, "", 6720, 1440, 375, 255, 27, "1", 0x00FABEB8u},
    {38, "Label9", Label, "", 8760, 1680, 3615, 495, 16, "Метод Стокса", kLightBlue, kDefaultColour, &F2},
};

// Nr, name, left, top, width, height, form, interior, its colour, outline width, outline colour.
constexpr ShapeRow kShapes[] = {
    {33, "Shape7", 4920, 360, 1575, 615, ShapeForm::Rectangle, Interior::SolidFill, kLightBlue},
    {36, "Shape6", 6000, 1560, 495, 135, ShapeForm::Rectangle, Interior::OpaqueBack, kBlue},
    {37, "Shape5", 6000, 5520, 495, 135, ShapeForm::Rectangle, Interior::OpaqueBack, kBlue},
    {39, "Shape4", 5640, 1560, 135, 135, ShapeForm::Circle, Interior::SolidFill, 0x00404040u, 5},
    {41, "Shape3", 4320, 7440, 2775, 255, ShapeForm::Rectangle, Interior::OpaqueBack, kBlue, 1, 0x00FF8080u},
    {42, "Shape2", 4920, 360, 1575, 7095, ShapeForm::Rectangle, Interior::OpaqueBack, 0x000080FFu},
    {43, "Shape1", 4920, 360, 1575, 7095, ShapeForm::Rectangle, Interior::Transparent, kDefaultColour, 10, kBlue},
};

// Nr, name, container, x1, y1, x2, y2, colour, width in pixels.
constexpr LineRow kLines[] = {
    {5, "Line6", "Frame3", 240, 2280, 3600, 2280, kBlue, 3},
    {7, "Line5", "Frame3", 1800, 1800, 1800, 4440, kBlue, 3},
    {40, "Line2", "", 0, 0, 600, 0, 0x00FF8080u, 5},
};

// Name, then interval in milliseconds. Timer2 drives the fall and Timer1 the stopwatch display.
// The ball's speed depends on both the step and this interval: 1 twip every 10 ms is 100 twips,
// about 6.7 pixels, a second. Changing the 10 changes every fall time.
constexpr TimerRow kTimers[] = {
    {1, "Timer2", 10},
    {32, "Timer1", 100},
};

// Control, name, description, role: what a screen reader says of the controls whose captions do
// not tell what they are. The buttons, the panels with a caption and the texts of the reference
// table go by their captions; the title is the window's heading.
constexpr AccessibleRow kAccessible[] = {
    {"Label9", "", "", AccessibleRole::Heading},
    {"Frame2", "Диаметр шарика и температура жидкости"},
    {"VScroll1", "Диаметр шарика", "в делениях шкалы, от 14 до 16"},
    {"D", "Выбранный диаметр шарика", "", AccessibleRole::Readout},
    {"Frame4", "Температура жидкости"},
    {"Option1", "10 градусов"},
    {"Option2", "20 градусов"},
    {"Option3", "30 градусов"},
    {"Option4", "50 градусов"},
    {"Tim", "Время падения шарика, секунды", "", AccessibleRole::Timed, "Timer1", "Шарик падает, секундомер запущен"},
    {"Command1", "", "Отпустить шарик и запустить секундомер"},
    {"Command2", "", "Остановить секундомер"},
    {"Command3", "", "Вернуть шарик наверх и обнулить секундомер"},
    {"Shape1", "Сосуд с жидкостью"},
    {"Shape4", "Шарик"},
    {"Label15", "Метка 1"},
    {"Label16", "Метка 2"},
    {"Label7", "Коэффициент внутреннего трения по температуре"},
};

// The reference table: the temperatures and the coefficients, read row by row.
constexpr AccessibleTable kTables[] = {
    {"Label7", "Label8", "{1} градусов: {2}"},
};

// The files of Liberation Sans, metric-compatible with the Windows sans fonts, embedded by the build.
constexpr std::string_view kFonts[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"};

constexpr forms::FormLayout kLabor10{"Labor10", "МЕТОД СТОКСА", kLightBlue, 7755, 6660, &kDefaultFont,
                                     kControls, kShapes, kLines, kTimers, kAccessible, "stokes-bench",
                                     kFonts, "ru", kTables};

// One row of the event table. The handler is a plain function that receives only the form, so
// controls that need different behaviour need separate functions, as the four options do.
struct Binding {
  std::string_view control;
  forms::Event event;
  void (*handler)(Labor10&);
};

// Load names the form itself; the other rows name controls or timers from the tables above. A step
// that is missing here is never called by an event, even if its control exists.
constexpr Binding kEvents[] = {
    {"Labor10", forms::Event::Load, loadStep},
    {"Label9", forms::Event::DoubleClick, ownershipNotice},
    {"VScroll1", forms::Event::Change, diameterChange},
    {"Option1", forms::Event::Click, option1Click},
    {"Option2", forms::Event::Click, option2Click},
    {"Option3", forms::Event::Click, option3Click},
    {"Option4", forms::Event::Click, option4Click},
    {"Command1", forms::Event::Click, startStep},
    {"Command2", forms::Event::Click, stopStep},
    {"Command3", forms::Event::Click, resetStep},
    {"Timer1", forms::Event::Tick, stopwatchTick},
    {"Timer2", forms::Event::Tick, fallTick},
};

} // namespace

// The reference stays valid for the whole run, because the layout is a namespace-scope constant.
const forms::FormLayout& labor10Layout() { return kLabor10; }

Labor10::Labor10() : Labor10(kLabor10) {}

// The base form is constructed from the layout before this body runs, so contains() can be asked
// about its controls here.
Labor10::Labor10(const forms::FormLayout& layout) : forms::Form(layout) {
  // Load skips the contains() test because its name is the form's, not a control's. Each closure
  // copies the function pointer but keeps a pointer to this form, so the form must stay at its
  // address while events can still reach it.
  for (const Binding& binding : kEvents) {
    // A layout without the control gets no handler for it; its absence shows at the first step.
    if (binding.event == forms::Event::Load || contains(binding.control))
      on(binding.control, binding.event, [this, handler = binding.handler] { handler(*this); });
  }
}

// Sets the state before the first run. It does not restore hidden options or move the ball or mark
// 2: resetStep does the first two, and a temperature click places the mark.
void loadStep(Labor10& form) {
  // Matches the scroll bar's initial value in kControls. A temperature click reads this caption
  // back as a number to choose mark 2's place, so it has to be numeric before the first click.
  form.label("D").setCaption(forms::IntegerToText(14));
  // With Option1 selected, fallTick moves the ball 1 twip per tick.
  form.optionButton("Option1").setSelected(true);
  form.optionButton("Option2").setSelected(false);
  form.optionButton("Option3").setSelected(false);
  form.optionButton("Option4").setSelected(false);
  // Both stay off until startStep; a running Timer2 would let the ball fall before Command1 is
  // clicked.
  form.timer("Timer1").setEnabled(false);
  form.timer("Timer2").setEnabled(false);
}

// Takes the form only to fit Binding's handler type; it reads and changes nothing in it.
void ownershipNotice(Labor10&) { forms::ShowMessage(kOwnershipNotice, forms::kInformation, "Прудупреждение"); }

} // namespace bench
