// Grid row and column deletion and the name list for printing.
#include "gridedit.h"

#include "exercise/exercise.h"
#include "exercise/grid.h"

void DeleteGridRow(Grid& grid, int row)
{
    const int rows = grid.rowCountTotal();
    if (row < 0 || row >= rows)
        return;
    for (int k = row; k <= rows - 2; ++k)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCellBytes(c, k, grid.cellBytes(c, k + 1));
    grid.clearRow(rows - 1);
    grid.setRowCountTotal(rows - 1);
}

void DeleteGridColumn(Grid& grid, int col)
{
    const int cols = grid.colCount();
    if (col < 0 || col >= cols)
        return;
    for (int r = 0; r < grid.rowCountTotal(); ++r) {
        for (int k = col; k <= cols - 2; ++k)
            grid.setCellBytes(k, r, grid.cellBytes(k + 1, r));
        grid.setCellBytes(cols - 1, r, {});
    }
    grid.setColCount(cols - 1);
}

namespace gridedit {

void buildNameList(Grid& list, const Grid& exercise)
{
    constexpr int kept = Exercise::NameColumn + 1; // the numbers and the names
    list.copyFrom(exercise);
    for (int i = 0; i < 2; ++i)
        if (list.colCount() > kept)
            DeleteGridColumn(list, list.colCount() - 1);
    // One pass per data row, taken before any deletion: the title row is never reached.
    const int n = list.rowCountTotal() - 1;
    for (int i = 0; i < n; ++i) {
        const int last = list.rowCountTotal() - 1;
        if (list.cellBytes(Exercise::NameColumn, last).isEmpty())
            DeleteGridRow(list, last);
    }
}

} // namespace gridedit
