#pragma once

// Two text questions of the accessibility bus (AT-SPI) are answered by the toolkit's bridge on its
// own: the extents of a range, which it builds character by character from the first offset to the
// last, for ever when a screen reader gives the end of the integer range, and the character at an
// offset, of which it sends the first byte of its UTF-8 form (a Cyrillic letter arrives as a
// negative number). Once the bridge is on the bus, a filter before it answers these two from the
// control's text, within the text; every other question goes to the bridge as before.

namespace forms {

// Puts the filter before the bridge whenever the toolkit's accessibility comes on.
void guardAccessibilityBus();

} // namespace forms
