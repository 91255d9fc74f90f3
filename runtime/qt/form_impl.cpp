#include "form_impl.h"

#include "accessibility.h"
#include "command_button_widget.h"
#include "embedded_fonts.h"
#include "form_timer.h"
#include "frame_widget.h"
#include "geometry.h"
#include "icon_sizes.h"
#include "label_widget.h"
#include "line_widget.h"
#include "option_button_widget.h"
#include "scroll_bar_widget.h"
#include "shape_widget.h"
#include "style_over_application.h"
#include "text_box_style.h"
#include "toolkit_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace forms {
namespace {

const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return "надпись";
    case ControlKind::Frame: return "рамка";
    case ControlKind::TextBox: return "текстовое поле";
    case ControlKind::CommandButton: return "кнопка";
    case ControlKind::OptionButton: return "переключатель";
    case ControlKind::VScrollBar: return "вертикальная полоса прокрутки";
    case ControlKind::Shape: return "фигура";
    case ControlKind::Line: return "линия";
    case ControlKind::Timer: return "таймер";
  }
  return "элемент";
}

bool takesFocus(ControlKind kind) {
  return kind == ControlKind::TextBox || kind == ControlKind::CommandButton || kind == ControlKind::OptionButton ||
         kind == ControlKind::VScrollBar;
}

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

struct Stacked {
  QWidget* widget;
  int nr;
  bool graphical; // labels, shapes and lines lie beneath the other controls of their container
};

} // namespace

FormImpl::FormImpl(const FormLayout& layout) : layout_(layout) {
  registerEmbeddedFonts(layout.fonts); // before the first widget takes a font
  installToolkitTranslations(layout.language);
  window_ = std::make_unique<QWidget>();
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
  build();
  Runtime::get().attach(this);
}

FormImpl::~FormImpl() { Runtime::get().detach(this); }

QWidget* FormImpl::containerOf(std::string_view name) const {
  if (name.empty()) return window_.get();
  const auto found = controls_.find(name);
  if (found == controls_.end() || found->second.kind != ControlKind::Frame)
    throw std::invalid_argument("layout: container " + std::string(name) + " is not a frame before it");
  return static_cast<QWidget*>(found->second.object);
}

void FormImpl::build() {
  std::vector<Stacked> stacked;
  auto add = [&](std::string_view name, ControlKind kind, QObject* object, int nr) {
    object->setObjectName(toQString(name));
    controls_.emplace(name, Control{kind, object});
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      const bool graphical = kind == ControlKind::Label || kind == ControlKind::Shape || kind == ControlKind::Line;
      stacked.push_back({widget, nr, graphical});
    }
  };

  // Frames first, each after the frame that holds it, so that every control finds its container.
  std::vector<const ControlRow*> frames;
  for (const ControlRow& row : layout_.controls)
    if (row.kind == ControlKind::Frame) frames.push_back(&row);
  while (!frames.empty()) {
    const auto ready = std::find_if(frames.begin(), frames.end(), [&](const ControlRow* row) {
      return row->container.empty() || controls_.count(row->container) != 0;
    });
    if (ready == frames.end()) throw std::invalid_argument("layout: frames hold each other in a circle");
    const ControlRow& row = **ready;
    QWidget* parent = containerOf(row.container);
    auto* frame = new FrameWidget(row, row.font ? toQFont(*row.font) : parent->font(), parent);
    frame->setGeometry(toPixelRect(row.left, row.top, row.width, row.height));
    add(row.name, row.kind, frame, row.nr);
    frames.erase(ready);
  }

  for (const ControlRow& row : layout_.controls) {
    if (row.kind == ControlKind::Frame) continue;
    QWidget* parent = containerOf(row.container);
    const QFont font = row.font ? toQFont(*row.font) : parent->font();
    const QString caption = toQString(row.caption);
    QWidget* widget = nullptr;
    switch (row.kind) {
      case ControlKind::Label:
        widget = new LabelWidget(row, font, parent);
        break;
      case ControlKind::TextBox: {
        auto* edit = new QLineEdit(caption, parent);
        if (auto* style = styleOverApplication<TextBoxStyle>()) edit->setStyle(style);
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
        option->setChecked((row.settings & kSelected) != 0);
        widget = option;
        break;
      }
      case ControlKind::VScrollBar:
        widget = new ScrollBarWidget(row.range, parent);
        widget->setFocusPolicy(Qt::StrongFocus); // a scroll bar of a form is a tab stop
        break;
      case ControlKind::Frame:
      case ControlKind::Shape:
      case ControlKind::Line:
      case ControlKind::Timer:
        throw std::invalid_argument("layout: " + std::string(row.name) + " belongs in another table");
    }
    widget->setFont(font);
    widget->setGeometry(toPixelRect(row.left, row.top, row.width, row.height));
    if (row.settings & kHidden) widget->setVisible(false);
    add(row.name, row.kind, widget, row.nr);
  }

  for (const ShapeRow& row : layout_.shapes) add(row.name, ControlKind::Shape, new ShapeWidget(row, window_.get()), row.nr);
  for (const LineRow& row : layout_.lines)
    add(row.name, ControlKind::Line, new LineWidget(row, containerOf(row.container)), row.nr);
  for (const TimerRow& row : layout_.timers) {
    add(row.name, ControlKind::Timer, new FormTimer(row.intervalMs, window_.get()), row.nr);
  }

  // Lower Nr in front: raise from the back (graphical, highest Nr) to the front.
  std::sort(stacked.begin(), stacked.end(), [](const Stacked& a, const Stacked& b) {
    return a.graphical != b.graphical ? a.graphical : a.nr > b.nr;
  });
  for (const Stacked& entry : stacked) entry.widget->raise();

  // A layout that lacks a control (tests take controls away) keeps the names of the others.
  for (const AccessibleRow& row : layout_.accessible) {
    auto* widget = qobject_cast<QWidget*>(object(row.control));
    if (!widget) continue;
    if (!row.name.empty()) widget->setAccessibleName(toQString(row.name));
    if (!row.description.empty()) widget->setAccessibleDescription(toQString(row.description));
  }

  chainTabOrder();
}

