// A string grid: cells by column and row, kept as the UTF-8 bytes they were read or typed as,
// so a file round-trips byte for byte even when it holds bytes that are not valid UTF-8.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class Grid : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit Grid(int cols = 0, int rows = 0, QObject* parent = nullptr);

    int colCount() const { return m_cols; }
    int rowCountTotal() const { return int(m_rows.size()); }
    void setColCount(int cols);
    void setRowCountTotal(int rows);

    // Out-of-range reads give the empty text; out-of-range writes are ignored.
    QString cell(int col, int row) const;
    QByteArray cellBytes(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void setCellBytes(int col, int row, const QByteArray& bytes);

    // Row 0 is the fixed title row; the rest are data rows.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n) { m_fixedRows = n; }
    // With one fixed column, column 0 gives the row labels of a view.
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n) { m_fixedCols = n; }
    // Which cells (col, grid row) the user may edit in a view; all when unset.
    void setEditable(std::function<bool(int col, int row)> editable) { m_editableFn = std::move(editable); }

    void deleteRow(int row);
    void clearRow(int row);
    void copyFrom(const Grid& other);

    // QAbstractTableModel: row 0 is shown as the horizontal header by views, so the model
    // exposes rows 1.. as its rows and the title row as header data.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void notifyCell(int col, int row);

    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    QList<QList<QByteArray>> m_rows; // m_rows[row][col], every row m_cols long
    std::function<bool(int, int)> m_editableFn;
};
