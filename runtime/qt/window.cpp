// The form's window built: the top-level widget and a widget of its kind for each control, at the
// layout's pixels, in its fonts and colours, stacked in the layout's drawing order, named for a
// screen reader and chained in the core's tab order; and the window shown, its first paint prepared.

#include "runtime/qt/qt_form.h"

#include "runtime/core/layout_order.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/qt/accessibility.h"
#include "runtime/qt/command_button_widget.h"
#include "runtime/qt/embedded_fonts.h"
#include "runtime/qt/form_input.h"
#include "runtime/qt/form_timer.h"
#include "runtime/qt/frame_widget.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/icon_sizes.h"
#include "runtime/qt/label_widget.h"
#include "runtime/qt/line_widget.h"
#include "runtime/qt/option_button_widget.h"
#include "runtime/qt/scroll_bar_widget.h"
#include "runtime/qt/shape_widget.h"
#include "runtime/qt/style_over_application.h"
#include "runtime/qt/text_box_style.h"
#include "runtime/qt/text_box_widget.h"
#include "runtime/qt/toolkit_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QWidget>

#include <algorithm>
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

// The toolkit's chain stays for what it does of its own (the focus of a control that is hidden
// goes on along it); Tab and Shift+Tab go round the core's.
void QtForm::chainTabOrder() {
  for (const auto& control : model_.all())
    if (control->row && !takesFocus(control->kind))
      static_cast<QWidget*>(static_cast<QtControl&>(*control).object)->setFocusPolicy(Qt::NoFocus);
  const std::vector<const ControlRow*>& chain = model_.chain();
  for (std::size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(static_cast<QWidget*>(object(chain[i - 1]->name)), static_cast<QWidget*>(object(chain[i]->name)));
  if (const auto* first = static_cast<QtControl*>(model_.startFocus())) firstFocus_ = static_cast<QWidget*>(first->object);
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

} // namespace forms
