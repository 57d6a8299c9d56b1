// Prints where the desktop tests click on the main window: "NAME X Y", the centre of each placed
// control in the window's client coordinates, taken from the window's own layout table.
#include "editor/mainlayout.h"

#include <QPoint>

#include <cstdio>
#include <cstring>

namespace {

QPoint inWindow(const mainlayout::Place& place)
{
    QPoint at = place.rect.topLeft();
    for (const char* parent = place.parent; std::strcmp(parent, "Form1") != 0;) {
        const mainlayout::Place& p = mainlayout::place(parent);
        at += p.rect.topLeft();
        parent = p.parent;
    }
    return at;
}

} // namespace

int main()
{
    for (const mainlayout::Place& place : mainlayout::places()) {
        if (place.rect.isEmpty())
            continue; // sized by its contents: nothing to aim at from the table
        const QPoint centre = inWindow(place) + QPoint(place.rect.width() / 2, place.rect.height() / 2);
        std::printf("%s %d %d\n", place.name, centre.x(), centre.y());
    }
    return 0;
}
