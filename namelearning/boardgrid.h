// Where the 72 panels of the name board stand at program start: panel number -> cell of the
// board grid of 13 rows and 9 columns, and the cell's place in pixels.
#pragma once

#include <QPoint>
#include <QSize>

#include <array>

namespace boardgrid {

constexpr int panels = 72;
constexpr int rows = 13;
constexpr int columns = 9;
constexpr QSize panelSize{78, 35};

struct Cell
{
    int row = 0;    // 1..13
    int column = 0; // 1..9
};

// The cell of panel 1..72 at program start.
Cell startCell(int panel);
// The panel in a cell at program start, 0 for a cell without one.
int panelAt(Cell cell);
// Left and top of a cell.
QPoint placeOf(Cell cell);

// Places of panels 1..72 (index 0 = panel 1) at program start.
std::array<QPoint, panels> startPlaces();

} // namespace boardgrid
