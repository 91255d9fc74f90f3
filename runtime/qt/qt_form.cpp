#include "runtime/qt/qt_form.h"

#include "runtime/core/layout_order.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/qt/accessibility.h"
#include "runtime/qt/command_button_widget.h"
#include "runtime/qt/embedded_fonts.h"
#include "runtime/qt/form_timer.h"
#include "runtime/qt/frame_widget.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/icon_sizes.h"
#include "runtime/qt/label_widget.h"
#include "runtime/qt/line_widget.h"
#include "runtime/qt/option_button_widget.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/scroll_bar_widget.h"
#include "runtime/qt/shape_widget.h"
#include "runtime/qt/style_over_application.h"
#include "runtime/qt/text_box_style.h"
#include "runtime/qt/text_box_widget.h"
#include "runtime/qt/toolkit_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace forms {
namespace {

void setColour(QWidget& widget, QPalette::ColorRole role, Colour colour) {
  if (colour == kDefaultColour) return;
  QPalette palette = widget.palette();
  palette.setColor(role, toQColor(colour));
  widget.setPalette(palette);
}

// The icon as drawn at build time, at the sizes that title bars and task bars ask for.
QIcon embeddedIcon(std::string_view name) {
  const QString path = QStringLiteral(":/icons/") + toQString(name);
  const QResource pictures(path);
  const bool drawn = pictures.isValid() && pictures.compressionAlgorithm() == QResource::NoCompression &&
                     static_cast<std::size_t>(pictures.size()) == iconBytes();
  if (!drawn)
    throw std::invalid_argument("layout: icon " + path.toStdString() + " is not embedded with forms_add_icon");
  QIcon icon;
  const uchar* pixels = pictures.data();
  for (const int size : kIconSizes) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied); // copied: embedded data is not aligned
    std::memcpy(picture.bits(), pixels, picture.sizeInBytes());
    pixels += picture.sizeInBytes();
    icon.addPixmap(QPixmap::fromImage(std::move(picture)));
  }
  return icon;
}

} // namespace

// The keys, the focus leaving and the Tab key of every control's widget and of the window, before the
// toolkit's own handling: what the rules take never reaches the widget.
class FormInput : public QObject {
 public:
  explicit FormInput(QtForm& form) : form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return form_.keyPressed(form_.controlOf(watched), *static_cast<QKeyEvent*>(event));
      case QEvent::KeyRelease:
        if (QtControl* control = form_.controlOf(watched)) return form_.keyReleased(*control, *static_cast<QKeyEvent*>(event));
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        if (QtControl* control = form_.controlOf(watched)) control->pointerPressing = event->type() != QEvent::MouseButtonRelease;
        return false;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (QtControl* control = form_.controlOf(watched)) {
          if (event->type() == QEvent::FocusOut) form_.focusLeft(*control);
          form_.showTabStops(); // the focused option is its group's tab stop
        }
        return false;
      default:
        return false;
    }
  }

 private:
  QtForm& form_;
};

