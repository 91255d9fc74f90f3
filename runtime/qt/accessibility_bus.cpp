#include "accessibility_bus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>

#include <algorithm>

namespace forms {
namespace {

// Where the bridge serves every accessible object: the connection it names "a11y" and the tree of
// paths under /org/a11y/atspi/accessible, one object per path ending in the object's id.
const QString kConnection = QStringLiteral("a11y");
const QString kTree = QStringLiteral("/org/a11y/atspi/accessible");
const QString kText = QStringLiteral("org.a11y.atspi.Text");

QAccessibleInterface* objectAt(const QString& path) {
  bool number = false;
  const QAccessible::Id id = path.section(QLatin1Char('/'), -1).toUInt(&number);
  QAccessibleInterface* object = number ? QAccessible::accessibleInterface(id) : nullptr;
  return object && object->isValid() ? object : nullptr;
}

// The window that holds an object, as the bridge finds it: the nearest window or dialog above it,
// or the object just below the application.
QAccessibleInterface* windowOf(QAccessibleInterface* object) {
  QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
  while (object && object->role() != QAccessible::Window && object->role() != QAccessible::Dialog &&
         object->parent() != application)
    object = object->parent();
  return object;
}

class TextQuestionFilter final : public QDBusVirtualObject {
 public:
  explicit TextQuestionFilter(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

  QString introspect(const QString& path) const override { return bridge_->introspect(path); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == kText) {
      if (message.member() == QLatin1String("GetCharacterAtOffset")) return answerCharacter(message, connection);
      if (message.member() == QLatin1String("GetRangeExtents")) return answerRangeExtents(message, connection);
    }
    return bridge_->handleMessage(message, connection);
  }

 private:
  // The rectangle around the characters from the range's start up to its end, in the coordinates
  // asked for: of the screen (0), of the window (1) or of the object's parent (2).
  static bool answerRangeExtents(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> arguments = message.arguments();
    QAccessibleInterface* object = objectAt(message.path());
    QAccessibleTextInterface* text = object ? object->textInterface() : nullptr;
    const uint coordinates = arguments.size() == 3 ? arguments.at(2).toUInt() : 3;
    if (!text || coordinates > 2) return false;
    const int count = text->characterCount();
    const int start = std::clamp(arguments.at(0).toInt(), 0, count);
    const int end = arguments.at(1).toInt() == -1 ? count : std::clamp(arguments.at(1).toInt(), 0, count);
    // Line by line, from its first character in the range to its last: a text box may hold a pasted
    // megabyte, whose characters one by one would take a screen reader's question for ever.
    QRect range;
    for (int from = start; from < end;) {
      int lineStart = 0, lineEnd = 0;
      text->textAtOffset(from, QAccessible::LineBoundary, &lineStart, &lineEnd);
      const int to = lineEnd > from ? std::min(lineEnd, end) : end;
      range |= text->characterRect(from) | text->characterRect(to - 1);
      from = to;
    }
    if (range.isEmpty()) range = QRect(-1, -1, 0, 0);
    else if (QAccessibleInterface* origin = coordinates == 1 ? windowOf(object) : coordinates == 2 ? object->parent() : nullptr)
      range.translate(-origin->rect().topLeft());
    return connection.send(message.createReply({range.x(), range.y(), range.width(), range.height()}));
  }

  // The character as its Unicode code point, 0 where the offset holds none.
  static bool answerCharacter(const QDBusMessage& message, const QDBusConnection& connection) {
    QAccessibleInterface* object = objectAt(message.path());
    QAccessibleTextInterface* text = object ? object->textInterface() : nullptr;
    if (!text || message.arguments().size() != 1) return false;
    int start = 0, end = 0;
    const QString character = text->textAtOffset(message.arguments().at(0).toInt(), QAccessible::CharBoundary,
                                                 &start, &end);
    const int codePoint = character.isEmpty() ? 0 : static_cast<int>(character.toUcs4().value(0));
    return connection.send(message.createReply(codePoint));
  }

  QDBusVirtualObject* bridge_;
};

void putFilterBeforeBridge() {
  QDBusConnection connection(kConnection);
  if (!connection.isConnected()) return;
  QObject* served = connection.objectRegisteredAt(kTree);
  auto* bridge = qobject_cast<QDBusVirtualObject*>(served);
  if (!bridge || dynamic_cast<TextQuestionFilter*>(bridge)) return;
  connection.unregisterObject(kTree);
  auto* filter = new TextQuestionFilter(bridge);
  if (!connection.registerVirtualObject(kTree, filter, QDBusConnection::SubPath)) {
    delete filter;
    connection.registerVirtualObject(kTree, bridge, QDBusConnection::SubPath);
  }
}

// The bridge registers its objects right after it reports accessibility on; the filter follows it
// in the next turn of the event loop.
class BridgeWatcher final : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QTimer::singleShot(0, &putFilterBeforeBridge);
  }
};

} // namespace

void guardAccessibilityBus() {
  static BridgeWatcher watcher;
  static const bool installed = [] {
    QAccessible::installActivationObserver(&watcher);
    if (QAccessible::isActive()) watcher.accessibilityActiveChanged(true);
    return true;
  }();
  (void)installed;
}

} // namespace forms
