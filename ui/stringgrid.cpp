// The string grid control used for the exercise table and the score table.
#include "stringgrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
const char* const openingTextProperty = "openingText";
}

class StringGridDelegate : public QStyledItemDelegate
{
public:
    explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setFrame(false);
            // Every keystroke lands in the cell at once, as the table is the only storage.
            connect(line, &QLineEdit::textEdited, this,
                    [this, line]() { emit const_cast<StringGridDelegate*>(this)->commitData(line); });
            line->installEventFilter(m_grid);
            // Escape gives the cell back what it held when the editor opened.
            line->setProperty(openingTextProperty, index.data(Qt::EditRole));
            m_grid->m_openedEditor = line;
        }
        return editor;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (line && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            const QModelIndex index = m_grid->currentIndex();
            const QVariant opening = line->property(openingTextProperty);
            if (index.isValid() && opening.isValid())
                m_grid->model()->setData(index, opening, Qt::EditRole);
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cell changes with every keystroke; writing the same text back would throw the
        // cursor to the end of the line.
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    StringGrid* m_grid;
};

StringGrid::StringGrid(Grid& grid, QWidget* parent) : QTableView(parent), m_grid(&grid)
{
    setModel(m_grid);
    setItemDelegate(new StringGridDelegate(this));
    setEditTriggers(NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(8); // the number column is 20 pixels narrow
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone); // a narrow column clips its text, as a grid does, rather than hiding it in dots
}

void StringGrid::setColCount(int n)
{
    m_grid->setColCount(n);
    if (m_fixedCols > 0)
        setColumnHidden(0, true);
}

void StringGrid::setFixedCols(int n)
{
    m_fixedCols = qBound(0, n, 1);
    m_grid->setFixedCols(m_fixedCols);
    verticalHeader()->setVisible(m_fixedCols > 0);
    if (m_grid->colCount() > 0)
        setColumnHidden(0, m_fixedCols > 0);
}

int StringGrid::currentCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

int StringGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + m_grid->fixedRows() : -1;
}

void StringGrid::setCurrentCell(int col, int row)
{
    const QModelIndex i = m_grid->index(row - m_grid->fixedRows(), col);
    if (i.isValid())
        setCurrentIndex(i);
}

void StringGrid::setCurrentRow(int row)
{
    setCurrentCell(qMax(currentCol(), m_fixedCols), row);
}

void StringGrid::setEditing(bool on)
{
    if (m_editing == on)
        return;
    m_editing = on;
    setEditTriggers(on ? AllEditTriggers : NoEditTriggers);
    if (on)
        openEditorIfEditing();
    else if (state() == EditingState)
        closePersistentEditor(currentIndex()), setFocus();
}

void StringGrid::openEditorIfEditing()
{
    if (!m_editing)
        return;
    const QModelIndex i = currentIndex();
    if (i.isValid() && (m_grid->flags(i) & Qt::ItemIsEditable) && state() != EditingState)
        edit(i);
}

QLineEdit* StringGrid::openCurrentEditor()
{
    const QModelIndex i = currentIndex();
    if (!m_editing || !i.isValid() || !(m_grid->flags(i) & Qt::ItemIsEditable))
        return nullptr;
    if (state() != EditingState) {
        m_closedHere = QPersistentModelIndex(); // a cell asked for anew starts with its own text
        if (!edit(i, AllEditTriggers, nullptr))
            return nullptr;
    }
    return qobject_cast<QLineEdit*>(indexWidget(i));
}

void StringGrid::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && qobject_cast<QLineEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            emit keyReleased(key->key());
    }
    return QTableView::eventFilter(watched, event);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Return and Escape leave the cell current; a key typed next goes on with its text.
    const bool staying = hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem;
    m_closedHere = staying ? QPersistentModelIndex(currentIndex()) : QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
}

bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || index != m_closedHere || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    // Opened again where it was closed: the editor would select the text, and the key that
    // opened it would replace it. Open it without the key, put the caret at the end, then type.
    m_openedEditor.clear();
    if (!QTableView::edit(index, trigger, nullptr))
        return false;
    if (QLineEdit* line = m_openedEditor.data()) {
        line->deselect();
        line->end(false);
        if (event && event->type() == QEvent::KeyPress)
            QCoreApplication::sendEvent(line, event);
    }
    return true;
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current != m_closedHere)
        m_closedHere = QPersistentModelIndex();
    QTableView::currentChanged(current, previous);
    emit currentCellChanged();
    // The editor opens once the view has settled on the new cell.
    QTimer::singleShot(0, this, [this]() { openEditorIfEditing(); });
}