QtForm::QtForm(const FormLayout& layout)
    : layout_(layout), window_(std::make_unique<QWidget>()), model_(layout, *this, QtRuntime::get()),
      input_(std::make_unique<FormInput>(*this)) {
  registerEmbeddedFonts(layout.fonts); // before the first widget takes a font
  installToolkitTranslations(layout.language);
  window_->setObjectName(toQString(layout.name));
  window_->setWindowTitle(toQString(layout.caption));
  if (layout.font) {
    // The program's other texts (message boxes, the line edits' menus) are in the window's default
    // font too, as on the system the layout comes from. A line edit also lays its text out once in
    // the application's font before it takes its own, which thus loads no font engine of its own.
    QApplication::setFont(toQFont(*layout.font));
    window_->setFont(toQFont(*layout.font));
  }
  if (layout.back != kDefaultColour) {
    setColour(*window_, QPalette::Window, layout.back);
    window_->setAutoFillBackground(true);
  }
  window_->resize(toPixels(layout.clientWidth), toPixels(layout.clientHeight));
  if (!layout.icon.empty()) window_->setWindowIcon(embeddedIcon(layout.icon));
  installAccessibility();
  window_->installEventFilter(input_.get());
  model_.build();

  // Raised from the back to the front.
  for (const Stacked& entry : stackingOrder(layout_)) static_cast<QWidget*>(object(entry.name))->raise();

  // A layout that lacks a control (tests take controls away) keeps the names of the others.
  for (const AccessibleRow& row : layout_.accessible) {
    auto* widget = qobject_cast<QWidget*>(object(row.control));
    if (!widget) continue;
    if (!row.name.empty()) widget->setAccessibleName(toQString(row.name));
    if (!row.description.empty()) widget->setAccessibleDescription(toQString(row.description));
    if (row.role != AccessibleRole::Own) setAccessibleRole(widget, row.role);
  }
  for (const AccessibleTable& table : layout_.tables) {
    auto* first = qobject_cast<LabelWidget*>(object(table.firstColumn));
    auto* second = qobject_cast<LabelWidget*>(object(table.secondColumn));
    if (!first || !second) continue;
    QStringList rows;
    for (const std::string& row : spokenRows(first->caption().toStdString(), second->caption().toStdString(), table.row))
      rows << toQString(row);
    setAccessibleRows(first, second, rows);
  }

  chainTabOrder();
  showTabStops();
  QtRuntime::get().attach(this);
}

QtForm::~QtForm() {
  QtRuntime::get().detach(this);
  // The widgets go before the model's controls, and none of their last events reaches the rules.
  controls_.clear();
  input_.reset();
  window_.reset();
}

QWidget* QtForm::containerOf(const ControlState& control) const {
  return control.container.empty() ? window_.get() : static_cast<QWidget*>(this->control(control.container)->object);
}

QObject* QtForm::object(std::string_view name) const {
  const QtControl* found = control(name);
  return found ? found->object : nullptr;
}

QtControl* QtForm::controlOf(const QObject* object) const {
  const auto found = controls_.find(object);
  return found == controls_.end() ? nullptr : found->second;
}

std::unique_ptr<ControlState> QtForm::makeControl(ControlKind) { return std::make_unique<QtControl>(); }

void QtForm::create(ControlState& state) {
  auto& control = static_cast<QtControl&>(state);
  if (control.row) {
    createWidget(control);
  } else if (control.shape) {
    control.object = new ShapeWidget(*control.shape, window_.get());
  } else if (control.line) {
    control.object = new LineWidget(*control.line, containerOf(control));
  } else {
    control.object = new FormTimer(window_.get());
  }
  control.object->setObjectName(toQString(control.name));
  controls_[control.object] = &control;
  wire(control);
}

