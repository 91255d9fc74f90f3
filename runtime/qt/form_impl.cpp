#include "form_impl.h"

#include "runtime/core/layout_order.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"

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
#include "text_box_widget.h"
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

// The default colour leaves the role unset, so the widget goes on inheriting it from its parent or
// the application.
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
  // The pixels are copied straight out of the resource, so it must be stored uncompressed and have
  // the exact length. For sizes 16, 24, 32, 48 and 64 that is 8256 pixels of 4 bytes, 33024 bytes.
  const bool drawn = pictures.isValid() && pictures.compressionAlgorithm() == QResource::NoCompression &&
                     static_cast<std::size_t>(pictures.size()) == iconBytes();
  if (!drawn)
    throw std::invalid_argument("layout: icon " + path.toStdString() + " is not embedded with forms_add_icon");
  QIcon icon;
  const uchar* pixels = pictures.data();
  // The pictures lie end to end in the order of kIconSizes: the 16-pixel one fills the first 1024
  // bytes, the 24-pixel one the next 2304. Rows of 32-bit pixels have no padding, so sizeInBytes()
  // is also the step to the next picture.
  for (const int size : kIconSizes) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied); // copied: embedded data is not aligned
    std::memcpy(picture.bits(), pixels, picture.sizeInBytes());
    pixels += picture.sizeInBytes();
    icon.addPixmap(QPixmap::fromImage(std::move(picture)));
  }
  return icon;
}

} // namespace

// The layout is held by reference and must outlive the form.
FormImpl::FormImpl(const FormLayout& layout) : layout_(layout), controls_(layout.name) {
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
  // Comes last because a constructor that throws runs no destructor: a layout fault found in
  // build() must not leave the Runtime holding a form that no longer exists.
  Runtime::get().attach(this);
}

FormImpl::~FormImpl() { Runtime::get().detach(this); }

// An empty name stands for the window itself. A frame must already be in the table when something
// is put into it, which is why build() makes the frames first.
QWidget* FormImpl::containerOf(std::string_view name) const {
  if (name.empty()) return window_.get();
  // A pointer that went into the table as a QObject* has to come out as one before it is cast to a
  // widget; going from void* to QWidget* directly would not be a valid conversion.
  auto* frame = static_cast<QObject*>(controls_.find(name, ControlKind::Frame));
  if (!frame) throw std::invalid_argument("layout: container " + std::string(name) + " is not a frame before it");
  return static_cast<QWidget*>(frame);
}

// Taking the object as a QObject* fixes the pointer type that enters the table, whichever class
// the caller passes.
void FormImpl::add(std::string_view name, ControlKind kind, QObject* object) {
  object->setObjectName(toQString(name));
  controls_.add(name, kind, object);
}

