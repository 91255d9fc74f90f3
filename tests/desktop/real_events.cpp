#include "real_events.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>

bool runUntil(const std::function<bool()>& condition, int milliseconds) {
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  look.start(5);
  if (!condition()) loop.exec();
  return condition();
}

bool xClick(QWidget* widget, QPoint at) {
  const QPoint global = widget->mapToGlobal(at.isNull() ? widget->rect().center() : at);
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(global.x()),
                                            QString::number(global.y()), "click", "1"});
  runUntil([&] { return xdotool.state() == QProcess::NotRunning; }, kPatience);
  return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}
