#include "runtime/qt/announcement.h"

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace forms {
namespace {

// A notification of a window: invisible but for the moment it appears with a text to tell.
class AnnouncementAccessible : public QAccessibleInterface {
 public:
  explicit AnnouncementAccessible(QWidget* window) : window_(window) {}

  void setText(const QString& text) { text_ = text; }
  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QString text_;
};

} // namespace

void announce(QWidget* window, const QString& text) {
  if (!window || !QAccessible::isActive()) return;
  static QHash<QWidget*, QAccessible::Id> announcements;
  auto found = announcements.find(window);
  if (found == announcements.end() || !QAccessible::accessibleInterface(*found)) {
    found = announcements.insert(window, QAccessible::registerAccessibleInterface(new AnnouncementAccessible(window)));
    QObject::connect(window, &QObject::destroyed, [window] {
      if (const QAccessible::Id id = announcements.take(window)) QAccessible::deleteAccessibleInterface(id);
    });
  }
  auto* announcement = static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(*found));
  announcement->setText(text);
  // Hidden and shown again, so that the same text a second time is told too.
  for (const QAccessible::Event event : {QAccessible::ObjectHide, QAccessible::NameChanged, QAccessible::ObjectShow}) {
    QAccessibleEvent told(announcement, event);
    QAccessible::updateAccessibility(&told);
  }
}

} // namespace forms
