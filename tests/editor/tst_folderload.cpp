// "Neue Übung" and "Ordner laden" as a teacher uses them: the question before the table is
// emptied, the preview of a folder (names, ticks, places, clashes, skipped files), taking it into
// the table and the topic's folders, cancelling while the copies run, and files dropped onto the table.
#include "editor/folderpreview.h"
#include "editor/tform1.h"
#include "ui/stringgrid.h"

#include "support/editorfixture.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Empties and fills the exercise table through the real buttons, with scripted dialogs, and
// compares the cells, the copied files and the messages afterwards. A test builds a FolderEditor,
// writes pictures into its source folder and calls openFolder, which returns the preview or null.
// take then presses the button and waits until the form has let go of the preview, so the pointer
// must not be used after it. Dialog answers and chosen files are queued before the click that
// consumes them, because the dialogs run during that click.
const QString kPlaceholder = u"Artenname bitte hier eintragen."_s;

// Adds to the fixture a second temporary folder, apart from the program folder, so that a test can
// tell a copied picture from its original. QTemporaryDir removes it together with the object.
struct FolderEditor : EditorFixture
{
    QTemporaryDir source; // the teacher's folder of pictures

    // The default topic decides the folder names the tests expect, such as Fotos/Vögel; an empty
    // one gives an editor without a topic.
    explicit FolderEditor(const QString& topic = u"Vögel"_s) : EditorFixture(topic) {}

    QString cell(int col, int row) const { return form.StringGrid1->cell(col, row); }
    // Fills the rows from first to last, both included, straight in the table: name(1, 2) makes
    // "1", "N1" and "2", "N2". Row 0 holds the topic, so entries begin at 1.
    void name(int first, int last)
    {
        for (int r = first; r <= last; ++r) {
            form.StringGrid1->setCell(0, r, QString::number(r));
            form.StringGrid1->setCell(1, r, u"N%1"_s.arg(r));
        }
    }
    // The format is given apart from the file name, so the two have to be kept in step by the
    // caller. Returns the full path, which the drop test needs for its URLs.
    QString put(const QString& name, int w = 60, int h = 40, const char* format = "PNG")
    {
        const QString path = source.filePath(name);
        testsupport::writePicture(path, w, h, format);
        return path;
    }
    // A few header bytes are enough, since the tests look at the name and the existence of a sound
    // and do not play it.
    void putSound(const QString& name) { testsupport::writeBytes(source.filePath(name), "RIFF....WAVEfmt "); }
    // "Ordner laden" with the folder chosen in its dialog; the preview it opened.
    FolderPreview* openFolder()
    {
        // Queued before the click, as the folder dialog opens and is answered while the click is
        // handled. When the click is refused earlier, as without a topic, the path stays in the
        // queue unused.
        world.dialogs.files.enqueue(source.path());
        QTest::mouseClick(form.Button18, Qt::LeftButton);
        // Null comes back in two cases, when no preview was opened and when its window did not
        // reach the screen, so tests that go on with a preview check the pointer first.
        if (form.folderPreview() && !QTest::qWaitForWindowExposed(form.folderPreview()))
            return nullptr;
        return form.folderPreview();
    }
    // "Übernehmen", and the wait until the copies are settled and the preview is gone.
    bool take(FolderPreview* preview)
    {
        // The click merely starts the copying and returns while the preview is still there. The
        // table and the folders are final once folderPreview() gives null, which is what the wait
        // looks for.
        QTest::mouseClick(preview->TakeButton, Qt::LeftButton);
        return QTest::qWaitFor([this] { return !form.folderPreview(); }, 20000);
    }
    QString data(const QString& relative) const { return world.path(relative); }
};

// Column 0 carries both the editable name and the tick, so this one item serves for renaming and
// for choosing.
QTableWidgetItem* nameItem(FolderPreview* p, int row)
{
    return p->Entries->item(row, 0);
}

