// The floor of start-up and memory for a window with text: the bench's window written by hand as a
// plain form of stock widgets (QLabel, QGroupBox, QPushButton, QRadioButton, QLineEdit, QScrollBar),
// at the same places, with the same texts, colours and four fonts, drawn from the same embedded
// font files and shown maximized. Coloured labels without text stand where the bench has its shapes
// and lines.

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include <cstdio>

namespace {

// Layout units: twips, 15 to a pixel.
QRect at(int left, int top, int width, int height) {
  // Rounds to the nearest pixel for non-negative input: 22 twips give 29 / 15 = 1, 23 give 30 / 15
  // = 2.
  auto pixels = [](int twips) { return (twips + 7) / 15; };
  // Position and size are rounded separately, so edges meet exactly only when the values are
  // multiples of 15.
  return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

QFont font(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  // A pixel size keeps the text the same height whatever the screen's DPI.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Changes one role in a copy of the palette and sets it back, so earlier calls for other roles on
// the same widget still hold.
void colour(QWidget* widget, QPalette::ColorRole role, QColor value) {
  QPalette palette = widget->palette();
  palette.setColor(role, value);
  widget->setPalette(palette);
}

void fill(QWidget* widget, QColor value) {
  colour(widget, QPalette::Window, value);
  // Without this a child widget leaves its background unpainted and the Window colour has no
  // effect.
  widget->setAutoFillBackground(true);
}

// Red, green, blue: the reverse of the byte order in the bench's layout, where this light blue is
// 0x00FFC0C0.
const QColor kPanel(0xE0, 0xE0, 0xE0);
const QColor kLightBlue(0xC0, 0xC0, 0xFF);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

// A label on a panel shows the panel through it; one on the window has a colour of its own.
QLabel* label(QWidget* parent, const char* text, QRect place, QColor back = QColor()) {
  // The parent owns the label and deletes it, as with the other widgets made here.
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setGeometry(place);
  // Narrow columns rely on wrapping: the reference numbers are one string in a label 25 pixels
  // wide and break into rows at the spaces.
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Set explicitly because a label would otherwise inherit the red title colour of its group.
  colour(label, QPalette::WindowText, Qt::black);
  if (back.isValid()) fill(label, back);
  return label;
}

QGroupBox* group(QWidget* parent, const char* title, QRect place, QColor titleColour = Qt::black) {
  auto* box = new QGroupBox(QString::fromUtf8(title), parent);
  box->setGeometry(place);
  fill(box, kPanel);
  colour(box, QPalette::WindowText, titleColour);
  return box;
}

QPushButton* button(QWidget* parent, const char* text, QRect place) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setGeometry(place);
  colour(button, QPalette::Button, kPanel);
  return button;
}

QRadioButton* option(QWidget* parent, const char* text, QRect place) {
  auto* option = new QRadioButton(QString::fromUtf8(text), parent);
  option->setGeometry(place);
  fill(option, kPanel);
  return option;
}

// Siblings stack in the order of creation, so a later shape covers an earlier one.
void shape(QWidget* parent, QRect place, QColor back) { label(parent, "", place, back); }

} // namespace

// Loads the fonts, builds the widgets from back to front and runs the event loop. The window is
// declared after the application, so it and its children are destroyed first. Returns 1 if a font
// cannot be loaded.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Fusion draws from the palette, which the colours set below depend on; native styles may ignore
  // it.
  QApplication::setStyle(QStringLiteral("Fusion"));
  // Must precede the first use of the fonts, or Qt would substitute another family and the text
  // would be measured differently.
  for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
      std::fprintf(stderr, "floor-form: %s is not embedded\n", file);
      return 1;
    }
  }
  // The layout's 8, 9.75 and 24 points at 96 DPI: 10.67 rounded to 11, 13 and 32 pixels.
  const QFont normal = font(11), larger = font(13), title = font(32), bold = font(32, true);

  QWidget window;
  window.setWindowTitle(QStringLiteral("МЕТОД СТОКСА"));
  window.setFont(normal);
  fill(&window, kLightBlue);
  window.resize(at(0, 0, 7755, 6660).size());

  // The vessel, the liquid, its marks and the ball lie beneath the controls.
  shape(&window, at(4920, 360, 1575, 7095), kBlue);
  // Inset by 90 twips on each side, leaving a 6-pixel frame of the blue below it visible.
  shape(&window, at(5010, 450, 1395, 6915), QColor(0xFF, 0x80, 0x00));
  // Covers the top of the liquid down to 450 + 525 = 975 twips, where the bench's Shape7 ends (360
  // + 615).
  shape(&window, at(5010, 450, 1395, 525), kLightBlue);
  shape(&window, at(4320, 7440, 2775, 255), kBlue);
  shape(&window, at(6000, 1560, 495, 135), kBlue);
  shape(&window, at(6000, 5520, 495, 135), kBlue);
  shape(&window, at(5640, 1560, 135, 135), QColor(0x40, 0x40, 0x40));
  shape(&window, at(0, 0, 600, 75), QColor(0x80, 0x80, 0xFF));

  QGroupBox* reference = group(&window, "Справочные данные", at(8760, 3120, 3735, 4575), kRed);
  label(reference, "2,44          0,98    0,45    0,13", at(2280, 2640, 375, 1455));
  label(reference, "10      20      30      50", at(840, 2640, 255, 1695));
  label(reference, "   коэффициент внутреннего трения", at(2040, 1800, 1575, 495));
  label(reference, "температура", at(240, 1920, 1095, 495));
  label(reference, "   Зависимость     коэффициента     вязкости от        температуры", at(960, 360, 1575, 1095))
      ->setFont(larger);
  // A 3-pixel line as a rectangle: it starts one pixel above 2280, so its middle row lies on the
  // line.
  shape(reference, at(240, 2265, 3360, 45), kBlue);
  shape(reference, at(1785, 1800, 45, 2640), kBlue);

  QGroupBox* setup = group(&window, "", at(240, 120, 3015, 3975));
  auto* diameter = new QScrollBar(Qt::Vertical, setup);
  diameter->setGeometry(at(1920, 1920, 255, 615));
  // Also lifts the bar's value from its default 0 to 14, the number shown beside it.
  diameter->setRange(14, 16);
  QGroupBox* temperature = group(setup, "", at(240, 3240, 2535, 615));
  option(temperature, "", at(2040, 240, 255, 255));
  option(temperature, "", at(1440, 240, 375, 255));
  option(temperature, "", at(720, 240, 495, 255));
  // Radio buttons with the same parent exclude each other, so the other three stay unchecked.
  option(temperature, "Option1", at(120, 240, 255, 255))->setChecked(true);
  QLabel* chosen = label(setup, "14", at(840, 1920, 1095, 615));
  chosen->setFont(bold);
  chosen->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  chosen->setFrameShape(QFrame::Box);
  label(setup, "50", at(2280, 3000, 375, 255));
  label(setup, "30", at(1680, 3000, 255, 255));
  label(setup, "20", at(960, 3000, 375, 255));
  label(setup, "10", at(360, 3000, 255, 255));
  label(setup, "ВЫБЕРИТЕ ТЕМПЕРАТУРУ", at(360, 2640, 2295, 255));
  label(setup, "Рекомендуемое значения диаметра         шарика представленного в                      делениях от 14 до 16",
        at(120, 240, 2775, 615));
  label(setup, "         ВЫБЕРИТЕ                    ЗНАЧЕНИЕ               ДИАМЕТРА ШАРИКА", at(600, 1200, 1815, 615));

  auto* hidden = new QLineEdit(&window);
  hidden->setGeometry(at(3480, 240, 1215, 495));
  // Without this, showing the window would show the field along with the other children.
  hidden->hide();

  QGroupBox* stopwatch = group(&window, "СЕКУНДОМЕР", at(240, 4200, 3015, 3495), kRed);
  auto* display = new QLineEdit(stopwatch);
  display->setGeometry(at(840, 960, 1335, 555));
  display->setFont(bold);
  display->setAlignment(Qt::AlignCenter);
  // A line edit paints with Base and Text, so fill() and WindowText would not colour it.
  colour(display, QPalette::Base, kPanel);
  colour(display, QPalette::Text, QColor(0x40, 0x00, 0x40));
  button(stopwatch, "СБРОС", at(1080, 2880, 855, 375));
  button(stopwatch, "ВЫКЛ", at(1080, 2280, 855, 375));
  button(stopwatch, "ВКЛ", at(1080, 1680, 855, 375))->setFocus();
  label(stopwatch, "Время падения шарика", at(360, 480, 2415, 255))->setFont(larger);

  label(&window, "2", at(6720, 5520, 255, 255), QColor(0xB8, 0xBE, 0xFA));
  label(&window, "1", at(6720, 1440, 375, 255), QColor(0xB8, 0xBE, 0xFA));
  label(&window, "Метод Стокса", at(8760, 1680, 3615, 495), kLightBlue)->setFont(title);

  // The size set above is 517 pixels wide, while the reference panel ends at 833; maximizing makes
  // room for it on a large enough screen.
  window.showMaximized();
  return QApplication::exec();
}
