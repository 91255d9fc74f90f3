#pragma once

// Accessible interfaces for the controls that the runtime draws itself, so that a screen reader
// finds them with a role, a name and their text: labels as static text, frames as groups, shapes
// and lines as graphics, the scroll bar with the value the handlers see, and a form's window as a
// window.

namespace forms {

// Registers the interfaces with the toolkit's accessibility; safe to call more than once.
void installAccessibility();

} // namespace forms
