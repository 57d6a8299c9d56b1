// A string grid control: a table view over a Grid it is given, whose row 0 is the title row (shown
// as the header) and, optionally, whose column 0 is a fixed column (shown as the row labels).
#pragma once

#include "exercise/grid.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

class StringGrid : public QTableView
{
    Q_OBJECT
public:
    // The grid is the caller's and must outlive the view's use of it.
    explicit StringGrid(Grid& grid, QWidget* parent = nullptr);

    Grid& grid() { return *m_grid; }
    const Grid& grid() const { return *m_grid; }

    QString cell(int col, int row) const { return m_grid->cell(col, row); }
    void setCell(int col, int row, const QString& text) { m_grid->setCell(col, row, text); }
    int colCount() const { return m_grid->colCount(); }
    int rowCountTotal() const { return m_grid->rowCountTotal(); }
    void setColCount(int n);
    void setRowCountTotal(int n) { m_grid->setRowCountTotal(n); }

    void setFixedCols(int n); // 0 or 1
    int fixedCols() const { return m_fixedCols; }

    // The current cell in grid coordinates (row 0 is the title row, so data rows start at 1).
    int currentCol() const;
    int currentRow() const;
    void setCurrentCell(int col, int row);
    void setCurrentRow(int row);

    // The editing option: while on, the current cell's editor is shown at once and every
    // keystroke goes straight into the cell.
    void setEditing(bool on);
    bool editing() const { return m_editing; }
    // The current cell's editor, opened if it is closed and editing is on; null otherwise.
    QLineEdit* openCurrentEditor();

    using QTableView::edit; // edit(index) stays public beside the override below

    // A grid has no type-ahead search: letters typed where editing is off do nothing.
    void keyboardSearch(const QString&) override {}

signals:
    void keyReleased(int key);
    void currentCellChanged();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class StringGridDelegate;
    void openEditorIfEditing();

    Grid* m_grid;
    int m_fixedCols = 0;
    bool m_editing = false;
    // The cell whose editor Return or Escape closed, while it stays the current cell.
    QPersistentModelIndex m_closedHere;
    QPointer<QLineEdit> m_openedEditor; // the editor made last, set by the delegate
};
