// The string grid behind the exercise table, the scratch grid and the score table.
#include "grid.h"

// Stores cells as bytes, reads them as UTF-8 text and shows them to Qt views as a table model. The
// cell methods count rows of the whole table, the model methods only those below the fixed rows:
// with one fixed row, model row 0 is table row 1. Cell writes end in setCellBytes(), which reports
// real changes; changes of shape and whole copies reset the model, so views read afresh.
Grid::Grid(int cols, int rows, QObject* parent) : QAbstractTableModel(parent)
{
    m_cols = qMax(0, cols);
    m_rows.resize(qMax(0, rows), QList<QByteArray>(m_cols));
}

void Grid::setColCount(int cols)
{
    cols = qMax(0, cols);
    if (cols == m_cols)
        return;
    beginResetModel();
    m_cols = cols;
    // Each row must hold exactly m_cols cells, because the cell methods check a column against
    // m_cols alone.
    for (auto& r : m_rows)
        r.resize(cols);
    endResetModel();
}

void Grid::setRowCountTotal(int rows)
{
    rows = qMax(0, rows);
    if (rows == m_rows.size())
        return;
    beginResetModel();
    m_rows.resize(rows, QList<QByteArray>(m_cols));
    endResetModel();
}

QString Grid::cell(int col, int row) const
{
    return QString::fromUtf8(cellBytes(col, row));
}

QByteArray Grid::cellBytes(int col, int row) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_cols)
        return {};
    return m_rows[row][col];
}

void Grid::setCell(int col, int row, const QString& text)
{
    setCellBytes(col, row, text.toUtf8());
}

void Grid::setCellBytes(int col, int row, const QByteArray& bytes)
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_cols)
        return;
    // Writing the same bytes again sends no signal.
    if (m_rows[row][col] == bytes)
        return;
    m_rows[row][col] = bytes;
    notifyCell(col, row);
}

void Grid::deleteRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginResetModel();
    m_rows.removeAt(row);
    endResetModel();
}

void Grid::clearRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    for (int c = 0; c < m_cols; ++c)
        setCellBytes(c, row, {});
}

// The fixed rows, fixed columns and the editable rule are not taken over; this grid keeps its own.
void Grid::copyFrom(const Grid& other)
{
    beginResetModel();
    m_cols = other.m_cols;
    m_rows = other.m_rows;
    endResetModel();
}

// A fixed row has no model index, so only its header is announced. A fixed column is header and
// cell at once and needs both signals: with one fixed row, table row 3 is reported as section 2
// and model row 2.
void Grid::notifyCell(int col, int row)
{
    if (row < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (col < m_fixedCols)
        emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    const QModelIndex i = index(row - m_fixedRows, col);
    emit dataChanged(i, i);
}

int Grid::rowCount(const QModelIndex& parent) const
{
    // Cells have no children in a table, hence 0 below a valid parent. qMax covers a table shorter
    // than its fixed rows.
    return parent.isValid() ? 0 : qMax(0, int(m_rows.size()) - m_fixedRows);
}

int Grid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant Grid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column(), index.row() + m_fixedRows);
}

bool Grid::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCell(index.column(), index.row() + m_fixedRows, value.toString());
    return true;
}

Qt::ItemFlags Grid::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The function receives table rows, not model rows; without one, every cell can be edited.
    if (!m_editableFn || m_editableFn(index.column(), index.row() + m_fixedRows))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant Grid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_fixedRows > 0 ? cell(section, 0) : QVariant();
    if (m_fixedCols > 0)
        return cell(0, section + m_fixedRows);
    // Without a fixed column the table row number is the title: with one fixed row, the first
    // section shows 1.
    return section + m_fixedRows;
}