// Puts a row into one string of name, picture file, sound file and tick, as in
// "amsel|amsel.jpg|Amsel.WAV|x". A row without a sound has nothing between the second and third
// bar. The three cells must have items, even where they are empty.
QStringList previewRows(FolderPreview* p)
{
    QStringList rows;
    for (int r = 0; r < p->Entries->rowCount(); ++r)
        rows << u"%1|%2|%3|%4"_s.arg(p->Entries->item(r, 0)->text(), p->Entries->item(r, 1)->text(),
                                     p->Entries->item(r, 2)->text(),
                                     p->Entries->item(r, 0)->checkState() == Qt::Checked ? u"x"_s : u"-"_s);
    return rows;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the test of the same name once for each
// row it made.
class TestFolderLoad : public QObject
{
    Q_OBJECT
private slots:
    void newExercise_data();
    void newExercise();
    void folderNeedsTopic();
    void previewAndTake();
    void namesSurviveSaveAndLoad();
    void placesLimit();
    void fullExercise();
    void clashChoice_data();
    void clashChoice();
    void cancelBeforeTaking();
    void cancelWhileCopying();
    void droppedFiles();
};

// The table may be emptied when nothing is unsaved, after a No, and after a Yes whose save went
// through. A closed box or a cancelled save keeps the work.
void TestFolderLoad::newExercise_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // Answer, when asked
    QTest::addColumn<bool>("saveChosen");
    QTest::addColumn<bool>("emptied");
    // The No is queued here too, but the test expects that no question comes, so it stays unused.
    QTest::newRow("saved work: no question") << false << int(Answer::No) << false << true;
    QTest::newRow("changed, Nein") << true << int(Answer::No) << false << true;
    QTest::newRow("changed, box closed") << true << int(Answer::Cancelled) << false << false;
    QTest::newRow("changed, Ja, save cancelled") << true << int(Answer::Yes) << false << false;
    QTest::newRow("changed, Ja, saved") << true << int(Answer::Yes) << true << true;
}

void TestFolderLoad::newExercise()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, saveChosen);
    QFETCH(bool, emptied);
    FolderEditor ed;
    QVERIFY(ed.form.Button17->isVisible());
    QCOMPARE(ed.form.Button17->text(), u"Neue Übung"_s);
    QTest::keyClick(ed.form.Edit3, Qt::Key_Space); // the topic reaches the title cell
    ed.goToEntry(3);
    ed.form.Edit1->selectAll();
    QTest::keyClicks(ed.form.Edit1, u"Amsel"_s);
    // Typing has marked the work as changed. Setting the flag back gives saved work in a filled
    // table, so that the emptying can still be seen.
    if (!changed)
        ed.form.changesSaved = true;
    ed.world.dialogs.askAnswers.enqueue(Answer(answer));
    // Without a queued file the save dialog counts as cancelled, which is the case of "Ja, save
    // cancelled".
    if (saveChosen)
        ed.world.dialogs.files.enqueue(ed.data(u"Dateien/Vögel.ueb"_s));

    QTest::mouseClick(ed.form.Button17, Qt::LeftButton);

    QCOMPARE(ed.world.dialogs.questions, changed ? QStringList{u"Änderungen speichern?"_s} : QStringList{});
    QCOMPARE(QFileInfo::exists(ed.data(u"Dateien/Vögel.ueb"_s)), saveChosen);
    // Work that was not given up must be untouched, including the entry shown and the mark that it
    // is still unsaved.
    if (!emptied) {
        QCOMPARE(ed.cell(1, 3), u"Amsel"_s);
        QCOMPARE(ed.form.entryIndex, 3);
        QVERIFY(!ed.form.changesSaved);
        return;
    }
    // Row 0 is part of the loop because the topic in the title row has to go as well as the 72
    // entries.
    for (int r = 0; r <= 72; ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY2(ed.cell(c, r).isEmpty(), qPrintable(u"%1,%2: %3"_s.arg(c).arg(r).arg(ed.cell(c, r))));
    QCOMPARE(ed.form.StringGrid1->rowCountTotal(), 73);
    QCOMPARE(ed.form.Edit3->text(), QString());
    QVERIFY(!ed.form.Edit3->isReadOnly());
    QCOMPARE(ed.form.entryIndex, 1);
    QCOMPARE(ed.form.Edit2->text(), u"1"_s);
    QCOMPARE(ed.form.Edit1->text(), kPlaceholder);
    QVERIFY(!ed.form.Panel2->isVisible());
    QVERIFY(ed.form.changesSaved);
}

