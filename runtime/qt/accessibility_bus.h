#pragma once

// The toolkit's bridge to the accessibility bus (AT-SPI) takes every question as it comes: it reads
// arguments that a question may not carry (and crashes on a short one: GetAll of the properties,
// SetCurrentValue, a property asked under the name of a method), leaves some unanswered (the text's
// bounded ranges, the setting of the application's id), answers the extents of a range character
// by character, for ever when a screen reader gives the end of the integer range, and sends a
// character's first UTF-8 byte for the character. Once the bridge is on the bus, a filter before it
// checks each question against the arguments that the bridge's own introspection lists, answers
// those questions itself from the control's accessible interfaces, and hands the rest on.

namespace forms {

// Puts the filter before the bridge whenever the toolkit's accessibility comes on.
void guardAccessibilityBus();

} // namespace forms