void FormImpl::build() {
  // The core's font rule; none set anywhere: the toolkit's own, which every widget inherits.
  auto fontOfRow = [this](const ControlRow& row, const QWidget& parent) {
    const FontSpec* font = fontOf(layout_, row);
    return font ? toQFont(*font) : parent.font();
  };
  // Frames first, each after the frame that holds it, so that every control finds its container.
  for (const ControlRow* frameRow : frameBuildOrder(layout_)) {
    const ControlRow& row = *frameRow;
    QWidget* parent = containerOf(row.container);
    auto* frame = new FrameWidget(row, fontOfRow(row, *parent), parent);
    frame->setGeometry(toPixelRect(row.left, row.top, row.width, row.height));
    add(row.name, row.kind, frame);
  }

  for (const ControlRow& row : layout_.controls) {
    if (row.kind == ControlKind::Frame) continue;
    QWidget* parent = containerOf(row.container);
    const QFont font = fontOfRow(row, *parent);
    const QString caption = toQString(row.caption);
    QWidget* widget = nullptr;
    switch (row.kind) {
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
    add(row.name, row.kind, widget);
  }

  for (const ShapeRow& row : layout_.shapes) add(row.name, ControlKind::Shape, new ShapeWidget(row, window_.get()));
  for (const LineRow& row : layout_.lines)
    add(row.name, ControlKind::Line, new LineWidget(row, containerOf(row.container)));
  for (const TimerRow& row : layout_.timers) {
    add(row.name, ControlKind::Timer, new FormTimer(row.intervalMs, window_.get()));
  }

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
}

// Kinds that take no focus lose their focus policy, so a click on one leaves the focus where it
// was.
void FormImpl::chainTabOrder() {
  for (const ControlRow& row : layout_.controls)
    if (!takesFocus(row.kind)) static_cast<QWidget*>(object(row.name))->setFocusPolicy(Qt::NoFocus);
  const std::vector<const ControlRow*> chain = tabChain(layout_);
  // Pairs must be set from front to back: for A, B and C the calls are (A, B), then (B, C). A
  // chain of one control or none needs no call.
  for (std::size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(static_cast<QWidget*>(object(chain[i - 1]->name)), static_cast<QWidget*>(object(chain[i]->name)));
  if (!chain.empty()) firstFocus_ = static_cast<QWidget*>(object(chain.front()->name));
}

void FormImpl::on(std::string_view control, Event event, std::function<void()> handler) {
  if (event == Event::Load) {
    load_ = std::move(handler);
    return;
  }
  const auto found = controls_.entry(control);
  if (!found) throw std::invalid_argument("event of unknown control " + std::string(control));
  auto* object = static_cast<QObject*>(found->object);
  const ControlKind kind = found->kind;
  if (!raises(kind, event)) throw std::invalid_argument("control " + std::string(control) + " has no such event");
  auto deliver = [this, handler = std::move(handler), byUser = event != Event::Tick] {
    if (!byUser) return Runtime::get().deliver(handler);
    const auto running = [this](std::string_view name) {
      auto* timer = qobject_cast<QTimer*>(this->object(name));
      return timer && timer->isActive();
    };
    announcements_.before(running);
    Runtime::get().deliver(handler);
    const auto text = [this](std::string_view name) {
      if (auto* edit = qobject_cast<QLineEdit*>(this->object(name))) return edit->text().toStdString();
      if (auto* label = qobject_cast<LabelWidget*>(this->object(name))) return label->caption().toStdString();
      return std::string();
    };
    for (const std::string& said : announcements_.after(running, text)) announce(window_.get(), toQString(said));
  };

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
    ticks_[found->name] = deliver;
  } else {
    throw std::invalid_argument("control " + std::string(control) + " has no such event");
  }
}

void FormImpl::load() {
  if (load_) Runtime::get().deliver(load_);
}

void FormImpl::show() {
  window_->showMaximized();
  // With a tab reason a line edit would select its whole text; this reason leaves the selection
  // alone.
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
  controls_.forEach([&draw](std::string_view, ControlKind kind, void* control) {
    const auto* object = static_cast<const QObject*>(control);
    switch (kind) {
      case ControlKind::Label: {
        const auto& label = *static_cast<const LabelWidget*>(object);
        // lines() also stores the broken caption in the label, so the first paint reuses it unless
        // the size, font or caption changes.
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
  });
}

// Returns false for an unknown or stopped timer and once the Runtime has an exit status. A running
// timer without a handler still returns true. The timer's held schedule is not moved on here; that
// is left to the caller.
bool FormImpl::fireTick(std::string_view timer) {
  auto* qtimer = static_cast<QTimer*>(static_cast<QObject*>(controls_.find(timer, ControlKind::Timer)));
  if (!qtimer || !qtimer->isActive() || Runtime::get().exitStatus()) return false;
  const auto handler = ticks_.find(timer);
  if (handler != ticks_.end()) handler->second();
  return true;
}

void FormImpl::stopTimers() {
  controls_.forEach([](std::string_view, ControlKind kind, void* object) {
    if (kind == ControlKind::Timer) static_cast<QTimer*>(static_cast<QObject*>(object))->stop();
  });
}

QObject* FormImpl::object(std::string_view name) const { return static_cast<QObject*>(controls_.find(name)); }

} // namespace forms
