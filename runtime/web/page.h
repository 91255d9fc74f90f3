#pragma once

// The page's side of the browser backend: the few DOM operations that the backend asks of the page
// (elements by the layout's names, their styles and texts, focus, timers, dialogs, text measure).
// Everything else, the rules above all, stays in C++. Two implementations: the browser's DOM
// (page.cpp) and the elements that the window's first frame is played into at build time
// (page_recorder.cpp); the shape of the elements they make is element_shape.h's, the same in both.

#include <string>
#include <string_view>

namespace forms::page {

// Creates an element with the control's name as its id, its number for the page's events, inside
// the element of its container. append() moves it to the end of a container's elements.
void create(std::string_view id, std::string_view tag, std::string_view type, std::string_view cssClass, int index,
            std::string_view parent);
void append(std::string_view id, std::string_view parent);
void setStyle(std::string_view id, std::string_view css); // the whole inline style
void setProperty(std::string_view id, std::string_view property, std::string_view value); // one CSS property
void setAttribute(std::string_view id, std::string_view name, std::string_view value);    // "" removes it
void setLines(std::string_view id, std::string_view lines); // a caption's lines, separated by '\n', for the eye
void setSpoken(std::string_view id, std::string_view text);  // what a screen reader reads of it, in one piece
void setValue(std::string_view id, std::string_view text); // a text field's text, shown from its start
// A text field's text selected from `anchor` to the caret (UTF-16 units, -1 the end), its start kept
// in view.
void selectText(std::string_view id, int anchor, int caret);
std::string value(std::string_view id); // throws std::bad_alloc when no memory is left for it
void setChecked(std::string_view id, bool checked);
void setClass(std::string_view id, std::string_view cssClass, bool on);
void focus(std::string_view id);
// The focus at the window's start: in a frame only once the student has come to the frame, so that
// the page around it keeps its own.
void focusAtStart(std::string_view id);
std::string focusedId(); // the id of the element with the focus, "" for none
// While the pointer holds an arrow of a scroll bar: the page's events say _forms_bar_repeat after
// the first delay and then at the pace given, until it lets go.
void repeatBar(int index, bool upper, double firstMs, double everyMs);
void setTitle(std::string_view title);
void setState(std::string_view state); // document.documentElement.dataset.forms
void stopped(); // after a run-time error: the timers stopped, the window inert, the end said, the state "stopped"
// The report's title and text for an abort, where no C++ runs any more (memory that cannot grow).
void setReports(std::string_view errorTitle, std::string_view outOfMemory);
// The window's controls reach this far (CSS pixels): where the viewport is smaller, the page shows
// the window whole, scaled down (start.js).
void fitWindow(std::string_view id, int width, int height);

// Widths and heights of text in a CSS font, in CSS pixels, unrounded, as the canvas gives them: for
// the system's fonts of a layout that embeds none (embedded fonts are measured from their files).
double textWidth(std::string_view font, std::string_view text);
struct FontMetrics {
  double ascent, descent; // of the font
};
FontMetrics fontMetrics(std::string_view font);
struct Ink {
  double ascent, descent; // of the text's own glyphs, from the baseline
};
Ink ink(std::string_view font, std::string_view text);

double now(); // milliseconds of a steady clock
// Ticks of a timer: the first after firstMs, then every everyMs until cancelled or armed anew.
void armTimer(int index, double firstMs, double everyMs);
void cancelTimer(int index);

// A modal dialog of the page: title, text and one OK button.
void showDialog(std::string_view id, std::string_view title, std::string_view text);
// Returns once the dialog is closed, in any way; the page's events and timers run on meanwhile (the
// program's stack is unwound and wound up again: page.cmake). Where the program cannot wait (the
// first frame's recording), at once. Never after the program has stopped.
void waitForDialog(std::string_view id);
bool dialogWaiting(); // a dialog's wait has begun and not ended


} // namespace forms::page