void TestFolderLoad::folderNeedsTopic()
{
    // Braces are needed here: with round ones the line would declare a function instead of an
    // object.
    FolderEditor ed{QString()};
    ed.put(u"Amsel.png"_s);
    QCOMPARE(ed.form.Button18->text(), u"Ordner laden"_s);
    QVERIFY(!ed.openFolder());
    QCOMPARE(ed.world.dialogs.informations,
             QStringList{u"Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich automatisch "
                         "erstellten Fotoordners."_s});
    // The refusal has to come before the folder dialog, so that the teacher does not choose a
    // folder in vain.
    QVERIFY(ed.world.dialogs.fileDialogs.isEmpty());
    QVERIFY(ed.form.changesSaved);
}

void TestFolderLoad::previewAndTake()
{
    FolderEditor ed;
    ed.name(1, 2);
    ed.form.StringGrid1->setCell(3, 5, u"Sound\\Vögel\\alt.wav"_s); // a sound alone does not hold its row
    // "Bild 10" is written before "Bild 2", and a plain comparison of letters would also put it
    // first; the preview has to sort by the number. The bird's picture and sound differ in case
    // and must still find each other.
    ed.put(u"Bild 10.png"_s);
    ed.put(u"Bild 2.png"_s);
    // Reduced to a width of 500, the height of 667 becomes 333.5, and the copy is expected with
    // 334.
    ed.put(u"amsel.jpg"_s, 1000, 667, "JPG");
    ed.putSound(u"Amsel.WAV"_s);
    testsupport::writeBytes(ed.source.filePath(u"notiz.txt"_s), "x");

    FolderPreview* p = ed.openFolder();
    QVERIFY(p);
    QVERIFY(ed.world.dialogs.fileDialogs.constLast().folder);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QCOMPARE(previewRows(p),
             (QStringList{u"amsel|amsel.jpg|Amsel.WAV|x"_s, u"Bild 2|Bild 2.png||x"_s, u"Bild 10|Bild 10.png||x"_s}));
    // 72 places less the two named entries leave 70; row 5 with its lone sound counts as free.
    QCOMPARE(p->Places->text(), u"Noch 70 von 72 Plätzen frei, 3 ausgewählt."_s);
    QVERIFY(p->Skipped->isVisible());
    QCOMPARE(p->Skipped->toPlainText(), u"notiz.txt – kein Bild"_s);
    QVERIFY(!p->ClashBox->isVisible());

    // The teacher gives the first a proper name and leaves the last out.
    p->Entries->editItem(nameItem(p, 0));
    // editItem opens a line editor that takes the focus, so the keys have to go there and not to
    // the table. Return hands the text back to the item.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"Amsel, Schwarzdrossel"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    nameItem(p, 2)->setCheckState(Qt::Unchecked);
    QCOMPARE(p->Places->text(), u"Noch 70 von 72 Plätzen frei, 2 ausgewählt."_s);
    QVERIFY(ed.take(p));

    // Rows 1 and 2 are named, so the first free one is row 3.
    QCOMPARE(ed.cell(1, 3), u"Amsel, Schwarzdrossel"_s);
    QCOMPARE(ed.cell(0, 3), u"3"_s);
    QCOMPARE(ed.cell(2, 3), u"Fotos\\Vögel\\amsel.jpg"_s);
    QCOMPARE(ed.cell(3, 3), u"Sound\\Vögel\\Amsel.WAV"_s);
    QCOMPARE(ed.cell(1, 4), u"Bild 2"_s);
    QCOMPARE(ed.cell(2, 4), u"Fotos\\Vögel\\Bild 2.png"_s);
    QCOMPARE(ed.cell(3, 4), QString());
    QCOMPARE(ed.cell(1, 5), QString());
    // Two entries went into rows 3 and 4, so the sound in row 5 is left as it was.
    QCOMPARE(ed.cell(3, 5), u"Sound\\Vögel\\alt.wav"_s);
    // The copies, the large JPEG made small as "Bild laden" does.
    QCOMPARE(QImageReader(ed.data(u"Fotos/Vögel/amsel.jpg"_s)).size(), QSize(500, 334));
    QVERIFY(QFileInfo::exists(ed.data(u"Sound/Vögel/Amsel.WAV"_s)));
    QVERIFY(!QFileInfo::exists(ed.data(u"Fotos/Vögel/Bild 10.png"_s)));
    QVERIFY(!ed.form.changesSaved);
    QCOMPARE(ed.world.dialogs.informations, QStringList{u"2 Einträge wurden übernommen (Nr. 3 bis 4)."_s});
}

