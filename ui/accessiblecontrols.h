// What a screen reader learns of the program's own controls: a clickable label, panel or
// picture that takes the keyboard focus is a button it can name and press; a list kept only as
// the window's memory is not published at all.
#pragma once

class QWidget;

namespace accessiblecontrols {

// Once per program, before any interface of these controls is asked for.
void install();

// `list` stays out of the accessibility tree: it is invisible there and has no items.
void keepFromScreenReaders(QWidget* list);

} // namespace accessiblecontrols
