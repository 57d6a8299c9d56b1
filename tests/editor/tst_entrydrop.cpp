// Tests of single files dropped onto the entry: a picture onto the picture area, a sound onto
// "Sound hinzufügen" or the play button, and the drops that are refused with a message.
#include "editor/tform1.h"
#include "support/editorfixture.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds to the editor fixture what a drop test needs: source files, a point for a control, and the
// drag itself. The events go straight to the form instead of through the system, so the form has
// to decide from the position what lies under them.
struct Editor : EditorFixture
{
    Editor() : EditorFixture(u"Vögel"_s) {}
    // A .png name gets a real 30 x 20 picture with its pixels left unset, since only its being
    // readable counts. Other names, liste.txt included, get wave-like bytes ending in the name, so
    // two files of different names differ in content too.
    QString file(const QString& name)
    {
        const QString path = elsewhere.filePath(name);
        if (name.endsWith(u".png"_s))
            QImage(QSize(30, 20), QImage::Format_RGB32).save(path);
        else
            testsupport::writeBytes(path, "RIFF....WAVEfmt " + name.toUtf8());
        return path;
    }
    // Gives a point in the form's coordinates. "picture" is not looked up but stands for a fixed
    // spot; any other text must be the object name of an existing child of the form.
    QPoint placeOf(const char* control) const
    {
        if (qstrcmp(control, "picture") == 0)
            return QPoint(580, 200); // inside the picture area, also with no picture shown
        const auto* w = form.findChild<QWidget*>(QLatin1String(control));
        return w->mapTo(&form, w->rect().center());
    }
    // Drags the files over the place and drops them; whether the window took the drop.
    bool drop(const QPoint& at, const QStringList& files)
    {
        // The events hold only a pointer to this object, so it has to outlive all three of them.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        mime.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        // As in a real drag, a place that does not accept the move gets no drop, so false here
        // means turned away before the drop. Whether the enter event was accepted is not looked
        // at.
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &dropped);
        QCoreApplication::processEvents(); // the import runs after the drop has ended
        return dropped.isAccepted();
    }
    // Reads the row of the entry shown now: after goToEntry(2) the same call looks at row 2.
    QString cell(int col) const { return form.StringGrid1->cell(col, form.entryIndex); }
};

} // namespace

class TestEntryDrop : public QObject
{
    Q_OBJECT
private slots:
    void takenLikeTheDialogsChoice_data();
    void takenLikeTheDialogsChoice();
    void refused_data();
    void refused();
    void notOverOtherControls();
    void overwriteQuestionAsWithTheDialog();
};

void TestEntryDrop::takenLikeTheDialogsChoice_data()
{
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    // Column 2 holds an entry's picture path and column 3 its sound path, both stored with
    // backslashes.
    QTest::newRow("picture onto the picture area")
        << "picture"_ba << u"amsel.png"_s << 2 << u"Fotos\\Vögel\\amsel.png"_s;
    QTest::newRow("sound onto Sound hinzufügen")
        << "Button16"_ba << u"amsel.wav"_s << 3 << u"Sound\\Vögel\\amsel.wav"_s;
    QTest::newRow("mp3 in capitals") << "Button16"_ba << u"AMSEL.MP3"_s << 3 << u"Sound\\Vögel\\AMSEL.MP3"_s;
}

void TestEntryDrop::takenLikeTheDialogsChoice()
{
    QFETCH(QByteArray, place);
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(QString, stored);
    Editor e;
    e.goToEntry(2);
    QVERIFY(e.drop(e.placeOf(place.constData()), {e.file(name)}));
    QCOMPARE(e.cell(column), stored);
    // The stored path has backslashes, the disk has slashes: Fotos\Vögel\amsel.png is looked for
    // as Fotos/Vögel/amsel.png. The replacement works on a copy because replace() changes the
    // string it is called on.
    QVERIFY(QFileInfo::exists(e.world.path(QString(stored).replace(u'\\', u'/'))));
    QVERIFY(e.world.dialogs.fileDialogs.isEmpty()); // no dialog: the drop is the choice
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
    QVERIFY(!e.form.changesSaved);
    if (column == 2)
        QVERIFY(e.form.Panel2->isVisible());
    else
        QVERIFY(e.form.BitBtn3->isVisible());
}