void TestFolderLoad::namesSurviveSaveAndLoad()
{
    FolderEditor ed;
    // The line break, the comma and the quotes each have a meaning in the exercise file, so the
    // name comes back whole only if saving and loading quote it properly.
    const QString awkward = u"Zeile\nzwei, \"drei\""_s;
    ed.put(awkward + u".png"_s);
    ed.put(u"Star.png"_s);
    FolderPreview* p = ed.openFolder();
    QVERIFY(p);
    QVERIFY(ed.take(p));
    // "Star" sorts before "Zeile", so this name lands in the second entry.
    QCOMPARE(ed.cell(1, 2), awkward);
    ed.world.dialogs.files.enqueue(ed.data(u"Dateien/Vögel.ueb"_s));
    QTest::mouseClick(ed.form.Button4, Qt::LeftButton);
    QVERIFY(ed.form.changesSaved);
    // The table is emptied between saving and loading, so that the name found afterwards can only
    // have come from the file.
    QTest::mouseClick(ed.form.Button17, Qt::LeftButton);
    QCOMPARE(ed.cell(1, 2), QString());
    ed.world.dialogs.files.enqueue(ed.data(u"Dateien/Vögel.ueb"_s));
    QTest::mouseClick(ed.form.Button3, Qt::LeftButton);
    QCOMPARE(ed.cell(1, 2), awkward);
    QCOMPARE(ed.cell(1, 1), u"Star"_s);
    QCOMPARE(ed.form.exercise().usableEntries(), (QList<int>{1, 2}));
}

void TestFolderLoad::placesLimit()
{
    FolderEditor ed;
    // 70 named entries leave rows 71 and 72 free, two places for four pictures.
    ed.name(1, 70);
    for (int i = 1; i <= 4; ++i)
        ed.put(u"Bild %1.png"_s.arg(i));
    FolderPreview* p = ed.openFolder();
    QVERIFY(p);
    QCOMPARE(previewRows(p), (QStringList{u"Bild 1|Bild 1.png||x"_s, u"Bild 2|Bild 2.png||x"_s,
                                          u"Bild 3|Bild 3.png||-"_s, u"Bild 4|Bild 4.png||-"_s}));
    // A third tick is taken back: two places are left.
    nameItem(p, 3)->setCheckState(Qt::Checked);
    QCOMPARE(nameItem(p, 3)->checkState(), Qt::Unchecked);
    // Another picture may take a place freed by the first.
    nameItem(p, 0)->setCheckState(Qt::Unchecked);
    nameItem(p, 3)->setCheckState(Qt::Checked);
    QCOMPARE(p->Places->text(),
             u"Noch 2 von 72 Plätzen frei, 2 ausgewählt. Mehr als 2 Einträge nimmt die Übung nicht auf."_s);
    QVERIFY(ed.take(p));
    // The free rows are filled in the order of the preview, passing over the unticked "Bild 1" and
    // "Bild 3".
    QCOMPARE(ed.cell(1, 71), u"Bild 2"_s);
    QCOMPARE(ed.cell(1, 72), u"Bild 4"_s);
    QCOMPARE(ed.form.StringGrid1->rowCountTotal(), 73);
}

