// Where the main window's controls lie: one table of control, parent and rectangle. The window
// builds itself from it, its tests check against it, and the desktop tests click by it. It also
// keeps the places of the controls that have no action yet.
#pragma once

#include <QRect>
#include <QSize>

#include <span>

namespace mainlayout {

// The client area the places are laid out for.
inline constexpr QSize clientSize(1010, 730);

struct Place
{
    const char* name;   // the control's objectName
    const char* parent; // "Form1" for the window itself, else the group or panel the control lies on
    // In the parent's coordinates. An empty size: the control sizes itself (a label to its text,
    // the picture panel to its picture) and only the top left corner is kept.
    QRect rect;
    // A place kept for a control still to come: the control exists, hidden, until it has its action.
    bool kept = false;
};

// Every placed control, in the order the window makes them (which is also their stacking order).
std::span<const Place> places();

// The place of a control of the table. A name not in it is a fault of the program, not of its input.
const Place& place(const char* name);
inline QRect rectOf(const char* name)
{
    return place(name).rect;
}

} // namespace mainlayout