void QtForm::createWidget(QtControl& control) {
  const ControlRow& row = *control.row;
  QWidget* parent = containerOf(control);
  // The core's font rule; none set anywhere: the toolkit's own, which every widget inherits.
  const FontSpec* fontSpec = fontOf(layout_, row);
  const QFont font = fontSpec ? toQFont(*fontSpec) : parent->font();
  const QString caption = toQString(row.caption);
  QWidget* widget = nullptr;
  switch (row.kind) {
    case ControlKind::Frame:
      widget = new FrameWidget(row, font, parent);
      break;
    case ControlKind::Label:
      widget = new LabelWidget(row, font, parent);
      break;
    case ControlKind::TextBox: {
      auto* edit = new TextBoxWidget(caption, parent);
      if (auto* style = styleOverApplication<TextBoxStyle>()) edit->setStyle(style);
      edit->setMaxLength(kTextBoxMaxLength);
      edit->setAlignment((row.settings & kCentred) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      setColour(*edit, QPalette::Base, row.back);
      setColour(*edit, QPalette::Text, row.fore);
      widget = edit;
      break;
    }
    case ControlKind::CommandButton: {
      auto* button = new CommandButtonWidget(caption, (row.settings & kGraphical) != 0, parent);
      if (row.settings & kGraphical) setColour(*button, QPalette::Button, row.back);
      setColour(*button, QPalette::ButtonText, row.fore);
      widget = button;
      break;
    }
    case ControlKind::OptionButton: {
      auto* option = new OptionButtonWidget(caption, parent);
      setColour(*option, QPalette::Window, row.back);
      setColour(*option, QPalette::WindowText, row.fore);
      option->setBackgroundRole(QPalette::Window);
      option->setAutoFillBackground(row.back != kDefaultColour);
      option->setChecked(control.selected);
      widget = option;
      break;
    }
    case ControlKind::VScrollBar:
      widget = new ScrollBarWidget(row.range, parent);
      widget->setFocusPolicy(Qt::StrongFocus); // a scroll bar of a form is a tab stop
      break;
    case ControlKind::Shape:
    case ControlKind::Line:
    case ControlKind::Timer:
      break;
  }
  if (row.kind != ControlKind::Frame) widget->setFont(font);
  widget->setGeometry(toPixelRect(row.left, row.top, row.width, row.height));
  if (!control.visible) widget->setVisible(false);
  widget->installEventFilter(input_.get());
  control.object = widget;
}

// The widgets' pointer input, handed to the rules.
void QtForm::wire(QtControl& control) {
  QObject* object = control.object;
  switch (control.kind) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton: {
      // A press that no pointer made is an assistive tool's (the toolkit's accessible press action):
      // it is the rules' press at once, the focus moved to it; the toolkit's click that follows it
      // once its press is shown is not another. A pointer's press let go over it is its click.
      auto* button = static_cast<QAbstractButton*>(object);
      QObject::connect(button, &QAbstractButton::pressed, button, [this, &control] {
        if (std::exchange(control.pointerPressing, false)) return;
        control.pressedForTool = true;
        model_.press(control);
      });
      QObject::connect(button, &QAbstractButton::clicked, button, [this, &control] {
        if (!std::exchange(control.pressedForTool, false)) model_.clicked(control);
      });
      if (control.kind != ControlKind::OptionButton) break;
      // An option toggled from elsewhere (an assistive tool) is pressed as a tool presses it; it is
      // not cleared so.
      QObject::connect(static_cast<OptionButtonWidget*>(object), &OptionButtonWidget::selectionAsked, object,
                       [this, &control](bool selected) {
                         showSelected(control);
                         if (selected) model_.press(control);
                       });
      break;
    }
    case ControlKind::Label:
    case ControlKind::Frame: {
      auto* clickable = static_cast<ClickableWidget*>(object);
      QObject::connect(clickable, &ClickableWidget::pressed, clickable, [this, &control](double ms, QPoint at) {
        const QStyleHints& hints = *QGuiApplication::styleHints(); // the desktop's setting
        const int reach = hints.mouseDoubleClickDistance();
        model_.pointerPressed(control, ms, at.x(), at.y(), {static_cast<double>(hints.mouseDoubleClickInterval()), reach, reach});
      });
      QObject::connect(clickable, &ClickableWidget::released, clickable,
                       [this, &control](bool inside) { model_.pointerReleased(control, inside); });
      break;
    }
    case ControlKind::VScrollBar: {
      auto* bar = static_cast<ScrollBarWidget*>(object);
      QObject::connect(bar, &ScrollBarWidget::halfPressed, bar, [this, &control](bool upper) { model_.barPressed(control, upper); });
      QObject::connect(bar, &ScrollBarWidget::pointerMoved, bar,
                       [this, &control](int half) { model_.barPointer(control, half); });
      QObject::connect(bar, &ScrollBarWidget::released, bar, [this, &control] { model_.barReleased(control); });
      QObject::connect(bar, &ScrollBarWidget::wheeled, bar, [this, &control](int delta) { model_.wheel(control, delta); });
      // A value from elsewhere (its menu, an assistive tool) goes by the rules too.
      QObject::connect(bar, &ScrollBarWidget::valueAsked, bar, [this, &control](int value) {
        model_.scrollTo(control, value);
        showValue(control); // what the rules did not take goes back
      });
      control.repeat = new QTimer(bar);
      control.repeat->setTimerType(Qt::PreciseTimer);
      QObject::connect(control.repeat, &QTimer::timeout, bar, [this, &control] {
        control.repeat->setInterval(control.repeatMs);
        model_.barRepeatDue(control);
      });
      break;
    }
    case ControlKind::Timer:
      QObject::connect(static_cast<FormTimer*>(object), &QTimer::timeout, object, [this, &control] {
        static_cast<FormTimer*>(control.object)->keepPace(control.timer->intervalMs);
        if (!QtRuntime::get().ticksHeld) model_.timerDue(control); // a test's held ticks: it ticks them itself
      });
      break;
    default:
      break;
  }
}