void TestFolderLoad::fullExercise()
{
    FolderEditor ed;
    ed.name(1, 72);
    ed.put(u"Bild.png"_s);
    QVERIFY(!ed.openFolder());
    QCOMPARE(
        ed.world.dialogs.informations,
        QStringList{u"Die Übung hat schon 72 Einträge, für weitere ist kein Platz. Bitte eine neue Übung beginnen."_s});
}

void TestFolderLoad::clashChoice_data()
{
    // The picture that is there first measures 10 by 10 and the new one 60 by 40, so the size
    // tells whose bytes lie under the old name in the end.
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSize>("oldFileSize"); // Fotos\Vögel\Amsel.png afterwards
    QTest::newRow("keep both") << false << u"Fotos\\Vögel\\Amsel (2).png"_s << QSize(10, 10);
    QTest::newRow("replace") << true << u"Fotos\\Vögel\\Amsel.png"_s << QSize(60, 40);
}

void TestFolderLoad::clashChoice()
{
    QFETCH(bool, replace);
    QFETCH(QString, stored);
    QFETCH(QSize, oldFileSize);
    FolderEditor ed;
    QVERIFY(QDir().mkpath(ed.data(u"Fotos/Vögel"_s)));
    testsupport::writePicture(ed.data(u"Fotos/Vögel/Amsel.png"_s), 10, 10, "PNG");
    ed.put(u"Amsel.png"_s);
    ed.put(u"Star.png"_s);
    FolderPreview* p = ed.openFolder();
    QVERIFY(p);
    QVERIFY(p->ClashBox->isVisible());
    QCOMPARE(p->ClashBox->title(), u"1 der Dateien gibt es im Ordner des Themas schon:"_s);
    QVERIFY(p->KeepBoth->isChecked());
    if (replace)
        QTest::mouseClick(p->Replace, Qt::LeftButton, {}, QPoint(8, p->Replace->height() / 2)); // on its circle
    QCOMPARE(p->Replace->isChecked(), replace);
    QVERIFY(ed.take(p));
    QCOMPARE(ed.cell(2, 1), stored);
    QCOMPARE(QImageReader(ed.data(u"Fotos/Vögel/Amsel.png"_s)).size(), oldFileSize);
    // The choice concerns the clashing file alone; "Star.png" keeps its name under both.
    QCOMPARE(ed.cell(2, 2), u"Fotos\\Vögel\\Star.png"_s);
}

void TestFolderLoad::cancelBeforeTaking()
{
    FolderEditor ed;
    ed.put(u"Amsel.png"_s);
    FolderPreview* p = ed.openFolder();
    QVERIFY(p);
    QTest::mouseClick(p->CancelButton, Qt::LeftButton);
    QTRY_VERIFY(!ed.form.folderPreview());
    QCOMPARE(ed.cell(1, 1), QString());
    // The topic's folder is made when entries are taken, not when the preview opens, so a cancel
    // leaves no empty folder behind.
    QVERIFY(!QFileInfo::exists(ed.data(u"Fotos/Vögel"_s)));
    QVERIFY(ed.form.changesSaved);
    QVERIFY(ed.world.dialogs.informations.isEmpty());
}

