#include "runtime/qt/accessibility_bus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {
namespace {

// Where the bridge serves every accessible object: the connection it names "a11y" and the tree of
// paths under /org/a11y/atspi/accessible, one object per path ending in the object's id, the
// application at .../root.
const QString kConnection = QStringLiteral("a11y");
const QString kTree = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kNoObject = QStringLiteral("/org/a11y/atspi/null");
const QString kAtspi = QStringLiteral("org.a11y.atspi.");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");
const QString kApplication = QStringLiteral("org.a11y.atspi.Application");
const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kEditableText = QStringLiteral("org.a11y.atspi.EditableText");
const QString kValue = QStringLiteral("org.a11y.atspi.Value");

// Coordinates as a question gives them, and how a range may cut the characters at its edges.
constexpr uint kScreenCoordinates = 0;
constexpr uint kParentCoordinates = 2;
constexpr uint kClipMinimum = 1;
constexpr uint kClipMaximum = 2;
constexpr uint kClipBoth = 3;

// An object on the bus, (so): the connection's name and the object's path.
struct ObjectReference {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

// A stretch of text within a box, (iisv): its offsets, its text and no data of its own. The data
// is the integer 0, as the toolkits' bridges send it: the screen readers' client library reads it
// as an integer whatever the variant holds, and a string there overruns its memory.
struct TextRange {
  int start = 0;
  int end = 0;
  QString content;
  QDBusVariant data{QVariant(0)};
};

QDBusArgument& operator<<(QDBusArgument& argument, const TextRange& range) {
  argument.beginStructure();
  argument << range.start << range.end << range.content << range.data;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TextRange& range) {
  argument.beginStructure();
  argument >> range.start >> range.end >> range.content >> range.data;
  argument.endStructure();
  return argument;
}

QAccessibleInterface* objectAt(const QString& path) {
  if (path == kRoot) return QAccessible::queryAccessibleInterface(qApp);
  if (path.section(QLatin1Char('/'), 0, -2) != kTree) return nullptr;
  bool number = false;
  const QAccessible::Id id = path.section(QLatin1Char('/'), -1).toUInt(&number);
  QAccessibleInterface* object = number ? QAccessible::accessibleInterface(id) : nullptr;
  return object && object->isValid() ? object : nullptr;
}

QString pathOf(QAccessibleInterface* object) {
  if (!object || !object->isValid()) return kNoObject;
  if (object->role() == QAccessible::Application) return kRoot;
  return kTree + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object));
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

// Where the coordinates of a question start on the screen: at its top left corner, the window's
// or the object's parent's.
QPoint originOf(QAccessibleInterface* object, uint coordinates) {
  QAccessibleInterface* origin = coordinates == kScreenCoordinates ? nullptr
                                 : coordinates == kParentCoordinates ? object->parent()
                                                                     : windowOf(object);
  return origin ? origin->rect().topLeft() : QPoint();
}

// The actions that the bridge offers for an object: its own, and stepping a value up and down.
QStringList actionNames(QAccessibleInterface* object) {
  QStringList names;
  if (QAccessibleActionInterface* actions = object->actionInterface()) names = actions->actionNames();
  if (object->valueInterface()) {
    for (const QString& step : {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()})
      if (!names.contains(step)) names << step;
  }
  return names;
}

// What a question may carry, as the bridge's introspection lists it: each method's arguments,
// each property and whether it may be set.
struct InterfaceDescription {
  QHash<QString, QString> methods; // name, signature of its arguments
  QHash<QString, bool> properties; // name, writable
};

class BusQuestionFilter final : public QDBusVirtualObject {
 public:
  explicit BusQuestionFilter(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

  QString introspect(const QString& path) const override { return bridge_->introspect(path); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return bridge_->handleMessage(message, connection);
    if (message.interface() == kProperties) return answerProperty(message, connection);
    if (!message.interface().startsWith(kAtspi)) return bridge_->handleMessage(message, connection);
    const InterfaceDescription* described = describe(message.interface(), message.path());
    if (!described) return refuse(message, connection, QDBusError::UnknownInterface);
    const auto method = described->methods.constFind(message.member());
    // The bridge answers a few questions that its introspection does not list, none with arguments.
    if (method == described->methods.constEnd()) {
      if (!message.arguments().isEmpty() || message.member().startsWith(QLatin1String("Set")))
        return refuse(message, connection, QDBusError::UnknownMethod);
      return bridge_->handleMessage(message, connection);
    }
    if (message.signature() != *method) return refuse(message, connection, QDBusError::InvalidArgs);
    QAccessibleInterface* object = objectAt(message.path());
    if (!object) return refuse(message, connection, QDBusError::UnknownObject);
    const QString& member = message.member();
    if (message.interface() == kText && object->textInterface()) {
      if (member == QLatin1String("GetCharacterAtOffset")) return answerCharacter(object, message, connection);
      if (member == QLatin1String("GetRangeExtents")) return answerRangeExtents(object, message, connection);
      if (member == QLatin1String("GetBoundedRanges")) return answerBoundedRanges(object, message, connection);
    }
    if (message.interface() == kEditableText && member == QLatin1String("InsertText"))
      return answerInsertText(object, message, connection);
    if (message.interface() == kValue && member == QLatin1String("SetCurrentValue"))
      return setValue(object, message.arguments().at(0), message, connection);
    return bridge_->handleMessage(message, connection);
  }

 private:
  static bool refuse(const QDBusMessage& message, const QDBusConnection& connection, QDBusError::ErrorType error) {
    return connection.send(message.createErrorReply(error, message.interface() + QLatin1Char('.') + message.member()));
  }

  // The interface as the bridge's introspection of the object describes it; read once for all
  // objects, since the bridge describes an interface the same way on every one.
  const InterfaceDescription* describe(const QString& interface, const QString& path) {
    if (!known_.contains(interface)) learn(path);
    const auto found = known_.constFind(interface);
    return found == known_.constEnd() ? nullptr : &*found;
  }

  void learn(const QString& path) {
    QXmlStreamReader xml(QStringLiteral("<node>") + bridge_->introspect(path) + QStringLiteral("</node>"));
    InterfaceDescription* interface = nullptr;
    QString* method = nullptr;
    while (xml.readNextStartElement() || !xml.atEnd()) {
      if (!xml.isStartElement()) continue;
      const auto attributes = xml.attributes();
      if (xml.name() == QLatin1String("interface")) {
        interface = &known_[attributes.value(QLatin1String("name")).toString()];
        method = nullptr;
      } else if (interface && xml.name() == QLatin1String("method")) {
        method = &(interface->methods[attributes.value(QLatin1String("name")).toString()] = QString());
      } else if (interface && xml.name() == QLatin1String("property")) {
        interface->properties[attributes.value(QLatin1String("name")).toString()] =
            attributes.value(QLatin1String("access")).contains(QLatin1String("write"));
        method = nullptr;
      } else if (method && xml.name() == QLatin1String("arg") &&
                 attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
        *method += attributes.value(QLatin1String("type")).toString();
      }
    }
  }

  // Get, Set and GetAll of org.freedesktop.DBus.Properties: the bridge reads the interface and the
  // property's name whatever the question carries, and answers a property as the method whose name
  // is "Get" or "Set" and the property's.
  bool answerProperty(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString& member = message.member();
    const QString wanted = member == QLatin1String("Get")      ? QStringLiteral("ss")
                           : member == QLatin1String("Set")    ? QStringLiteral("ssv")
                           : member == QLatin1String("GetAll") ? QStringLiteral("s")
                                                               : QString();
    if (wanted.isEmpty()) return refuse(message, connection, QDBusError::UnknownMethod);
    if (message.signature() != wanted) return refuse(message, connection, QDBusError::InvalidArgs);
    QAccessibleInterface* object = objectAt(message.path());
    if (!object) return refuse(message, connection, QDBusError::UnknownObject);
    const QList<QVariant> arguments = message.arguments();
    const QString interface = arguments.at(0).toString();
    // (the application's interface is the root's alone)
    const bool carried = interface.startsWith(kAtspi) && (interface != kApplication || message.path() == kRoot);
    const InterfaceDescription* described = carried ? describe(interface, message.path()) : nullptr;
    if (!described) return refuse(message, connection, QDBusError::UnknownInterface);
    if (member == QLatin1String("GetAll")) {
      QVariantMap all;
      for (auto property = described->properties.constBegin(); property != described->properties.constEnd(); ++property) {
        const QVariant value = propertyValue(object, interface, property.key(), connection);
        if (value.isValid()) all.insert(property.key(), value);
      }
      return connection.send(message.createReply(QVariant::fromValue(all)));
    }
    const QString name = arguments.at(1).toString();
    const auto property = described->properties.constFind(name);
    if (property == described->properties.constEnd()) return refuse(message, connection, QDBusError::UnknownProperty);
    if (member == QLatin1String("Get")) {
      if (interface == kApplication && name == QLatin1String("Id"))
        return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(applicationId_))));
      return bridge_->handleMessage(message, connection);
    }
    if (!*property) return refuse(message, connection, QDBusError::PropertyReadOnly);
    const QVariant value = qvariant_cast<QDBusVariant>(arguments.at(2)).variant();
    if (interface == kValue && name == QLatin1String("CurrentValue")) return setValue(object, value, message, connection);
    if (interface == kApplication && name == QLatin1String("Id")) {
      bool number = false;
      const int id = value.toInt(&number);
      if (!number) return refuse(message, connection, QDBusError::InvalidArgs);
      applicationId_ = id;
      return connection.send(message.createReply());
    }
    return refuse(message, connection, QDBusError::PropertyReadOnly);
  }

  // A property's value as the bridge answers it alone; nothing for one it does not know.
  QVariant propertyValue(QAccessibleInterface* object, const QString& interface, const QString& name,
                         const QDBusConnection& connection) const {
    if (interface == kAccessible) {
      if (name == QLatin1String("Name")) return object->text(QAccessible::Name);
      if (name == QLatin1String("Description")) return object->text(QAccessible::Description);
      if (name == QLatin1String("ChildCount")) return object->childCount();
      if (name == QLatin1String("Parent"))
        return QVariant::fromValue(ObjectReference{connection.baseService(), QDBusObjectPath(pathOf(object->parent()))});
    } else if (interface == kAction && name == QLatin1String("NActions")) {
      return static_cast<int>(actionNames(object).size());
    } else if (interface == kApplication) {
      if (name == QLatin1String("ToolkitName")) return QStringLiteral("Qt");
      if (name == QLatin1String("Version")) return QString::fromLatin1(qVersion());
      if (name == QLatin1String("Id")) return applicationId_;
    } else if (interface == kText && object->textInterface()) {
      if (name == QLatin1String("CharacterCount")) return object->textInterface()->characterCount();
      if (name == QLatin1String("CaretOffset")) return object->textInterface()->cursorPosition();
    } else if (interface == kValue && object->valueInterface()) {
      QAccessibleValueInterface* value = object->valueInterface();
      if (name == QLatin1String("CurrentValue")) return value->currentValue().toDouble();
      if (name == QLatin1String("MinimumValue")) return value->minimumValue().toDouble();
      if (name == QLatin1String("MaximumValue")) return value->maximumValue().toDouble();
      if (name == QLatin1String("MinimumIncrement")) return value->minimumStepSize().toDouble();
    }
    return {};
  }

  // A value set over the bus stays within the object's range; a value that is no number changes
  // nothing. Either way the answer is a plain reply, as the toolkits' bridges give it: the screen
  // readers' client library aborts on an error in answer to setting a value.
  static bool setValue(QAccessibleInterface* object, const QVariant& asked, const QDBusMessage& message,
                       const QDBusConnection& connection) {
    QAccessibleValueInterface* value = object->valueInterface();
    if (!value) return refuse(message, connection, QDBusError::NotSupported);
    bool number = false;
    const double wanted = asked.toDouble(&number);
    if (number && !std::isnan(wanted))
      value->setCurrentValue(std::clamp(wanted, value->minimumValue().toDouble(), value->maximumValue().toDouble()));
    return connection.send(message.createReply());
  }

  // The text to insert is cut to the length asked, which counts the bytes of its UTF-8 form; a
  // character that the cut would split is left out, and a negative length takes the whole text.
  static bool answerInsertText(QAccessibleInterface* object, const QDBusMessage& message,
                               const QDBusConnection& connection) {
    QAccessibleEditableTextInterface* editable = object->editableTextInterface();
    if (!editable) return connection.send(message.createReply(false));
    const QList<QVariant> arguments = message.arguments();
    QString text = arguments.at(1).toString();
    const int length = arguments.at(2).toInt();
    if (length >= 0 && length < text.toUtf8().size()) {
      QByteArray bytes = text.toUtf8().left(length);
      while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xc0) == 0x80) bytes.chop(1);
      if (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0x80)) bytes.chop(1);
      text = QString::fromUtf8(bytes);
    }
    editable->insertText(arguments.at(0).toInt(), text);
    return connection.send(message.createReply(true));
  }

  // The rectangle around the characters from the range's start up to its end, in the coordinates
  // asked for: of the screen (0), of the window (1) or of the object's parent (2).
  static bool answerRangeExtents(QAccessibleInterface* object, const QDBusMessage& message,
                                 const QDBusConnection& connection) {
    const QList<QVariant> arguments = message.arguments();
    QAccessibleTextInterface* text = object->textInterface();
    const uint coordinates = arguments.at(2).toUInt();
    if (coordinates > kParentCoordinates) return refuse(message, connection, QDBusError::InvalidArgs);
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
    else range.translate(-originOf(object, coordinates));
    return connection.send(message.createReply({range.x(), range.y(), range.width(), range.height()}));
  }

  // The stretches of text, one per line, whose characters lie in a box given in the coordinates
  // asked for. A character that the box cuts counts unless the clip of that axis says to leave it
  // out at that edge: none (0), at the lesser coordinate (1), at the greater (2), at both (3).
  static bool answerBoundedRanges(QAccessibleInterface* object, const QDBusMessage& message,
                                  const QDBusConnection& connection) {
    const QList<QVariant> arguments = message.arguments();
    const uint coordinates = arguments.at(4).toUInt();
    const uint xClip = arguments.at(5).toUInt();
    const uint yClip = arguments.at(6).toUInt();
    if (coordinates > kParentCoordinates || xClip > kClipBoth || yClip > kClipBoth)
      return refuse(message, connection, QDBusError::InvalidArgs);
    const QPoint origin = originOf(object, coordinates);
    // In 64 bits: a box at the ends of the integer range reaches past them once on the screen.
    const qint64 left = qint64(arguments.at(0).toInt()) + origin.x();
    const qint64 top = qint64(arguments.at(1).toInt()) + origin.y();
    const qint64 right = left + std::max(arguments.at(2).toInt(), 0);
    const qint64 bottom = top + std::max(arguments.at(3).toInt(), 0);
    // Whether a character's span on one axis lies in the box's span as the clip wants.
    const auto inside = [](qint64 from, qint64 to, qint64 boxFrom, qint64 boxTo, uint clip) {
      if (to <= boxFrom || from >= boxTo) return false;
      if ((clip == kClipMinimum || clip == kClipBoth) && from < boxFrom) return false;
      if ((clip == kClipMaximum || clip == kClipBoth) && to > boxTo) return false;
      return true;
    };
    QAccessibleTextInterface* text = object->textInterface();
    const int count = text->characterCount();
    QList<TextRange> ranges;
    for (int lineStart = 0; lineStart < count;) {
      int start = 0, lineEnd = 0;
      text->textAtOffset(lineStart, QAccessible::LineBoundary, &start, &lineEnd);
      if (lineEnd <= lineStart) lineEnd = count;
      const QRect line = text->characterRect(lineStart);
      if (inside(line.top(), qint64(line.top()) + line.height(), top, bottom, yClip)) {
        // The characters of a line stand left to right: the first past the box's left edge and the
        // first past its right edge, each found by halving.
        const auto firstWhere = [&](auto past) {
          int low = lineStart, high = lineEnd;
          while (low < high) {
            const int middle = low + (high - low) / 2;
            const QRect box = text->characterRect(middle);
            if (past(qint64(box.left()), qint64(box.left()) + box.width())) high = middle;
            else low = middle + 1;
          }
          return low;
        };
        const bool clipLeft = xClip == kClipMinimum || xClip == kClipBoth;
        const bool clipRight = xClip == kClipMaximum || xClip == kClipBoth;
        const int from = firstWhere([&](qint64 l, qint64 r) { return clipLeft ? l >= left : r > left; });
        const int to = firstWhere([&](qint64 l, qint64 r) { return clipRight ? r > right : l >= right; });
        if (from < to) ranges.append({from, to, text->text(from, to)});
      }
      lineStart = lineEnd;
    }
    return connection.send(message.createReply(QVariant::fromValue(ranges)));
  }

  // The character as its Unicode code point, 0 where the offset holds none.
  static bool answerCharacter(QAccessibleInterface* object, const QDBusMessage& message,
                              const QDBusConnection& connection) {
    int start = 0, end = 0;
    const QString character = object->textInterface()->textAtOffset(message.arguments().at(0).toInt(),
                                                                     QAccessible::CharBoundary, &start, &end);
    const int codePoint = character.isEmpty() ? 0 : static_cast<int>(character.toUcs4().value(0));
    return connection.send(message.createReply(codePoint));
  }

  QDBusVirtualObject* bridge_;
  QHash<QString, InterfaceDescription> known_;
  int applicationId_ = 0; // the registry's number for the application, set over the bus
};

void putFilterBeforeBridge() {
  QDBusConnection connection(kConnection);
  if (!connection.isConnected()) return;
  QObject* served = connection.objectRegisteredAt(kTree);
  auto* bridge = qobject_cast<QDBusVirtualObject*>(served);
  if (!bridge || dynamic_cast<BusQuestionFilter*>(bridge)) return;
  static const bool registered = [] {
    qDBusRegisterMetaType<ObjectReference>();
    qDBusRegisterMetaType<TextRange>();
    qDBusRegisterMetaType<QList<TextRange>>();
    return true;
  }();
  (void)registered;
  connection.unregisterObject(kTree);
  auto* filter = new BusQuestionFilter(bridge);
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
