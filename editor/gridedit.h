// Row and column deletion on a string grid, and the name list built from the exercise table
// for printing.
#pragma once

class Grid;

// Row k takes the content of row k + 1 for k from `row` on, the last row is emptied and
// dropped. Out-of-range rows change nothing.
void DeleteGridRow(Grid& grid, int row);
// The same for columns.
void DeleteGridColumn(Grid& grid, int col);

namespace gridedit {

// Fills `list` with the numbers and names of `exercise`: a copy of the table, cut to its first
// two columns, without the run of unnamed rows at its end. The title row always stays; unnamed
// rows between named entries stay as lines with an empty name.
void buildNameList(Grid& list, const Grid& exercise);

} // namespace gridedit