void FormImpl::chainTabOrder() {
  std::vector<std::pair<int, QWidget*>> chain;
  for (const ControlRow& row : layout_.controls) {
    auto* widget = static_cast<QWidget*>(controls_.at(row.name).object);
    if (!takesFocus(row.kind)) {
      widget->setFocusPolicy(Qt::NoFocus);
    } else if (!(row.settings & kHidden)) {
      chain.emplace_back(row.tabIndex, widget);
    }
  }
  std::sort(chain.begin(), chain.end());
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
  if (!chain.empty()) firstFocus_ = chain.front().second;
}

void FormImpl::on(std::string_view control, Event event, std::function<void()> handler) {
  if (event == Event::Load) {
    load_ = std::move(handler);
    return;
  }
  const auto found = controls_.find(control);
  if (found == controls_.end()) throw std::invalid_argument("event of unknown control " + std::string(control));
  QObject* object = found->second.object;
  auto deliver = [handler = std::move(handler)] { Runtime::get().deliver(handler); };
  const ControlKind kind = found->second.kind;

  if (event == Event::Click && kind == ControlKind::CommandButton) {
    QObject::connect(static_cast<QPushButton*>(object), &QPushButton::clicked, object, deliver);
  } else if (event == Event::Click && kind == ControlKind::OptionButton) {
    QObject::connect(static_cast<QRadioButton*>(object), &QRadioButton::clicked, object, deliver);
  } else if ((kind == ControlKind::Label || kind == ControlKind::Frame) &&
             (event == Event::Click || event == Event::DoubleClick)) {
    auto* clickable = static_cast<ClickableWidget*>(object);
    QObject::connect(clickable, event == Event::Click ? &ClickableWidget::clicked : &ClickableWidget::doubleClicked,
                     clickable, deliver);
  } else if (event == Event::Change && kind == ControlKind::VScrollBar) {
    QObject::connect(static_cast<ScrollBarWidget*>(object), &ScrollBarWidget::changed, object, deliver);
  } else if (event == Event::Tick && kind == ControlKind::Timer) {
    QObject::connect(static_cast<QTimer*>(object), &QTimer::timeout, object, [deliver] {
      if (!Runtime::get().ticksHeld) deliver();
    });
    ticks_[found->first] = deliver;
  } else {
    throw std::invalid_argument("control " + std::string(control) + " has no such event");
  }
}

void FormImpl::load() {
  if (load_) Runtime::get().deliver(load_);
}

void FormImpl::show() {
  window_->showMaximized();
  if (firstFocus_) firstFocus_->setFocus(Qt::OtherFocusReason);
  prepareFirstPaint();
}

// The window manager frames and maps the window now, and the first paint waits for that. Meanwhile
// the captions are broken into lines and drawn once into a scratch picture: that loads the font
// engines and rasterizes the glyphs into their caches, where the first paint finds them.
void FormImpl::prepareFirstPaint() const {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  auto draw = [&painter](const QWidget& widget, const QString& text) {
    painter.setFont(widget.font());
    painter.drawText(0, 0, text);
  };
  for (const auto& [name, control] : controls_) {
    switch (control.kind) {
      case ControlKind::Label: {
        const auto& label = *static_cast<const LabelWidget*>(control.object);
        for (const QString& line : label.lines()) draw(label, line);
        break;
      }
      case ControlKind::Frame: {
        const auto& frame = *static_cast<const FrameWidget*>(control.object);
        draw(frame, frame.caption());
        break;
      }
      case ControlKind::CommandButton:
      case ControlKind::OptionButton: {
        const auto& button = *static_cast<const QAbstractButton*>(control.object);
        draw(button, button.text());
        break;
      }
      default:
        break;
    }
  }
}

bool FormImpl::fireTick(std::string_view timer) {
  const auto found = controls_.find(timer);
  if (found == controls_.end() || found->second.kind != ControlKind::Timer) return false;
  if (!static_cast<QTimer*>(found->second.object)->isActive() || Runtime::get().exitStatus()) return false;
  const auto handler = ticks_.find(timer);
  if (handler != ticks_.end()) handler->second();
  return true;
}

void FormImpl::stopTimers() {
  for (auto& [name, control] : controls_)
    if (control.kind == ControlKind::Timer) static_cast<QTimer*>(control.object)->stop();
}

QObject* FormImpl::object(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second.object;
}

QObject* FormImpl::fetch(std::string_view name, ControlKind kind, const char* property) const {
  const bool injected = Runtime::get().nextStepFails();
  const auto found = controls_.find(name);
  std::string reason;
  if (injected) {
    reason = "свойство недоступно";
  } else if (found == controls_.end()) {
    reason = "элемент не найден";
  } else if (found->second.kind != kind) {
    reason = std::string("элемент другого вида (") + kindName(found->second.kind) + ")";
  } else {
    return found->second.object;
  }
  throw RuntimeError("Ошибка выполнения в окне «" + std::string(layout_.name) + "»: элемент «" + std::string(name) +
                     "» (" + kindName(kind) + "), свойство " + property + ": " + reason + ".");
}

} // namespace forms
