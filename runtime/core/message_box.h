#pragma once

// What a message box shows, alike on every backend: the icon that ShowMessage's flags ask for (their
// icon bits), one OK button whatever else they ask (the program asks no questions, and OK is what
// ShowMessage answers), and the box that reports a run-time error: its title and the error's icon.

#include "runtime/forms_runtime.h"

#include <string_view>

namespace forms {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };

// The icons among ShowMessage's flags, besides kInformation.
constexpr int kCritical = 16;
constexpr int kQuestion = 32;
constexpr int kExclamation = 48;
constexpr int kIconFlags = 0x70;

constexpr MessageIcon messageIcon(int flags) {
  switch (flags & kIconFlags) {
    case kCritical: return MessageIcon::Critical;
    case kQuestion: return MessageIcon::Question;
    case kExclamation: return MessageIcon::Exclamation;
    case kInformation: return MessageIcon::Information;
    default: return MessageIcon::None;
  }
}

constexpr int kMessageAnswer = 1; // OK, the box's one button

constexpr std::string_view kErrorTitle = "Ошибка выполнения";
constexpr MessageIcon kErrorIcon = MessageIcon::Critical;

} // namespace forms
