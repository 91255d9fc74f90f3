#pragma once

// The text questions that a screen reader asks of a control's text (characters, words, sentences,
// lines and ranges at an offset), answered at every offset: before the start, at it, inside, at the
// end, past it and at the extremes of the integer range. The toolkit's own answers loop for ever
// at the end of a text; these come at once. Words, sentences and characters follow the toolkit's
// rules (QTextBoundaryFinder); lines are the lines a control shows.
//
// Offsets are as the accessibility interface has them: -1 stands for the end of the text and -2
// for the cursor. An offset outside the text is an error, answered with an empty text and -1 for
// both ends; a question with no item to answer (the word after the last one) gets an empty text at
// the edge it asked about.

#include <QAccessibleTextInterface>
#include <QList>
#include <QString>

namespace forms {

class AccessibleText : public QAccessibleTextInterface {
 public:
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override;
  // The text has no attributes of its own: for an offset in it, one run covers the whole text.
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 protected:
  // The whole text.
  virtual QString content() const = 0;
  // Where each line of the text starts, in order, the first at 0. One line unless told otherwise.
  virtual QList<int> lineStarts() const { return {0}; }

  // The offset as a position in the text (0 to its length), or -1 when it lies outside.
  int position(int offset, int length) const;

 private:
  enum class Side { Before, At, After };
  QString item(int offset, QAccessible::TextBoundaryType boundary, Side side, int* startOffset,
               int* endOffset) const;
};

} // namespace forms