// The toolkit's chain stays for what it does of its own (the focus of a control that is hidden
// goes on along it); Tab and Shift+Tab go round the core's.
void QtForm::chainTabOrder() {
  for (const auto& control : model_.all())
    if (control->row && !takesFocus(control->kind))
      static_cast<QWidget*>(static_cast<QtControl&>(*control).object)->setFocusPolicy(Qt::NoFocus);
  const std::vector<const ControlRow*>& chain = model_.chain();
  for (std::size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(static_cast<QWidget*>(object(chain[i - 1]->name)), static_cast<QWidget*>(object(chain[i]->name)));
  if (!chain.empty()) firstFocus_ = static_cast<QWidget*>(object(chain.front()->name));
}

void QtForm::show() {
  window_->showMaximized();
  if (firstFocus_) firstFocus_->setFocus(Qt::OtherFocusReason);
  prepareFirstPaint();
}

// The window manager frames and maps the window now, and the first paint waits for that. Meanwhile
// the captions are broken into lines and drawn once into a scratch picture: that loads the font
// engines and rasterizes the glyphs into their caches, where the first paint finds them.
void QtForm::prepareFirstPaint() const {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  auto draw = [&painter](const QWidget& widget, const QString& text) {
    painter.setFont(widget.font());
    painter.drawText(0, 0, text);
  };
  for (const auto& control : model_.all()) {
    const QObject* object = static_cast<const QtControl&>(*control).object;
    switch (control->kind) {
      case ControlKind::Label: {
        const auto& label = *static_cast<const LabelWidget*>(object);
        for (const QString& line : label.lines()) draw(label, line);
        break;
      }
      case ControlKind::Frame: {
        const auto& frame = *static_cast<const FrameWidget*>(object);
        draw(frame, frame.caption());
        break;
      }
      case ControlKind::CommandButton:
      case ControlKind::OptionButton: {
        const auto& button = *static_cast<const QAbstractButton*>(object);
        draw(button, button.text());
        break;
      }
      default:
        break;
    }
  }
}

// ---- What the rules change, shown -----------------------------------------------------------------

void QtForm::showCaption(ControlState& label) {
  static_cast<LabelWidget*>(static_cast<QtControl&>(label).object)->setCaption(toQString(label.caption));
}

void QtForm::showSelected(ControlState& option) {
  static_cast<OptionButtonWidget*>(static_cast<QtControl&>(option).object)->showSelected(option.selected);
}

void QtForm::showVisible(ControlState& control) {
  static_cast<QWidget*>(static_cast<QtControl&>(control).object)->setVisible(control.visible);
}

void QtForm::showTop(ControlState& shape, float) {
  static_cast<ShapeWidget*>(static_cast<QtControl&>(shape).object)->setTop(shape.top);
}

void QtForm::showValue(ControlState& bar) {
  static_cast<ScrollBarWidget*>(static_cast<QtControl&>(bar).object)->showValue(bar.value);
}

void QtForm::showHeld(ControlState& state) {
  auto& control = static_cast<QtControl&>(state);
  if (control.kind == ControlKind::VScrollBar) {
    if (control.barHalf == 0) control.repeat->stop();
    static_cast<ScrollBarWidget*>(control.object)->showHeld(control.barAway ? 0 : control.barHalf, control.barHalf);
    return;
  }
  static_cast<QAbstractButton*>(control.object)->setDown(control.keyHeld);
}

void QtForm::showTextSelection(ControlState& box, int anchor, int caret) {
  auto* edit = static_cast<QLineEdit*>(static_cast<QtControl&>(box).object);
  const int length = static_cast<int>(edit->text().size());
  const auto at = [length](int place) { return place == kTextEnd ? length : std::clamp(place, 0, length); };
  edit->setSelection(at(anchor), at(caret) - at(anchor)); // the cursor where the selection ends
}

// The option that is its group's tab stop takes the focus by Tab too, the others only by a click
// (hidden ones as well).
void QtForm::showTabStops() {
  const std::string focused = focusedName();
  for (const auto& control : model_.all())
    if (control->kind == ControlKind::OptionButton)
      static_cast<QWidget*>(static_cast<QtControl&>(*control).object)
          ->setFocusPolicy(model_.isTabStop(*control, focused) ? Qt::StrongFocus : Qt::ClickFocus);
}

void QtForm::announce(const std::string& text) { forms::announce(window_.get(), toQString(text)); }

// The text box's text is the line edit's: the student may have typed into it.
std::string QtForm::textOf(const ControlState& control) const {
  if (control.kind != ControlKind::TextBox) return control.caption;
  return static_cast<const QLineEdit*>(static_cast<const QtControl&>(control).object)->text().toStdString();
}

std::string QtForm::focusedName() const {
  const QtControl* focused = controlOf(window_->focusWidget());
  return focused ? std::string(focused->name) : std::string();
}

// A widget that takes no focus (a test's picture of a held arrow) is left without it. A text box's
// selection is the rules' (showTextSelection): it gets the focus for no reason on which the toolkit
// would select its text itself.
void QtForm::focus(ControlState& control) {
  auto* widget = static_cast<QWidget*>(static_cast<QtControl&>(control).object);
  if (widget->focusPolicy() == Qt::NoFocus) return;
  widget->setFocus(control.kind == ControlKind::TextBox ? Qt::OtherFocusReason : focusReason_);
}

double QtForm::now() const {
  const QtRuntime& runtime = QtRuntime::get();
  if (runtime.ticksHeld) return static_cast<double>(runtime.heldClock); // a test's own clock
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void QtForm::armTimer(ControlState& timer, double firstMs) {
  static_cast<FormTimer*>(static_cast<QtControl&>(timer).object)->arm(firstMs);
}

void QtForm::cancelTimer(ControlState& timer) { static_cast<FormTimer*>(static_cast<QtControl&>(timer).object)->stop(); }

void QtForm::repeatBar(ControlState& state, double firstMs, double thenMs) {
  auto& bar = static_cast<QtControl&>(state);
  bar.repeatMs = static_cast<int>(thenMs);
  bar.repeat->start(static_cast<int>(firstMs));
}

// ---- The widgets' input ----------------------------------------------------------------------------

bool QtForm::keyPressed(QtControl* target, const QKeyEvent& event) {
  const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const bool backtab = event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier));
  if (plain && (backtab || event.key() == Qt::Key_Tab)) {
    focusReason_ = backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    model_.tab(backtab);
    focusReason_ = Qt::OtherFocusReason;
    return true;
  }
  if (!target) return false;
  const Key key = coreKey(event);
  // The arrows move the focus within an option group as Tab and Shift+Tab would.
  focusReason_ = key == Key::Left || key == Key::Up ? Qt::BacktabFocusReason : Qt::TabFocusReason;
  const bool taken = model_.key(*target, key, event.isAutoRepeat());
  focusReason_ = Qt::OtherFocusReason;
  return taken;
}

bool QtForm::keyReleased(QtControl& target, const QKeyEvent& event) {
  if (event.isAutoRepeat()) return coreKey(event) == Key::Space && target.keyHeld;
  return model_.keyReleased(target, coreKey(event));
}

void QtForm::focusLeft(QtControl& control) {
  if (control.keyHeld) model_.releaseKey();
}

} // namespace forms