void TestEntryDrop::refused_data()
{
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");
    QTest::newRow("sound onto the picture")
        << "picture"_ba << QStringList{u"amsel.wav"_s}
        << u"„amsel.wav“ ist keine Bilddatei. Hierher gehört ein Bild, wie „Bild laden“ es übernimmt."_s;
    QTest::newRow("picture onto the sound button")
        << "Button16"_ba << QStringList{u"amsel.png"_s}
        << u"„amsel.png“ ist keine Sounddatei. Hierher gehört ein Sound (wav oder mp3), wie „Sound hinzufügen“ ihn "
           u"übernimmt."_s;
    QTest::newRow("text file") << "picture"_ba << QStringList{u"liste.txt"_s}
                               << u"„liste.txt“ ist keine Bilddatei. Hierher gehört ein Bild, wie „Bild laden“ es "
                                  u"übernimmt."_s;
    QTest::newRow("two pictures") << "picture"_ba << QStringList{u"a.png"_s, u"b.png"_s}
                                  << u"Bitte nur ein Bild auf einmal hierher ziehen. Viele Bilder auf einmal nimmt "
                                     u"die Tabelle oder „Ordner laden“."_s;
    QTest::newRow("two sounds") << "Button16"_ba << QStringList{u"a.wav"_s, u"b.wav"_s}
                                << u"Bitte nur einen Sound auf einmal hierher ziehen."_s;
}

// The window still takes a wrong file: drop() returns true and the refusal comes as exactly one
// information. The entry must stay as it was, with no picture or sound path and nothing marked as
// changed.
void TestEntryDrop::refused()
{
    QFETCH(QByteArray, place);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    Editor e;
    QStringList files;
    for (const QString& n : names)
        files << e.file(n);
    QVERIFY(e.drop(e.placeOf(place.constData()), files));
    QCOMPARE(e.world.dialogs.informations, QStringList{message});
    QVERIFY(e.cell(2).isEmpty());
    QVERIFY(e.cell(3).isEmpty());
    QVERIFY(e.form.changesSaved);
}

// Here the move itself is not accepted, so drop() returns false without sending the drop, and no
// message may appear. In refused() the drop is taken first and then answered.
void TestEntryDrop::notOverOtherControls()
{
    Editor e;
    const QString picture = e.file(u"amsel.png"_s);
    QVERIFY(!e.drop(e.placeOf("Button3"), {picture}));
    QVERIFY(!e.drop(e.placeOf("Edit1"), {picture}));
    // The help text lies over the picture area while it is shown.
    QTest::mouseClick(e.form.Button6, Qt::LeftButton);
    // The same point takes a picture in takenLikeTheDialogsChoice(); only the help text shown by
    // the click makes the difference.
    QVERIFY(!e.drop(e.placeOf("picture"), {picture}));
    QVERIFY(e.cell(2).isEmpty());
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
}

void TestEntryDrop::overwriteQuestionAsWithTheDialog()
{
    Editor e;
    const QString sound = e.file(u"amsel.wav"_s);
    QVERIFY(e.drop(e.placeOf("Button16"), {sound}));
    e.goToEntry(2);
    // The play button is visible only while the entry has a sound: drop onto it in entry 1.
    QTest::mouseClick(e.form.BitBtn1, Qt::LeftButton);
    QVERIFY(e.form.BitBtn3->isVisible());
    // The same source file a second time: its copy from the first drop already lies in the project
    // folder under that name, which brings up the question.
    QVERIFY(e.drop(e.placeOf("BitBtn3"), {sound}));
    QCOMPARE(e.world.dialogs.questions,
             QStringList{u"Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich "
                         u"überschreiben?"_s});
    // The test sets no answer itself, so the fake's own answer to the question decides; it leads
    // to this request to rename.
    QCOMPARE(e.world.dialogs.informations, QStringList{u"Bitte erst die zweite Datei umbenennen und dann laden!"_s});
}

QTEST_MAIN(TestEntryDrop)
#include "tst_entrydrop.moc"
