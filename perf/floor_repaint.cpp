// The floor of a falling ball: an empty maximized window that repaints a ball-sized square at
// 100 Hz and a display-sized box at 10 Hz, where the bench has its ball and its stopwatch display,
// with the same precise timers.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <tuple>

namespace {

constexpr QRect kBall(374, 102, 13, 13);   // pixels: the ball with its outline
constexpr QRect kDisplay(72, 344, 89, 37); // pixels: the stopwatch display

class RepaintingWindow : public QWidget {
 public:
  RepaintingWindow() {
    setWindowTitle(QStringLiteral("floor"));
    for (auto [timer, interval, area] : {std::tuple{&ball_, 10, kBall}, std::tuple{&display_, 100, kDisplay}}) {
      timer->setTimerType(Qt::PreciseTimer);
      connect(timer, &QTimer::timeout, this, [this, area = area] { update(area); });
      timer->start(interval);
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QColor colour = (++frames_ % 2) ? Qt::darkGray : Qt::lightGray;
    for (const QRect& damaged : event->region()) painter.fillRect(damaged, colour);
  }

 private:
  QTimer ball_;
  QTimer display_;
  int frames_ = 0;
};

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  RepaintingWindow window;
  window.showMaximized();
  return QApplication::exec();
}
