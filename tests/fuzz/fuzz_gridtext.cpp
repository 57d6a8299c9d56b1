// libFuzzer target for the grid text reader: any bytes within its limits must give a table and
// any beyond them leave the grid as it was; the counts must not
// depend on what the grid held, and a read grid of two or more columns must survive a
// write/read round trip.
#include "exercise/grid.h"
#include "exercise/gridtext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray prefillText(int col, int row)
{
    return "p" + QByteArray::number(col) + "," + QByteArray::number(row);
}

void check(bool ok)
{
    if (!ok)
        abort();
}

bool sameCells(const Grid& a, const Grid& b)
{
    if (a.rowCountTotal() != b.rowCountTotal() || a.colCount() != b.colCount())
        return false;
    for (int r = 0; r < a.rowCountTotal(); ++r)
        for (int c = 0; c < a.colCount(); ++c)
            if (a.cellBytes(c, r) != b.cellBytes(c, r))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Bytes beyond the reader's limits are refused and leave the grid as it was.
    Grid fresh;
    if (!gridtext::readFromBytes(fresh, bytes)) {
        check(fresh.rowCountTotal() == 0 && fresh.colCount() == 0);
        Grid table(4, 73);
        table.setCellBytes(3, 72, "old");
        check(!gridtext::readFromBytes(table, bytes) && table.rowCountTotal() == 73 && table.colCount() == 4 &&
              table.cellBytes(3, 72) == "old");
        return 0;
    }
    check(fresh.rowCountTotal() >= 1 && fresh.rowCountTotal() <= gridtext::limits::maxRows &&
          fresh.colCount() <= gridtext::limits::maxColumns);

    // The exercise table as it is before a load: the read may only differ from the fresh one
    // in cells no field reached, and those keep the old text.
    constexpr int OldCols = 4, OldRows = 73;
    Grid table(OldCols, OldRows);
    for (int r = 0; r < OldRows; ++r)
        for (int c = 0; c < OldCols; ++c)
            table.setCellBytes(c, r, prefillText(c, r));
    gridtext::readFromBytes(table, bytes);
    check(table.rowCountTotal() == fresh.rowCountTotal() && table.colCount() == fresh.colCount());
    for (int r = 0; r < fresh.rowCountTotal(); ++r) {
        for (int c = 0; c < fresh.colCount(); ++c) {
            const QByteArray got = table.cellBytes(c, r);
            const QByteArray want = fresh.cellBytes(c, r);
            check(got == want || (want.isEmpty() && c < OldCols && r < OldRows && got == prefillText(c, r)));
        }
    }

    // The writer protects structure, not the start of the file: a first cell that begins with
    // a NUL byte or with the bytes of a byte order mark is taken for an encoding when read
    // back. Every other grid of two or more columns must come back cell for cell.
    auto roundTrips = [](const Grid& g) {
        if (g.colCount() < 2)
            return;
        const QByteArray written = gridtext::toBytes(g);
        if (gridtext::decodeFileBytes(written) != written)
            return;
        Grid back;
        back.copyFrom(g);
        back.setCellBytes(0, 0, "stale");
        gridtext::readFromBytes(back, written);
        check(sameCells(back, g));
    };
    roundTrips(fresh);
    roundTrips(table);
    return 0;
}