void TestFolderLoad::cancelWhileCopying()
{
    FolderEditor ed;
    ed.name(1, 1);
    // Large camera pictures take a while each, so most are still to come when "Abbrechen" is pressed.
    const QString first = ed.put(u"Bild 1.jpg"_s, 2400, 1800, "JPG");
    // Copying the finished file is much quicker than compressing 59 more large pictures.
    for (int i = 2; i <= 60; ++i)
        QVERIFY(QFile::copy(first, ed.source.filePath(u"Bild %1.jpg"_s.arg(i))));
    FolderPreview* p = ed.openFolder();
    QVERIFY(p);
    // Clicked directly and not through take, which would wait until the copying had ended and
    // leave nothing to cancel.
    QTest::mouseClick(p->TakeButton, Qt::LeftButton);
    QVERIFY(p->Progress->isVisible());
    QVERIFY(!p->TakeButton->isVisible());
    QTest::mouseClick(p->CancelButton, Qt::LeftButton);
    QVERIFY(!p->CancelButton->isEnabled());
    QVERIFY(QTest::qWaitFor([&ed] { return !ed.form.folderPreview(); }, 30000));

    // What was copied before the cancel is in the table, in order, after the entry there was.
    int taken = 0;
    // Entry 1 was there before, so "Bild 1" is in row 2 and 71 rows remain up to row 72. The
    // number taken depends on the speed of the machine, so it is counted here.
    while (taken < 71 && !ed.cell(1, 2 + taken).isEmpty()) {
        QCOMPARE(ed.cell(1, 2 + taken), u"Bild %1"_s.arg(taken + 1));
        QCOMPARE(QImageReader(ed.data(u"Fotos/Vögel/Bild %1.jpg"_s.arg(taken + 1))).size(), QSize(500, 375));
        ++taken;
    }
    QVERIFY2(taken < 60, "the cancel left nothing out");
    // As many files as entries: a picture copied when the cancel came must not stay in the folder
    // without its row.
    QCOMPARE(QDir(ed.data(u"Fotos/Vögel"_s)).entryList(QDir::Files).size(), taken);
    QCOMPARE(ed.world.dialogs.informations.size(), 1);
    const QString told = ed.world.dialogs.informations.constFirst();
    QVERIFY2(told.contains(u"Abgebrochen: Die übrigen der 60 ausgewählten Bilder wurden nicht übernommen."_s),
             qPrintable(told));
    // The plural wording starts at two. With three taken, the message names the entries 2 to 4.
    if (taken > 1)
        QVERIFY2(told.startsWith(u"%1 Einträge wurden übernommen (Nr. 2 bis %2)."_s.arg(taken).arg(taken + 1)),
                 qPrintable(told));
    QVERIFY(!ed.form.changesSaved);
}

void TestFolderLoad::droppedFiles()
{
    FolderEditor ed;
    const QString a = ed.put(u"Meise.png"_s);
    const QString b = ed.put(u"Fink.png"_s);
    testsupport::writeBytes(ed.source.filePath(u"liste.txt"_s), "x");
    QTest::mouseClick(ed.form.Button5, Qt::LeftButton); // the table shown
    // The table is a scroll area, so mouse and drag events arrive at its viewport.
    QWidget* target = ed.form.StringGrid1->viewport();
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(ed.source.filePath(u"liste.txt"_s))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The preview may open from the event loop after the drop has been handled, so the test waits
    // for it.
    QTRY_VERIFY(ed.form.folderPreview());
    FolderPreview* p = ed.form.folderPreview();
    // Dropped with "Meise" first, the pictures are still listed by name.
    QCOMPARE(previewRows(p), (QStringList{u"Fink|Fink.png||x"_s, u"Meise|Meise.png||x"_s}));
    QCOMPARE(p->Skipped->toPlainText(), u"liste.txt – kein Bild"_s);
    QVERIFY(ed.take(p));
    QCOMPARE(ed.cell(1, 1), u"Fink"_s);
    QCOMPARE(ed.cell(1, 2), u"Meise"_s);
}

// The include below must follow the class, since Q_OBJECT in a .cpp file puts its generated code
// there.
QTEST_MAIN(TestFolderLoad)
#include "tst_folderload.moc"
