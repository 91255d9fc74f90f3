// The floor of start-up and memory: what any Qt Widgets program costs to show one empty window,
// maximized, as the bench shows its own.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  window.showMaximized();
  return QApplication::exec();
}
