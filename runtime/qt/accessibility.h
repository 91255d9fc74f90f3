#pragma once

// Accessible interfaces for the controls that the runtime draws itself, so that a screen reader
// finds them with a role, a name and their text: labels as static text, frames as groups, shapes
// and lines as graphics, the scroll bar with the value the handlers see, and a form's window as a
// window.

#include "runtime/forms_runtime.h"

#include <QStringList>

class QWidget;

namespace forms {

// Registers the interfaces with the toolkit's accessibility; safe to call more than once.
void installAccessibility();

// How a screen reader takes a label beyond its name and description (see AccessibleRole).
void setAccessibleRole(QWidget* label, AccessibleRole role);
// Two labels drawn as the columns of a table, read as a list of the rows given, one text a row:
// the first label stands for the list, the second is not read on its own.
void setAccessibleRows(QWidget* firstColumn, QWidget* secondColumn, const QStringList& rows);

} // namespace forms
