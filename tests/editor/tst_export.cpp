// Tests of the name export: the scratch grid's row and column deletion, the exported list's
// lines, the file name from the topic, refused topics and a failed write.
#include "editor/gridedit.h"
#include "editor/tform1.h"
#include "exercise/grid.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using Names = QList<std::pair<int, QString>>; // entry number -> name

namespace {

// Each cell names the place it was filled at, column letter then row: column 2, row 3 gets "c3".
// After a deletion the text therefore shows where a moved cell came from.
void fill(Grid& g, int cols, int rows)
{
    g.setColCount(cols);
    g.setRowCountTotal(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setCell(c, r, u"%1%2"_s.arg(QChar(u'a' + c)).arg(r));
}

QStringList rowsOf(const Grid& g)
{
    QStringList rows;
    for (int r = 0; r < g.rowCountTotal(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cell(c, r);
        rows << cells.join(u'|');
    }
    return rows;
}

// Members are built in the order declared and destroyed in reverse. The form is handed parts of
// world and the registry, so both must stand before it to outlive it.
struct Editor
{
    FakeWorld world;
    FormRegistry registry;
    TForm1 form{world.services, registry, world.folders(), world.appSettings(), {}};

    Editor() { form.show(); }

    void setTopic(const QString& topic)
    {
        form.Edit3->setText(topic);
        QTest::keyClick(form.Edit3, Qt::Key_End); // the key release copies it into the title row
    }
    // Fills the row of each given number and leaves the others untouched, their number cell
    // included. Picture and sound paths are set as well, so an exported line that still carried
    // them would not match the expected bytes.
    void setNames(const Names& names)
    {
        for (const auto& [row, name] : names) {
            form.StringGrid1->setCell(0, row, QString::number(row));
            form.StringGrid1->setCell(1, row, name);
            form.StringGrid1->setCell(2, row, u"Fotos\\x\\%1.jpg"_s.arg(row));
            form.StringGrid1->setCell(3, row, u"Sound\\x\\%1.wav"_s.arg(row));
        }
    }
    // Button13 can be clicked only after Button5 has brought up the table. A failed check in here
    // ends just this helper, not the test that called it.
    void exportNames()
    {
        QTest::mouseClick(form.Button5, Qt::LeftButton); // "Tabelle einblenden"
        QVERIFY(form.Button13->isVisible());
        QCOMPARE(form.Button13->text(), u"Namen zum Drucken exportieren"_s);
        QTest::mouseClick(form.Button13, Qt::LeftButton);
    }
    // Hidden files are listed too, because a name such as .txt, which an empty topic gives, starts
    // with a dot and would otherwise be missed.
    QStringList textFilesHere() const
    {
        return QDir(world.folder()).entryList({u"*.txt"_s}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void deleteGridRowAndColumn_data();
    void deleteGridRowAndColumn();
    void exportedList_data();
    void exportedList();
    void topicLeadingOutsideIsRefused_data();
    void topicLeadingOutsideIsRefused();
    void failedWriteKeepsOldFileAndIsReported();
};

// The cases start from the same grid of 3 columns and 4 rows, counted from 0. Index 4 is one past
// the last row and -1 lies before the first column; both must leave the grid as it is.
void TestExport::deleteGridRowAndColumn_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("middle row") << true << 1 << QStringList{u"a0|b0|c0"_s, u"a2|b2|c2"_s, u"a3|b3|c3"_s};
    QTest::newRow("last row") << true << 3 << QStringList{u"a0|b0|c0"_s, u"a1|b1|c1"_s, u"a2|b2|c2"_s};
    QTest::newRow("row out of range") << true << 4
                                      << QStringList{u"a0|b0|c0"_s, u"a1|b1|c1"_s, u"a2|b2|c2"_s, u"a3|b3|c3"_s};
    QTest::newRow("first column") << false << 0 << QStringList{u"b0|c0"_s, u"b1|c1"_s, u"b2|c2"_s, u"b3|c3"_s};
    QTest::newRow("last column") << false << 2 << QStringList{u"a0|b0"_s, u"a1|b1"_s, u"a2|b2"_s, u"a3|b3"_s};
    QTest::newRow("column out of range") << false << -1
                                         << QStringList{u"a0|b0|c0"_s, u"a1|b1|c1"_s, u"a2|b2|c2"_s, u"a3|b3|c3"_s};
}

void TestExport::deleteGridRowAndColumn()
{
    QFETCH(bool, row);
    QFETCH(int, index);
    QFETCH(QStringList, after);
    Grid g;
    fill(g, 3, 4);
    if (row)
        DeleteGridRow(g, index);
    else
        DeleteGridColumn(g, index);
    QCOMPARE(rowsOf(g), after);
    // A grown grid shows no leftovers of the deleted row or column.
    g.setRowCountTotal(5);
    g.setColCount(4);
    QVERIFY(g.cell(3, 0).isEmpty());
    QVERIFY(g.cell(0, 4).isEmpty());
}

void TestExport::exportedList_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<Names>("names");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");

    // The title line has an empty number cell, hence the leading comma. With 25 entries it makes
    // 26 lines; the empty rows after the last name are not written.
    Names twentyFive;
    QByteArray twentyFiveLines = ",Bäume\r\n"_ba;
    for (int i = 1; i <= 25; ++i) {
        twentyFive << std::pair{i, u"Baum%1"_s.arg(i)};
        twentyFiveLines += QByteArray::number(i) + ",Baum" + QByteArray::number(i) + "\r\n";
    }
    QTest::newRow("25 named entries give 26 lines") << u"Bäume"_s << twentyFive << u"Bäume.txt"_s << twentyFiveLines;
    // An unnamed entry keeps its line as long as a named one follows. The name with a space is put
    // in quotes, the others are not.
    QTest::newRow("an unnamed entry between named ones stays")
        << u"Vögel"_s << Names{{1, u"Amsel"_s}, {2, QString()}, {3, u"Großer Buntspecht"_s}} << u"Vögel.txt"_s
        << ",Vögel\r\n1,Amsel\r\n2,\r\n3,\"Großer Buntspecht\"\r\n"_ba;
    // setNames() numbers only row 72, so the 71 entries before it have neither number nor name and
    // come out as a bare comma.
    QTest::newRow("the last entry is named") << u"Gräser"_s << Names{{72, u"Quecke"_s}} << u"Gräser.txt"_s
                                             << (",Gräser\r\n"_ba + QByteArray(",\r\n").repeated(71) + "72,Quecke\r\n");
    QTest::newRow("no names: the title line only")
        << u"Motorräder"_s << Names{} << u"Motorräder.txt"_s << ",Motorräder\r\n"_ba;
    QTest::newRow("empty topic writes .txt")
        << QString() << Names{{1, u"Eiche"_s}} << u".txt"_s << ",\r\n1,Eiche\r\n"_ba;
}

void TestExport::exportedList()
{
    QFETCH(QString, topic);
    QFETCH(Names, names);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);

    Editor e;
    e.setTopic(topic);
    e.setNames(names);
    e.exportNames();

    const QString path = e.world.path(file);
    QCOMPARE(testsupport::readBytes(path), bytes);
    // The written list is handed to the desktop exactly once, by its full path.
    QCOMPARE(e.world.desktop.textFiles, QStringList{path});
    QCOMPARE(e.world.dialogs.allMessages(), QStringList());
    QCOMPARE(e.form.StringGrid2->colCount(), 3);
    // The exercise itself is untouched.
    QCOMPARE(e.form.StringGrid1->rowCountTotal(), 73);
    // StringGrid2 ends with three columns while this grid keeps its four, and its 73 rows are
    // still the title row and 72 entries.
    QCOMPARE(e.form.StringGrid1->colCount(), 4);
}

void TestExport::topicLeadingOutsideIsRefused_data()
{
    QTest::addColumn<QString>("topic");
    QTest::newRow("parent folder") << u"..\\Bäume"_s;
    // The first .. only undoes Bäume, the second leaves the program folder: the target would be
    // x.txt beside it, which is why written() also looks for that name.
    QTest::newRow("parent inside the topic") << u"Bäume\\..\\..\\x"_s;
    QTest::newRow("absolute path") << u"/tmp/Bäume"_s;
    QTest::newRow("drive letter") << u"C:Bäume"_s;
}

void TestExport::topicLeadingOutsideIsRefused()
{
    QFETCH(QString, topic);
    Editor e;
    e.form.Edit3->setText(topic);
    e.setNames({{1, u"Eiche"_s}});
    // Other tests write beside the program folder at the same time: look for this list only.
    const auto written = [&] {
        QStringList found;
        for (const QString& folder : {e.world.folder() + u".."_s, u"/tmp"_s})
            for (const QString& name : QDir(folder).entryList({u"*Bäume*.txt"_s, u"x.txt"_s}, QDir::Files))
                found << folder + u'/' + name;
        return found;
    };
    // Taken before the export, so that files already lying there do not count; only a difference
    // afterwards would show a list written outside.
    const QStringList besideBefore = written();
    e.exportNames();

    QCOMPARE(e.textFilesHere(), QStringList());
    QCOMPARE(written(), besideBefore);
    QVERIFY(e.world.desktop.textFiles.isEmpty());
    QCOMPARE(e.world.dialogs.informations.size(), 1);
    QVERIFY(e.world.dialogs.informations.constFirst().contains(topic));
    QVERIFY(e.world.dialogs.informations.constFirst().contains(u"Programmordner"_s));
    QVERIFY(e.world.dialogs.informations.constFirst().contains(u"Namensliste"_s));
}

void TestExport::failedWriteKeepsOldFileAndIsReported()
{
    Editor e;
    // A name that is just short enough to exist but leaves no room for the temporary file
    // beside it, so the write fails even for a user the file system lets do anything.
    const QString topic(246, u'B');
    // The name comes to 246 + 4 = 250 bytes, under the usual limit of 255 for a file name, so only
    // five bytes remain for anything added to it.
    const QString path = e.world.path(topic + u".txt"_s);
    QVERIFY(testsupport::writeBytes(path, "alte Liste\r\n"));
    e.form.Edit3->setText(topic);
    e.setNames({{1, u"Eiche"_s}});
    e.exportNames();

    QCOMPARE(testsupport::readBytes(path), "alte Liste\r\n"_ba);
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY(e.world.dialogs.errors.constFirst().contains(topic + u".txt"_s));
    QVERIFY(e.world.desktop.textFiles.isEmpty());
    // Hidden files count here, so the old list must be there and no half-written text file may be
    // left beside it.
    QCOMPARE(e.textFilesHere(), QStringList{topic + u".txt"_s});
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
