// A picture file that cannot be read (renamed, cut off) is told about when its entry is shown:
// once for every showing, and once only when one action shows several entries in turn.
#include "exercise/gridtext.h"
#include "jpegfixtures.h"
#include "support/editorfixture.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFrame>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace jpegfixtures;

namespace {

// Makes the form show entries by stepping, loading and deleting, and counts the messages about
// pictures that cannot be read. The constructor puts one readable and two unreadable files on disk
// before any test refers to them; tests then write the paths straight into the grid, and a click
// shows the entry. Messages add up in the dialog fake over a whole test, so a test follows the
// running total or clears it before the step it measures.
struct Editor : EditorFixture
{
    Editor() : EditorFixture(u"Vögel"_s)
    {
        QVERIFY(QDir().mkpath(world.path(u"Fotos/Vögel"_s)));
        QVERIFY(writeFile(world.path(u"Fotos/Vögel/Amsel.jpg"_s), jpeg(120, 90)));
        // Two ways to be unreadable: a text with no picture in it, and the start of a PNG under a
        // .jpg name.
        QVERIFY(writeFile(world.path(u"Fotos/Vögel/Specht.png"_s), "kein Bild, nur ein umbenannter Text\n"));
        QVERIFY(writeFile(world.path(u"Fotos/Vögel/Meise.jpg"_s), truncated(encode(marked(200, 150), "PNG"), 0.3)));
    }
    // Fills number, name and picture, but shows nothing by itself; the form reads the cells when a
    // later click shows the entry.
    void setEntry(int row, const QString& name, const QString& picture)
    {
        form.StringGrid1->setCell(0, row, QString::number(row));
        form.StringGrid1->setCell(1, row, name);
        form.StringGrid1->setCell(2, row, picture);
    }
    QStringList messages() const { return world.dialogs.allMessages(); }
};

// Looks for the file name and the word "Bild" alone, so the rest of the wording may change without
// breaking the tests.
bool names(const QString& message, const QString& file)
{
    return message.contains(file) && message.contains(u"Bild"_s);
}

} // namespace

class TestUnreadablePicture : public QObject
{
    Q_OBJECT
private slots:
    void toldWhenSteppedTo_data();
    void toldWhenSteppedTo();
    void toldOnceForEveryShowing();
    void loadTellsEachFileOnce();
    void deletionTellsEachFileOnce();
};

void TestUnreadablePicture::toldWhenSteppedTo_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("file");
    QTest::newRow("text named .png") << u"Fotos\\Vögel\\Specht.png"_s << u"Specht.png"_s;
    QTest::newRow("cut-off picture named .jpg") << u"Fotos\\Vögel\\Meise.jpg"_s << u"Meise.jpg"_s;
}

void TestUnreadablePicture::toldWhenSteppedTo()
{
    QFETCH(QString, cell);
    QFETCH(QString, file);
    Editor e;
    // Filled while entry 1 is shown, so the click below is the first showing of this picture.
    e.setEntry(2, u"Vogel"_s, cell);
    QTest::mouseClick(e.form.BitBtn2, Qt::LeftButton);

    QCOMPARE(e.form.entryIndex, 2);
    QCOMPARE(e.world.dialogs.informations.size(), 1);
    QVERIFY2(names(e.world.dialogs.informations.constFirst(), file), qPrintable(e.messages().join(u'\n')));
    // Together with the count above: the single message is an information, with no error or
    // question beside it.
    QCOMPARE(e.messages().size(), 1);
    QVERIFY(!e.form.Image2->hasPicture());
}

void TestUnreadablePicture::toldOnceForEveryShowing()
{
    Editor e;
    e.setEntry(1, u"Amsel"_s, u"Fotos\\Vögel\\Amsel.jpg"_s);
    e.setEntry(2, u"Specht"_s, u"Fotos\\Vögel\\Specht.png"_s);
    QTest::mouseClick(e.form.BitBtn2, Qt::LeftButton); // to 2
    QCOMPARE(e.messages().size(), 1);
    QTest::mouseClick(e.form.BitBtn1, Qt::LeftButton); // back to 1, readable
    QCOMPARE(e.messages().size(), 1);
    QVERIFY(e.form.Image2->hasPicture());
    QTest::mouseClick(e.form.BitBtn2, Qt::LeftButton); // to 2 again: a new showing
    QCOMPARE(e.messages().size(), 2);
    QVERIFY(names(e.messages().last(), u"Specht.png"_s));
}

// A load shows entry 1, then entry 2 and entry 1 again: each broken file is told once.
void TestUnreadablePicture::loadTellsEachFileOnce()
{
    Editor e;
    e.setEntry(1, u"Specht"_s, u"Fotos\\Vögel\\Specht.png"_s);
    e.setEntry(2, u"Meise"_s, u"Fotos\\Vögel\\Meise.jpg"_s);
    e.setEntry(3, u"Amsel"_s, u"Fotos\\Vögel\\Amsel.jpg"_s);
    e.form.StringGrid1->setCell(1, 0, u"Vögel"_s);
    const QString file = e.world.path(u"Dateien/Vögel.ueb"_s);
    QVERIFY(QDir().mkpath(e.world.path(u"Dateien"_s)));
    QString error;
    // The load reads this file back, so it brings the same three entries into the form.
    QVERIFY2(gridtext::writeFile(e.form.StringGrid1->grid(), file, &error), qPrintable(error));
    e.form.changesSaved = true;

    e.world.dialogs.files.enqueue(file);
    QTest::mouseClick(e.form.Button3, Qt::LeftButton);

    QCOMPARE(e.form.entryIndex, 1);
    const QStringList told = e.messages();
    // Specht.png is shown twice during the load but told once, Meise.jpg once, and the readable
    // Amsel.jpg adds nothing: two in all.
    QCOMPARE(told.size(), 2);
    QVERIFY2(names(told.at(0), u"Specht.png"_s), qPrintable(told.join(u'\n')));
    QVERIFY2(names(told.at(1), u"Meise.jpg"_s), qPrintable(told.join(u'\n')));
}

void TestUnreadablePicture::deletionTellsEachFileOnce()
{
    Editor e;
    e.setEntry(1, u"Specht"_s, u"Fotos\\Vögel\\Specht.png"_s);
    e.setEntry(2, u"Amsel"_s, u"Fotos\\Vögel\\Amsel.jpg"_s);
    e.setEntry(3, u"Specht"_s, u"Fotos\\Vögel\\Specht.png"_s);
    e.goToEntry(2);
    // Drops what was told on the way to entry 2, so that the count below covers the deletion
    // alone.
    e.world.dialogs.informations.clear();
    QTest::mouseClick(e.form.Button12, Qt::LeftButton); // the renewal shows entries 1 and 2

    // Entry 3 has moved up, so entries 1 and 2 now both name Specht.png. Both are shown by the
    // renewal, yet one message is expected.
    QCOMPARE(e.form.StringGrid1->cell(1, 2), u"Specht"_s);
    QCOMPARE(e.messages().size(), 1);
    QVERIFY(names(e.messages().constFirst(), u"Specht.png"_s));
}

QTEST_MAIN(TestUnreadablePicture)
#include "tst_unreadablepicture.moc"
