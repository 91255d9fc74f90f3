#include "runtime/core/control_table.h"

#include "runtime/core/program.h"

#include <string>

namespace forms {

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

// emplace keeps the existing entry when a name repeats, so the first control added wins.
void ControlTable::add(std::string_view name, ControlKind kind, void* object) { controls_.emplace(name, Control{kind, object}); }

std::optional<ControlTable::Entry> ControlTable::entry(std::string_view name) const {
  const auto found = controls_.find(name);
  if (found == controls_.end()) return std::nullopt;
  // The name returned is the map's own key, not the argument, so it stays valid after the caller's
  // text is gone.
  return Entry{found->first, found->second.kind, found->second.object};
}

void* ControlTable::find(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second.object;
}

void* ControlTable::find(std::string_view name, ControlKind kind) const {
  const auto found = controls_.find(name);
  return found == controls_.end() || found->second.kind != kind ? nullptr : found->second.object;
}

void* ControlTable::fetch(std::string_view name, ControlKind kind, const char* property) const {
  // Asked before the outcome of the lookup is known, so an injected failure takes precedence over
  // a wrong name or kind.
  const bool injected = Program::current().nextStepFails();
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
  // A Label fetched as a Timer reports "таймер" as the kind asked for and "надпись" as the kind
  // found.
  throw RuntimeError("Ошибка выполнения в окне «" + std::string(window_) + "»: элемент «" + std::string(name) + "» (" +
                     kindName(kind) + "), свойство " + property + ": " + reason + ".");
}

} // namespace forms
