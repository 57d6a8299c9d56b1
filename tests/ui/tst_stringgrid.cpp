// Cell editing in the string grid, as both the exercise table and the score table use it: the
// editor opened by moving to a cell selects its text, Escape gives the cell back the text it
// had, and an editor opened again on the same cell goes on at the end of the text.
#include "ui/stringgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A shown grid of three data rows, editing on, with column 0 fixed or not.
struct EditedGrid
{
    Grid table;
    StringGrid grid{table};
    explicit EditedGrid(int fixedCols)
    {
        grid.setColCount(3);
        grid.setRowCountTotal(4);
        grid.setFixedCols(fixedCols);
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setCell(c, r, u"Z%1S%2"_s.arg(r).arg(c));
        grid.resize(400, 200);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        grid.setCurrentCell(1, 1);
        grid.setEditing(true);
        settle();
    }
    void settle() { QCoreApplication::processEvents(); }
    QLineEdit* editor()
    {
        for (auto* line : grid.viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }
    // Keys go where the user's would: the open editor, else the grid.
    QWidget* keyTarget()
    {
        QWidget* e = editor();
        return e ? e : static_cast<QWidget*>(&grid);
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(keyTarget(), k);
        settle();
    }
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            QTest::keyClick(keyTarget(), ch.toLatin1());
            settle();
        }
    }
};

} // namespace

class TestStringGrid : public QObject
{
    Q_OBJECT
private slots:
    void movingSelectsTheText_data();
    void movingSelectsTheText();
    void escapeRestoresTheText_data();
    void escapeRestoresTheText();
    void reopenedEditorGoesOnAtTheEnd_data();
    void reopenedEditorGoesOnAtTheEnd();
    void reopenedAfterMovingAwaySelectsAgain();
};

void TestStringGrid::movingSelectsTheText_data()
{
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<Qt::Key>("move");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("down") << 0 << Qt::Key_Down << 1 << 2;
    QTest::newRow("tab") << 0 << Qt::Key_Tab << 2 << 1;
    QTest::newRow("down, fixed column") << 1 << Qt::Key_Down << 1 << 2;
    QTest::newRow("tab, fixed column") << 1 << Qt::Key_Tab << 2 << 1;
}

void TestStringGrid::movingSelectsTheText()
{
    QFETCH(int, fixedCols);
    QFETCH(Qt::Key, move);
    QFETCH(int, col);
    QFETCH(int, row);
    EditedGrid g(fixedCols);
    QVERIFY(g.editor());
    g.key(move);
    QCOMPARE(g.grid.currentCol(), col);
    QCOMPARE(g.grid.currentRow(), row);
    QVERIFY(g.editor());
    QCOMPARE(g.editor()->selectedText(), u"Z%1S%2"_s.arg(row).arg(col));
    // The first key replaces the text, as in any grid.
    g.type(u"x"_s);
    QCOMPARE(g.grid.cell(col, row), u"x"_s);
}

void TestStringGrid::escapeRestoresTheText_data()
{
    QTest::addColumn<int>("fixedCols");
    QTest::newRow("no fixed column") << 0;
    QTest::newRow("fixed column") << 1;
}

void TestStringGrid::escapeRestoresTheText()
{
    QFETCH(int, fixedCols);
    EditedGrid g(fixedCols);
    g.key(Qt::Key_Down);
    g.type(u"Neu"_s);
    QCOMPARE(g.grid.cell(1, 2), u"Neu"_s); // every key lands in the cell at once
    g.key(Qt::Key_Escape);
    QCOMPARE(g.grid.cell(1, 2), u"Z2S1"_s);
    // Another Escape, with no editor open, changes nothing.
    g.key(Qt::Key_Escape);
    QCOMPARE(g.grid.cell(1, 2), u"Z2S1"_s);

    // Return keeps the text; an Escape in the editor opened after it goes back to that text.
    g.type(u"Drossel"_s);
    g.key(Qt::Key_Return);
    QCOMPARE(g.grid.cell(1, 2), u"Z2S1Drossel"_s);
    g.type(u"n"_s);
    g.key(Qt::Key_Escape);
    QCOMPARE(g.grid.cell(1, 2), u"Z2S1Drossel"_s);
}

void TestStringGrid::reopenedEditorGoesOnAtTheEnd_data()
{
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<Qt::Key>("closing");
    QTest::newRow("after Return") << 0 << Qt::Key_Return;
    QTest::newRow("after Enter, fixed column") << 1 << Qt::Key_Enter;
    QTest::newRow("after Escape") << 0 << Qt::Key_Escape;
    QTest::newRow("after Escape, fixed column") << 1 << Qt::Key_Escape;
}

void TestStringGrid::reopenedEditorGoesOnAtTheEnd()
{
    QFETCH(int, fixedCols);
    QFETCH(Qt::Key, closing);
    EditedGrid g(fixedCols);
    g.key(Qt::Key_Down);
    g.type(u"Kai"_s);
    g.key(closing);
    const QString kept = closing == Qt::Key_Escape ? u"Z2S1"_s : u"Kai"_s;
    QCOMPARE(g.grid.cell(1, 2), kept);
    g.type(u"sa"_s);
    QCOMPARE(g.grid.cell(1, 2), kept + u"sa"_s);
    QVERIFY(g.editor());
    QCOMPARE(g.editor()->cursorPosition(), kept.size() + 2);
}

void TestStringGrid::reopenedAfterMovingAwaySelectsAgain()
{
    EditedGrid g(0);
    g.type(u"Kai"_s);
    g.key(Qt::Key_Return);
    g.key(Qt::Key_Down);
    g.key(Qt::Key_Up);
    QVERIFY(g.editor());
    QCOMPARE(g.editor()->selectedText(), u"Kai"_s);
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
