#include "runtime/qt/measurement.h"

#include "runtime/qt/qt_form.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace forms {
namespace {

// The rectangles of a QRegion never overlap, so shared pixels count once: two 10x10 squares
// overlapping by 5x10 give 150, not 200.
long long areaOf(const QRegion& region) {
  long long area = 0;
  for (const QRect& rect : region) area += static_cast<long long>(rect.width()) * rect.height();
  return area;
}

} // namespace

std::unique_ptr<Measurement> Measurement::fromEnvironment(QtForm& form) {
  const QString path = qEnvironmentVariable("FORMS_MEASURE");
  if (path.isEmpty()) return nullptr;
  return std::unique_ptr<Measurement>(new Measurement(form, path));
}

Measurement::Measurement(QtForm& form, QString path) : path_(std::move(path)), window_(form.window()) {
  clock_.start();
  for (const TimerRow& row : form.layout().timers) {
    auto* timer = qobject_cast<QTimer*>(form.object(row.name));
    if (!timer) continue;
    auto& ticks = *ticks_.emplace_back(std::make_unique<Ticks>());
    ticks.timer = timer->objectName();
    connect(timer, &QTimer::timeout, this, [this, &ticks] { tick(ticks); });
  }
  QCoreApplication::instance()->installEventFilter(this);
}

void Measurement::tick(Ticks& ticks) {
  const double now = clock_.nsecsElapsed() / 1e6;
  if (ticks.count++ == 0) ticks.firstMs = now;
  ticks.lastMs = now;
  counting_ = true;
}

bool Measurement::eventFilter(QObject* watched, QEvent* event) {
  if (!counting_) return false;
  // The filter runs before the window handles the request, so frame_ still holds what was painted
  // since the previous one.
  if (event->type() == QEvent::UpdateRequest && watched == window_) {
    endFrame();
  } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == window_) {
      const QRegion& region = static_cast<QPaintEvent*>(event)->region();
      // Widgets that share an object name, or have none, are added up under one key.
      Painted& painted = painted_[widget->objectName()];
      ++painted.events;
      painted.area += areaOf(region);
      // In window coordinates, overlapping repaints of different widgets merge, so a frame's area
      // can be smaller than the sum of the widgets' areas.
      frame_ += region.translated(widget->mapTo(window_, QPoint(0, 0)));
    }
  }
  return false;
}

void Measurement::endFrame() {
  if (frame_.isEmpty()) return;
  const long long area = areaOf(frame_);
  ++frames_;
  frameArea_ += area;
  largestFrame_ = std::max(largestFrame_, area);
  frame_ = QRegion();
}

Measurement::~Measurement() {
  // No later UpdateRequest will close the last frame, so it is closed here.
  endFrame();
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
  QTextStream out(&file);
  for (const auto& ticks : ticks_)
    out << "timer " << ticks->timer << " ticks " << ticks->count << " first_ms " << ticks->firstMs << " last_ms "
        << ticks->lastMs << '\n';
  // The window must still exist at this point, as its size is read.
  out << "window " << window_->width() << ' ' << window_->height() << '\n';
  out << "frames " << frames_ << " area " << frameArea_ << " largest " << largestFrame_ << '\n';
  for (auto painted = painted_.cbegin(); painted != painted_.cend(); ++painted)
    out << "paint " << painted.key() << " events " << painted->events << " area " << painted->area << '\n';
}

} // namespace forms
