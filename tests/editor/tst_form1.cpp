// The main window as a teacher uses it: start, stepping through the entries, typing names and
// the topic, deleting, the table, saving, loading and the question on closing.
#include "app/application.h"
#include "editor/tform1.h"
#include "exercise/grid.h"
#include "exercise/gridtext.h"
#include "exercise/programfolder.h"
#include "platform/formstyle.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include "support/fakes.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the main window over a program folder made for the test, with scripted dialogs, sound and
// screen, and compares its controls, its table and the files on disk. A test builds an Editor,
// queues the answers and files the dialogs are to give, acts by clicks and keys, and reads what
// the fakes recorded. The table StringGrid1, entryIndex and changesSaved are the state that
// moving, typing, saving and closing share. Queues have to be filled before the click that asks,
// since a dialog is answered while that click is handled.
const QString kPlaceholder = u"Artenname bitte hier eintragen."_s;
// Told when "weiter" is pressed at entry 72, the last one.
const QString kEndOfFile = u"Dateiende erreicht, bitte eine neue Datei beginnen."_s;

// One main window over a fresh program folder with scripted fakes.
struct Editor
{
    // The order of these three matters: members are destroyed from the last to the first, so the
    // window goes before the registry and the services it was built with.
    FakeWorld world;
    FormRegistry forms;
    std::unique_ptr<TForm1> form;

    // Builds the window without showing it, so that a test can set up the world before and look at
    // the state before the first show. The registry gets a plain pointer; the window belongs to
    // this struct.
    void create(const QStringList& args = {})
    {
        form = std::make_unique<TForm1>(world.services, forms, world.folders(), world.appSettings(), args);
        forms.add(form.get());
    }
    bool createAndShow(const QStringList& args = {})
    {
        create(args);
        form->show();
        // The result is kept until the events below have run, so that a caller sees the start
        // messages even though the exposure was tested first.
        const bool exposed = QTest::qWaitForWindowExposed(form.get());
        QCoreApplication::processEvents(); // the start's messages come once the window is on the screen
        return exposed;
    }
    QString cell(int col, int row) const { return form->StringGrid1->cell(col, row); }
    void setCell(int col, int row, const QString& text) { form->StringGrid1->setCell(col, row, text); }
    // Takes a path as the table stores it, with backslashes, and gives the place on disk:
    // "Fotos\V\a.png" lies in Fotos/V below the program folder.
    QString file(const QString& stored) const { return world.path(programfolder::toLocal(stored)); }
    bool putFile(const QString& stored, const QByteArray& bytes) const
    {
        // The folders on the way are made first, since writing a file does not create them. The
        // same holds for putPicture.
        QDir().mkpath(QFileInfo(file(stored)).absolutePath());
        return testsupport::writeBytes(file(stored), bytes);
    }
    bool putPicture(const QString& stored, int w, int h, const char* format) const
    {
        QDir().mkpath(QFileInfo(file(stored)).absolutePath());
        return testsupport::writePicture(file(stored), w, h, format);
    }
    // Names entries first..last "N<number>".
    void nameEntries(int first, int last)
    {
        // Written straight into the table, without keys, so the fields of the window take the
        // names up at the next move.
        for (int r = first; r <= last; ++r) {
            setCell(0, r, QString::number(r));
            setCell(1, r, u"N%1"_s.arg(r));
        }
    }
};

// A click as the user makes it: only on a control that is shown and enabled.
[[nodiscard]] bool click(QAbstractButton* button)
{
    // A test must fail here when the user could not have pressed the button, instead of going on
    // with a press that had no effect. Callers are made to look at the result by nodiscard.
    if (!button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Stops at the first click that is not possible. With zero times it does nothing and succeeds,
// which deleteEntry relies on for entry 1.
[[nodiscard]] bool clickTimes(QAbstractButton* button, int times)
{
    for (int i = 0; i < times; ++i)
        if (!click(button))
            return false;
    return true;
}

// Key by key, with press and release, as typing does; also for letters beyond ASCII.
void typeText(QWidget* widget, const QString& text)
{
    // The key code is that of the capital letter, as Qt defines it, while the text carries the
    // letter itself: "ö" is sent with the code of "Ö". Capitals need no Shift, because the field
    // takes the text.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}

// The name as a teacher types it: a click into the field selects its text, typing replaces it.
void enterName(TForm1& form, const QString& name)
{
    // The text is selected from the event loop after the click, so events are run before typing.
    // Otherwise the letters could be added to the placeholder.
    QTest::mouseClick(form.Edit1, Qt::LeftButton);
    QCoreApplication::processEvents();
    typeText(form.Edit1, name);
}

// Ends each record with CR and LF, so {",V", "1,Amsel"} becomes two lines. The first record is the
// title row, which has an empty number and then the topic.
QByteArray exerciseFile(const QList<QByteArray>& records)
{
    QByteArray out;
    for (const QByteArray& r : records)
        out += r + "\r\n";
    return out;
}

// Root, and some file systems, ignore permission bits; the rows that rely on them skip there.
bool permissionsBite(const QString& folder)
{
    const QString probe = folder + u"/probe"_s;
    testsupport::writeBytes(probe, "x");
    QFile::setPermissions(probe, QFileDevice::WriteOwner);
    QFile f(probe);
    // The probe was left with the right to write alone. If it can be read all the same, the
    // permission bits have no effect for this user, and a test of an unreadable file would prove
    // nothing.
    const bool bites = !f.open(QIODevice::ReadOnly);
    // Given back before the probe is removed, so that no file with odd rights remains on a system
    // that refuses.
    QFile::setPermissions(probe, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(probe);
    return bites;
}

// Reads a saved file into a table of its own, apart from the window. A failed read gives a warning
// and still returns a table, so the caller's comparison fails instead of meeting a null pointer.
std::unique_ptr<Grid> readBack(const QString& path)
{
    auto g = std::make_unique<Grid>();
    QString error;
    if (!gridtext::readFile(*g, path, &error))
        qWarning() << error;
    return g;
}

// The column widths as designed, whatever columns a load brought.
QList<int> columnWidths(const StringGrid* grid)
{
    QList<int> widths;
    // The list has one width per column, so comparing it also checks the number of columns.
    for (int c = 0; c < grid->colCount(); ++c)
        widths << grid->columnWidth(c);
    return widths;
}

// Recognises an open cell editor as the focused line edit whose parent is the table's viewport.
// The parent has to be tested, because the name field of the window is a line edit too. Null means
// that no cell is being edited.
QLineEdit* openCellEditor(StringGrid* grid)
{
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return focus && focus->parent() == grid->viewport() && focus->isVisible() ? focus : nullptr;
}

// The model does not count the fixed rows, which are shown as the header. With one fixed row,
// table row 3 is model row 2.
QModelIndex indexOf(StringGrid* grid, int col, int row)
{
    return grid->model()->index(row - grid->grid().fixedRows(), col);
}

// Scrolls first, since the rectangle of a cell out of sight lies outside the viewport and the
// click would miss it.
void clickCell(StringGrid* grid, int col, int row, bool twice = false)
{
    const QModelIndex i = indexOf(grid, col, row);
    grid->scrollTo(i);
    const QPoint at = grid->visualRect(i).center();
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

namespace {

// The parent folder has to exist before mkfifo is called. The result is false if either step
// fails, for example when something already has that name.
bool makeFifo(const QString& localPath)
{
    return QDir().mkpath(QFileInfo(localPath).absolutePath()) &&
           mkfifo(QFile::encodeName(localPath).constData(), 0600) == 0;
}

} // namespace

// The tests build their own windows and folders and pass nothing on to each other. What they share
// is the set-up of the application in initTestCase, which Qt Test runs before the rest.
class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // Start.
    void germanTranslations();
    void iconAndDesktopEntryOfEveryWindow();
    void controlsAtStart_data();
    void controlsAtStart();
    void appearanceAtStart();
    void placementAndSmallScreen_data();
    void placementAndSmallScreen();
    void fiveWindowsInOrder();
    void startWithFile_data();
    void startWithFile();
    void startWithFileKeepsItsColumns();
    void startWithPipeAsPicture();
    void startWithBadFile_data();
    void startWithBadFile();
    void startMessagesComeOverTheShownWindow_data();
    void startMessagesComeOverTheShownWindow();

    // Navigation.
    void weiterStopsAt72();
    void zurueckStaysAt1AndTopicOnlyAtEntry1();
    void nameFieldDeleteAndSoundButtonFollowTheEntry();
    void pictureOfTheEntry_data();
    void pictureOfTheEntry();
    void pictureSizeChangesBetweenJpegAndOthers();

    // Typing.
    void typingTheName_data();
    void typingTheName();
    void typingTheTopic();

    // Deleting.
    void deleteEntry_data();
    void deleteEntry();
    void deleteInATableOfOneEntry();

    // The table.
    void tabFollowsTheReadingOrder();
    void tableToggle();
    void tableTypingInNameColumn();
    void tableKeysLeaveTheShownName_data();
    void tableKeysLeaveTheShownName();
    void tableSoundColumnNotEditable_data();
    void tableSoundColumnNotEditable();

    // Saving and loading.
    void saveOffersTopicInDateien();
    void saveTargets_data();
    void saveTargets();
    void saveCancelled();
    void saveFails_data();
    void saveFails();
    void saveWhenDateienCannotBeMade();
    void loadRoundTrip();
    void load_data();
    void load();
    void loadAsksAboutUnsavedChanges_data();
    void loadAsksAboutUnsavedChanges();
    void loadCancelledShowsEntry1();
    void loadUnreadable();

    // Closing.
    void closeQuestion_data();
    void closeQuestion();
    void closeOfTheWindowWhileItAsks_data();
    void closeOfTheWindowWhileItAsks();
};

void TestForm1::initTestCase()
{
    // The translations, the icon and the desktop file name belong to the application object, so
    // they have to be in place before a test builds a window. The cast succeeds because QTEST_MAIN
    // makes a QApplication here.
    application::setUp(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// ---- Start ----

void TestForm1::germanTranslations()
{
    // Message boxes and file dialogs use Qt's own texts, which stay English unless a translator
    // for them is installed in the application.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Ja"_s);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Ja"_s);
    QCOMPARE(box.button(QMessageBox::No)->text(), u"&Nein"_s);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), u"Datei&name:"_s);
}

void TestForm1::iconAndDesktopEntryOfEveryWindow()
{
    // The desktop finds the menu entry by this name; a mismatch leaves the windows without it.
    const QString packaging = QStringLiteral(NAMFINDEL_SOURCE_DIR "/packaging/");
    // The name is taken from the running application and looked up among the packaged files, so
    // changing one without the other fails here.
    QVERIFY(QFileInfo::exists(packaging + QGuiApplication::desktopFileName() + u".desktop"_s));
    // The icon of the windows is the one installed for the menu, at every size drawn for it.
    FakeWorld world;
    FormRegistry forms;
    application::createForms(world.services, forms, world.folders(), {});
    QMessageBox box;
    QList<QWidget*> windows = forms.forms();
    // The message box joins the list because it has no icon of its own and must get the
    // application's. It lives on the stack, so it may not be among the windows deleted at the end.
    windows.append(&box);
    for (const int size : {16, 48, 256}) {
        const QImage drawn(packaging + u"icons/hicolor/%1x%1/apps/"_s.arg(size) + QGuiApplication::desktopFileName() +
                           u".png"_s);
        QVERIFY(!drawn.isNull());
        for (QWidget* w : windows) {
            const QImage shown = w->windowIcon().pixmap(size).toImage();
            // Both pictures are brought to one format first, so that the comparison depends on the
            // pixels and not on how the file or the pixmap stores them.
            QVERIFY2(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                         drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     qPrintable(w->objectName() + u" at "_s + QString::number(size)));
        }
    }
    // The registry holds plain pointers, so the test deletes the windows itself, while the world
    // they use is still alive. The list is fetched again from the registry and does not include
    // the box.
    qDeleteAll(forms.forms());
}

// The caption is compared for buttons, labels and line edits. For panels, memos and the image the
// empty text just fills the column, and their visibility is what counts.
void TestForm1::controlsAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");
    const auto row = [](const char* name, const QString& caption, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << caption << visible;
    };
    row("Label1", u"Hier die Übungen erstellen!"_s, true);
    row("Edit3Label", u"Thema:"_s, true);
    row("Edit3", QString(), true);
    row("Button1", u"Ende"_s, true);
    row("Button4", u"Datei speichern"_s, true);
    row("Edit1Label", u"Name:"_s, true);
    row("Edit1", kPlaceholder, true);
    row("Button16", u"Sound hinzufügen"_s, true);
    row("BitBtn1", u"   zurück"_s, true);
    row("Label4", u"Nr.:"_s, true);
    row("Edit2", u"1"_s, true);
    row("BitBtn2", u"weiter   "_s, true);
    row("Button2", u"Bild laden"_s, true);
    row("Button12", u"delete"_s, false);
    row("Button14", u"Bild aus Clipboard"_s, true);
    row("Label2", u"Hier üben + spielen:"_s, true);
    row("Button3", u"Datei laden"_s, true);
    row("Button7", u"Lerne die Namen"_s, true);
    row("Button10", u"Multiple Choice"_s, true);
    row("Button8", u"Lernspiele"_s, true);
    row("Button20", u"Einstellungen"_s, true);
    row("Label3", u"Informationen:"_s, true);
    row("Button6", u"Anleitung"_s, true);
    row("Button15", u"Urheberrechte"_s, true);
    row("Button9", u"Homepage"_s, true);
    row("Button5", u"Tabelle einblenden"_s, true);
    row("Panel1", QString(), false);
    row("Panel2", QString(), false);
    row("Button13", u"Namen zum Drucken exportieren"_s, false);
    row("BitBtn3", QString(), false);
    row("Button11", QString(), false);
    row("Memo1", QString(), false);
    row("Memo2", QString(), false);
    row("Image1", QString(), true);
}

void TestForm1::controlsAtStart()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    Editor ed;
    QVERIFY(ed.createAndShow());
    // Found by object name, so a control whose object name changes fails here even if the member
    // of the class is still called the same.
    auto* w = ed.form->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->isVisible(), visible);
    // The type decides how the text is read; a control of another kind passes this point without a
    // comparison.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(b->text(), caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        QCOMPARE(l->text(), caption);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        QCOMPARE(e->text(), caption);
}

void TestForm1::appearanceAtStart()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    QCOMPARE(f.windowTitle(), u"Quillbramen Namfindel"_s);
    QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(formStyle(&f), FormStyle::SystemStayOnTop);
    QCOMPARE(f.entryIndex, 1);
    QVERIFY(f.changesSaved);
    QVERIFY(!f.Edit3->isReadOnly());
    QVERIFY(!f.Edit2->isEnabled());

    // The background fills the client area; the arrows and the play symbol are there.
    QCOMPARE(f.Image1->picture().size(), QSize(1172, 750));
    // The picture measures 1172 by 750 and the window 1010 by 730, so it is the control, not the
    // picture, that has to match the client area.
    QCOMPARE(f.Image1->geometry(), f.rect());
    QVERIFY(!f.BitBtn1->icon().isNull());
    QVERIFY(!f.BitBtn2->icon().isNull());
    QVERIFY(!f.BitBtn3->icon().isNull());
    QCOMPARE(f.BitBtn2->layoutDirection(), Qt::RightToLeft); // arrow right of "weiter"
    const QColor colour(69, 112, 48);
    QCOMPARE(f.palette().color(QPalette::Window), colour);
    QCOMPARE(f.Panel2->palette().color(QPalette::Window), colour);

    // The empty exercise table.
    StringGrid* g = f.StringGrid1;
    // The title row and 72 entries make 73 rows.
    QCOMPARE(g->rowCountTotal(), 73);
    QCOMPARE(g->colCount(), 4);
    for (int r = 0; r < 73; ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY(g->cell(c, r).isEmpty());
    // The columns are number, name, picture and sound, in this order; the tests below use them by
    // their index 0 to 3.
    const QList<int> widths = {20, 200, 250, 250};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(g->columnWidth(c), widths[c]);
    QCOMPARE(f.StringGrid2->colCount(), 4);
    QCOMPARE(f.StringGrid2->rowCountTotal(), 73);
    QCOMPARE(f.Memo2->pos(), QPoint(14, 13));

    const QStringList menu = {u"kopieren"_s, u"drucken"_s, u"100% Seitenbreite"_s, u"80%"_s,
                              u"60%"_s,      u"50%"_s,     u"Programmende"_s};
    // Paired with the captions by position. The order is that of the menu and not of the numbers:
    // "MenuItem2" comes last, with "Programmende".
    const QStringList items = {u"MenuItem1"_s, u"MenuItem3"_s, u"MenuItem4"_s, u"MenuItem5"_s,
                               u"MenuItem6"_s, u"MenuItem7"_s, u"MenuItem2"_s};
    for (int i = 0; i < items.size(); ++i) {
        auto* a = f.findChild<QAction*>(items[i]);
        QVERIFY2(a, qPrintable(items[i]));
        QCOMPARE(a->text(), menu[i]);
    }
    // A start without a file on a screen that is large enough tells the user nothing.
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
}

// Up to a width of 1400 the window stays at its designed place of 180, 0. From 1401 it is centred:
// (1401 - 1010) / 2 is 195 without the half, and (900 - 730) / 2 is 85. The message about the
// screen starts at a height of 665, one below the 666 that is still enough.
void TestForm1::placementAndSmallScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<bool>("message");
    QTest::newRow("1400 wide: as designed") << QSize(1400, 900) << QPoint(180, 0) << false;
    QTest::newRow("1401 wide: centred") << QSize(1401, 900) << QPoint(195, 85) << false;
    QTest::newRow("full HD: centred") << QSize(1920, 1080) << QPoint(455, 175) << false;
    QTest::newRow("666 high: no message") << QSize(1280, 666) << QPoint(180, 0) << false;
    QTest::newRow("665 high: message") << QSize(1280, 665) << QPoint(180, 0) << true;
}

void TestForm1::placementAndSmallScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, topLeft);
    QFETCH(bool, message);
    Editor ed;
    // Set before the window is built, because the constructor already chooses the place, as the
    // first comparison shows.
    ed.world.env.screen = screen;
    ed.create();
    // Before the first show there is no frame, so the geometry itself is compared. Afterwards the
    // frame is there, and it is the frame's corner that has to lie at the same point.
    QCOMPARE(ed.form->geometry(), QRect(topLeft, QSize(1010, 730)));
    // Top and left are those of the frame: the title bar must stay on the screen.
    ed.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.form.get()));
    QCoreApplication::processEvents();
    QCOMPARE(ed.form->frameGeometry().topLeft(), topLeft);
    QCOMPARE(ed.form->size(), QSize(1010, 730));
    const QStringList expected = message ? QStringList{u"Der Bildschirm ist zu kein für das Programm, benutze lieber "
                                                       u"einen anderen Rechner"_s}
                                         : QStringList{};
    QCOMPARE(ed.world.dialogs.informations, expected);
}

void TestForm1::fiveWindowsInOrder()
{
    FakeWorld world;
    FormRegistry forms;
    TForm1* main = application::createForms(world.services, forms, world.folders(), {});
    const QStringList names = {u"Form1"_s, u"Form2"_s, u"Form3"_s, u"Form4"_s, u"Form5"_s};
    const QStringList captions = {u"Quillbramen Namfindel"_s, u"Quillbramen Namfindel"_s, u"Wo ist er, sie, es?"_s,
                                  u"Multiple Choice"_s, u"Scores"_s};
    QCOMPARE(forms.forms().size(), 5);
    // The main window is registered first, and it is also what createForms returns.
    QCOMPARE(forms.forms().constFirst(), main);
    for (int i = 0; i < 5; ++i) {
        QWidget* w = forms.forms().at(i);
        QCOMPARE(w->objectName(), names[i]);
        QCOMPARE(w->windowTitle(), captions[i]);
        // Building the windows shows none of them; that is left to the caller.
        QVERIFY(!w->isVisible());
        QVERIFY(w->isWindow());
    }
    QCOMPARE(forms.find(u"Form1"_s), main);
    QVERIFY(world.dialogs.allMessages().isEmpty());
    // Deleted before the world and the registry go out of scope at the end of the test.
    qDeleteAll(forms.forms());
}

void TestForm1::startWithFile_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << false;
    QTest::newRow("relative to the start folder") << true;
}

void TestForm1::startWithFile()
{
    QFETCH(bool, relative);
    Editor ed;
    QVERIFY(ed.putPicture(u"Fotos\\Vögel\\Amsel.jpg"_s, 160, 120, "JPG"));
    // Entry 1 has a picture and no sound, entry 2 a sound and no picture, so that the two fields
    // can be told apart after the start.
    QVERIFY(ed.putFile(u"Dateien\\Vögel.ueb"_s, exerciseFile({",Vögel,,", "1,Amsel,Fotos\\Vögel\\Amsel.jpg,",
                                                              "2,Meise,,Sound\\Vögel\\Meise.wav"})));
    QString arg = ed.file(u"Dateien\\Vögel.ueb"_s);
    if (relative) {
        // The test steps into Dateien, so that the bare file name means something there and
        // nowhere else.
        QVERIFY(QDir::setCurrent(ed.world.path(u"Dateien"_s)));
        arg = u"Vögel.ueb"_s;
    }
    QVERIFY(ed.createAndShow({arg}));
    TForm1& f = *ed.form;
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
    QCOMPARE(f.Edit1->text(), u"Amsel"_s);
    QCOMPARE(f.Edit2->text(), u"1"_s);
    QCOMPARE(f.Edit3->text(), u"Vögel"_s);
    QCOMPARE(f.entryIndex, 1);
    QVERIFY(f.changesSaved);
    QVERIFY(f.Panel2->isVisible());
    QVERIFY(f.Image2->hasPicture());
    QCOMPARE(f.Image2->size(), QSize(160, 120)); // a JPEG at its own size
    QVERIFY(f.BitBtn3->isVisible());             // shown at start even though entry 1 has no sound
    QCOMPARE(f.windowTitle(), u"Quillbramen Namfindel"_s);
    // By now the current folder is the program folder. A relative argument therefore has to be
    // resolved against the folder the program was started in, before that change. The folder of
    // the world ends with a slash, hence the one added here.
    QCOMPARE(QDir::currentPath() + u'/', ed.world.folder());
    QCOMPARE(ed.cell(3, 2), u"Sound\\Vögel\\Meise.wav"_s);
    QCOMPARE(columnWidths(f.StringGrid1), (QList<int>{20, 200, 250, 250}));
}

void TestForm1::startWithFileKeepsItsColumns()
{
    Editor ed;
    // Two fields in two records give a table of two columns and two rows. The start keeps this
    // size, while loading the same kind of file with the button makes four columns, as load()
    // expects.
    QVERIFY(ed.putFile(u"Dateien\\Kurz.ueb"_s, exerciseFile({",Kurz", "1,Eiche"})));
    QVERIFY(ed.createAndShow({ed.file(u"Dateien\\Kurz.ueb"_s)}));
    TForm1& f = *ed.form;
    QCOMPARE(f.StringGrid1->colCount(), 2);
    QCOMPARE(f.StringGrid1->rowCountTotal(), 2);
    QCOMPARE(f.StringGrid2->colCount(), 2);
    QCOMPARE(f.StringGrid2->rowCountTotal(), 2);
    // The two columns that are there keep their designed widths.
    QCOMPARE(columnWidths(f.StringGrid1), (QList<int>{20, 200}));
    QCOMPARE(f.Edit1->text(), u"Eiche"_s);
    QVERIFY(!f.Panel2->isVisible());
    QVERIFY(f.BitBtn3->isVisible());

    // Typing into a short table grows it instead of losing the name.
    QVERIFY(click(f.BitBtn2));
    enterName(f, u"Buche"_s);
    // Entry 2 lay below the last row of the file, so the table must have grown by a row before the
    // name could be stored.
    QCOMPARE(ed.cell(1, 2), u"Buche"_s);
}

// A picture path naming a pipe below the program folder must not hold up the start.
void TestForm1::startWithPipeAsPicture()
{
    Editor ed;
    // Opening a pipe for reading waits until something opens it for writing, which nothing here
    // does. A start that tried to read the picture would hang this test.
    QVERIFY(makeFifo(ed.world.path(u"Fotos/x/p.png"_s)));
    QVERIFY(ed.putFile(u"Dateien\\X.ueb"_s, exerciseFile({",X,,", "1,Rohr,Fotos\\x\\p.png,"})));
    QVERIFY(ed.createAndShow({ed.file(u"Dateien\\X.ueb"_s)}));
    QCOMPARE(ed.form->Edit1->text(), u"Rohr"_s);
    // The entry is shown with its name and without a picture, and the start goes on.
    QVERIFY(!ed.form->Panel2->isVisible());
    QVERIFY(!ed.form->Image2->hasPicture());
}

void TestForm1::startWithBadFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("unreadable") << u"unreadable"_s;
}

void TestForm1::startWithBadFile()
{
    QFETCH(QString, kind);
    Editor ed;
    const QString path = ed.file(u"Dateien\\Vögel.ueb"_s);
    // The folder is made for the three kinds alike, since the permission probe writes into it and
    // the missing file is to be the one thing that is wrong in the first row.
    QDir().mkpath(ed.world.path(u"Dateien"_s));
    if (kind == u"folder"_s) {
        // A folder under the name of the exercise exists, so a mere test for existence would not
        // find the problem.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"unreadable"_s) {
        if (!permissionsBite(ed.world.path(u"Dateien"_s)))
            QSKIP("file permissions are not enforced for this user");
        QVERIFY(testsupport::writeBytes(path, exerciseFile({",Vögel,,", "1,Amsel,,"})));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    QVERIFY(ed.createAndShow({path}));
    TForm1& f = *ed.form;
    QCOMPARE(ed.world.dialogs.informations.size(), 1);
    const QString message = ed.world.dialogs.informations.constFirst();
    // The message shows the path in the form the platform uses, so the test converts it in the
    // same way.
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(u"leeren Tabelle"_s), qPrintable(message));
    // After a failed start file the window has the same table as a start without one, 73 rows by 4
    // columns, and counts as saved.
    QCOMPARE(f.StringGrid1->rowCountTotal(), 73);
    QCOMPARE(f.StringGrid1->colCount(), 4);
    QVERIFY(ed.cell(1, 0).isEmpty() && ed.cell(1, 1).isEmpty());
    QCOMPARE(f.Edit1->text(), kPlaceholder);
    QVERIFY(f.Edit3->text().isEmpty());
    QVERIFY(!f.BitBtn3->isVisible());
    QVERIFY(!f.Panel2->isVisible());
    QVERIFY(f.changesSaved);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The three messages come from different parts of the start: the size of the screen, the reading
// of the exercise, and the picture of the first entry. They must wait for the window alike.
void TestForm1::startMessagesComeOverTheShownWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("small screen") << u"screen"_s << u"zu kein"_s;
    QTest::newRow("start file missing") << u"file"_s << u"leeren Tabelle"_s;
    QTest::newRow("entry 1's picture unreadable") << u"picture"_s << u"Amsel.png"_s;
}

// A box asked for before the main window is on the screen comes up alone, and the window
// appears later behind it.
void TestForm1::startMessagesComeOverTheShownWindow()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    Editor ed;
    QStringList args;
    if (kind == u"screen"_s)
        ed.world.env.screen = QSize(1024, 600);
    else if (kind == u"file"_s)
        args << ed.file(u"Dateien\\Fehlt.ueb"_s);
    // The file exists and has the right ending, but its bytes are no picture. It is written for
    // the three kinds and matters only where the exercise is passed as the argument.
    QVERIFY(ed.putFile(u"Fotos\\Vögel\\Amsel.png"_s, "kein Bild"));
    QVERIFY(ed.putFile(u"Dateien\\Vögel.ueb"_s, exerciseFile({",Vögel,,", "1,Amsel,Fotos\\Vögel\\Amsel.png,"})));
    if (kind == u"picture"_s)
        args << ed.file(u"Dateien\\Vögel.ueb"_s);
    // A list and not a single flag, so that a second message would show up as a second element.
    QList<bool> shownWhenAsked;
    // Called by the fake while a message is up. The pointer is tested first because a message from
    // within the constructor would come before ed.form is set, and the test should then fail and
    // not crash.
    ed.world.dialogs.whileInforming = [&] {
        shownWhenAsked << (ed.form && ed.form->isVisible() && ed.form->windowHandle() &&
                           ed.form->windowHandle()->isExposed());
    };
    ed.create(args);
    // Gives a message that was posted too early the chance to appear, so that the empty list below
    // means something.
    QCoreApplication::processEvents();
    QVERIFY(ed.world.dialogs.informations.isEmpty());

    ed.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.form.get()));
    QTRY_COMPARE(ed.world.dialogs.informations.size(), 1);
    QVERIFY2(ed.world.dialogs.informations.constFirst().contains(told),
             qPrintable(ed.world.dialogs.informations.constFirst()));
    // The box belongs to the main window, so it comes up over it.
    QCOMPARE(ed.world.dialogs.parents, QList<QWidget*>{ed.form.get()});
    QCOMPARE(shownWhenAsked, QList<bool>{true});

    // Told once: showing the window again asks nothing more.
    ed.form->hide();
    ed.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.form.get()));
    QCoreApplication::processEvents();
    QCOMPARE(ed.world.dialogs.informations.size(), 1);
}

// ---- Navigation ----

void TestForm1::weiterStopsAt72()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // From entry 1, 71 steps lead to entry 72.
    QVERIFY(clickTimes(f.BitBtn2, 71));
    QCOMPARE(f.entryIndex, 72);
    QCOMPARE(f.Edit2->text(), u"72"_s);
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
    QCOMPARE(ed.world.sound.stops, 71); // every move stops a playing sound

    // One press beyond the end brings the message and leaves the entry, its number and the sound
    // as they are.
    QVERIFY(click(f.BitBtn2));
    QCOMPARE(ed.world.dialogs.informations, QStringList{kEndOfFile});
    QCOMPARE(f.entryIndex, 72);
    QCOMPARE(f.Edit2->text(), u"72"_s);
    QCOMPARE(ed.world.sound.stops, 71); // beyond the end nothing else happens

    // The message must not block the way back: the next step goes to 71 and counts as move 72.
    QVERIFY(click(f.BitBtn1));
    QCOMPARE(f.entryIndex, 71);
    QCOMPARE(f.Edit2->text(), u"71"_s);
    QCOMPARE(ed.world.sound.stops, 72);
}

void TestForm1::zurueckStaysAt1AndTopicOnlyAtEntry1()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // At entry 1 "zurück" does not move and gives no message, unlike "weiter" at the other end.
    QVERIFY(click(f.BitBtn1));
    QCOMPARE(f.entryIndex, 1);
    QCOMPARE(f.Edit2->text(), u"1"_s);
    QVERIFY(!f.Edit3->isReadOnly());
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
    // The press still counts as a move for the sound, although the entry stays the same.
    QCOMPARE(ed.world.sound.stops, 1);

    QVERIFY(click(f.BitBtn2));
    QVERIFY(f.Edit3->isReadOnly());
    // Entry 2 and three steps more make 5, and one back gives 4. Coming from above must leave the
    // topic locked as long as entry 1 is not reached.
    QVERIFY(clickTimes(f.BitBtn2, 3));
    QVERIFY(click(f.BitBtn1));
    QCOMPARE(f.entryIndex, 4);
    QVERIFY(f.Edit3->isReadOnly());
    QVERIFY(clickTimes(f.BitBtn1, 3));
    QCOMPARE(f.entryIndex, 1);
    QVERIFY(!f.Edit3->isReadOnly());
}

void TestForm1::nameFieldDeleteAndSoundButtonFollowTheEntry()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // The cells are filled while entry 1 is shown, and the fields read them when a move reaches
    // the entry.
    ed.setCell(1, 2, u"Amsel"_s);
    ed.setCell(3, 2, u"Sound\\Vögel\\Amsel.wav"_s); // the button shows even when the file is missing
    ed.setCell(3, 3, u"Sound\\Vögel\\Drossel.wav"_s);

    QVERIFY(click(f.BitBtn2));
    QCOMPARE(f.Edit1->text(), u"Amsel"_s);
    // "delete" depends on the name and the play button on the sound; entry 3 below has one without
    // the other.
    QVERIFY(f.Button12->isVisible());
    QVERIFY(f.BitBtn3->isVisible());

    QVERIFY(click(f.BitBtn2)); // entry 3: a sound but no name
    QCOMPARE(f.Edit1->text(), kPlaceholder);
    QVERIFY(!f.Button12->isVisible());
    QVERIFY(f.BitBtn3->isVisible());

    QVERIFY(click(f.BitBtn2)); // entry 4: nothing
    QCOMPARE(f.Edit1->text(), kPlaceholder);
    QVERIFY(!f.BitBtn3->isVisible());

    // The same fields have to come out right when the entries are reached from the other side.
    QVERIFY(clickTimes(f.BitBtn1, 2));
    QCOMPARE(f.Edit1->text(), u"Amsel"_s);
    QVERIFY(f.Button12->isVisible());
    QVERIFY(f.BitBtn3->isVisible());

    QVERIFY(click(f.BitBtn1)); // entry 1: empty
    QCOMPARE(f.Edit1->text(), kPlaceholder);
    QVERIFY(!f.Button12->isVisible());
    QVERIFY(!f.BitBtn3->isVisible());
}

void TestForm1::pictureOfTheEntry_data()
{
    // The ending as it is written decides the size, not the content: "Amsel.JPG" holds a JPEG like
    // "Amsel.jpg", yet it is shown in the fixed area of 500 by 400 because its ending is in
    // capitals.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("format"); // empty: no file is made
    QTest::addColumn<QSize>("shownSize");   // empty: the picture panel is hidden
    QTest::newRow(".jpg at its own size") << u"Fotos\\Vögel\\Amsel.jpg"_s << "JPG"_ba << QSize(160, 120);
    QTest::newRow(".jpeg at its own size") << u"Fotos\\Vögel\\Amsel.jpeg"_s << "JPG"_ba << QSize(160, 120);
    QTest::newRow(".JPG in the fixed area") << u"Fotos\\Vögel\\Amsel.JPG"_s << "JPG"_ba << QSize(500, 400);
    QTest::newRow(".png in the fixed area") << u"Fotos\\Vögel\\Amsel.png"_s << "PNG"_ba << QSize(500, 400);
    QTest::newRow("missing file") << u"Fotos\\Vögel\\Fehlt.jpg"_s << QByteArray() << QSize();
    // Read as pictures, a pipe would block for ever and a device could give endless bytes.
    QTest::newRow("named pipe") << u"Fotos\\Vögel\\p.png"_s << "fifo"_ba << QSize();
    // The row climbs further than the program folder is deep. Going up from the root stays at the
    // root, so the path ends at /dev/null wherever the temporary folder lies.
    QTest::newRow("device") << u"..\\..\\..\\..\\..\\..\\..\\..\\dev\\null"_s << QByteArray() << QSize();
    QTest::newRow("empty cell") << QString() << QByteArray() << QSize();
}

void TestForm1::pictureOfTheEntry()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, format);
    QFETCH(QSize, shownSize);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // "fifo" is no picture format but a mark of this test that asks for a pipe in place of a file.
    if (format == "fifo")
        QVERIFY(makeFifo(ed.world.path(programfolder::toLocal(cell))));
    else if (!format.isEmpty())
        QVERIFY(ed.putPicture(cell, 160, 120, format.constData()));
    // Entry 2 gets the path. It is not shown yet, so nothing is read until the first move.
    ed.setCell(2, 2, cell);

    // Reached by "weiter" and again by "zurück".
    for (QPushButton* move : {f.BitBtn2, f.BitBtn2, f.BitBtn1}) {
        // The three moves lead from 1 to 2, on to 3 and back to 2. Entry 3 has no picture, so the
        // panel has to be cleared in between and filled again.
        QVERIFY(click(move));
        if (f.entryIndex != 2) {
            QVERIFY(!f.Panel2->isVisible());
            QVERIFY(!f.Image2->hasPicture());
            continue;
        }
        // A default QSize is not valid, which is how a row says that no picture may appear.
        QCOMPARE(f.Panel2->isVisible(), shownSize.isValid());
        QCOMPARE(f.Image2->hasPicture(), shownSize.isValid());
        if (shownSize.isValid()) {
            QCOMPARE(f.Image2->size(), shownSize);
            // The position of the picture is relative to its panel. Moved by the panel's own
            // position it is in the coordinates of the window, where the panel has to enclose it.
            QVERIFY(f.Panel2->geometry().contains(f.Image2->geometry().translated(f.Panel2->pos())));
            if (shownSize == QSize(500, 400))
                QCOMPARE(f.Image2->pictureRect().size(), QSize(160, 120)); // never blown up
        }
    }
}

void TestForm1::pictureSizeChangesBetweenJpegAndOthers()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // To fit into 500 by 400, the width of 800 is reduced by the factor 0.625. The height of 300
    // becomes 187.5, of which 187 remain.
    QVERIFY(ed.putPicture(u"Fotos\\V\\a.png"_s, 800, 300, "PNG"));
    QVERIFY(ed.putPicture(u"Fotos\\V\\b.jpg"_s, 200, 150, "JPG"));
    ed.setCell(2, 2, u"Fotos\\V\\a.png"_s);
    ed.setCell(2, 3, u"Fotos\\V\\b.jpg"_s);
    QVERIFY(click(f.BitBtn2));
    QCOMPARE(f.Image2->size(), QSize(500, 400));
    QCOMPARE(f.Image2->pictureRect().size(), QSize(500, 187)); // scaled proportionally into the area
    QVERIFY(click(f.BitBtn2));
    QCOMPARE(f.Image2->size(), QSize(200, 150));
    // A JPEG sets the control to its own size, so the next picture of another kind has to bring
    // back the 500 by 400; it must not stay at 200 by 150.
    QVERIFY(click(f.BitBtn1));
    QCOMPARE(f.Image2->size(), QSize(500, 400));
    QVERIFY(click(f.BitBtn2));
    QCOMPARE(f.Image2->size(), QSize(200, 150));
}

// ---- Typing ----

void TestForm1::typingTheName_data()
{
    // Keys are recorded in the row and played into the field by simulate, so one test serves for
    // letters and for keys without text.
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("name");
    QTestEventList letters;
    letters.addKeyClicks(u"Amsel"_s);
    QTest::newRow("letters replace the placeholder") << letters << u"Amsel"_s;
    QTestEventList arrow;
    arrow.addKeyClick(Qt::Key_Right);
    // The arrow leaves the text alone, yet the text of the field is stored. The placeholder
    // thereby becomes the name of the entry, and "delete" appears for it.
    QTest::newRow("a key that changes nothing stores the placeholder") << arrow << kPlaceholder;
}

void TestForm1::typingTheName()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, name);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // Entry 3 is used, so that a name stored in a fixed row and not in that of the shown entry
    // would be noticed.
    QVERIFY(clickTimes(f.BitBtn2, 2));
    QVERIFY(!f.Button12->isVisible());

    QTest::mouseClick(f.Edit1, Qt::LeftButton);
    QTRY_COMPARE(f.Edit1->selectedText(), kPlaceholder); // a click selects the whole text
    keys.simulate(f.Edit1);
    QCOMPARE(ed.cell(1, 3), name);
    // The number of the entry is written together with its name.
    QCOMPARE(ed.cell(0, 3), u"3"_s);
    QVERIFY(!f.changesSaved);
    QVERIFY(f.Button12->isVisible());
    QCOMPARE(f.entryIndex, 3);
    QVERIFY(ed.cell(1, 1).isEmpty() && ed.cell(1, 2).isEmpty());
}

void TestForm1::typingTheTopic()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // Typed key by key, because it is the keys in the field that bring the topic into the title
    // cell.
    typeText(f.Edit3, u"Vögel"_s);
    QCOMPARE(ed.cell(1, 0), u"Vögel"_s);
    QVERIFY(f.changesSaved); // the topic alone is no change worth a question
    // Row 0 of the table is what the view shows as its header, so the topic appears over the
    // column of names.
    QCOMPARE(f.StringGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"Vögel"_s);
    for (int c : {0, 2, 3})
        QVERIFY(ed.cell(c, 0).isEmpty());

    QVERIFY(click(f.BitBtn2));
    typeText(f.Edit3, u"xyz"_s); // read-only above entry 1
    QCOMPARE(f.Edit3->text(), u"Vögel"_s);
    QCOMPARE(ed.cell(1, 0), u"Vögel"_s);
}

// ---- Deleting ----

void TestForm1::deleteEntry_data()
{
    QTest::addColumn<int>("named");   // entries 1..named have names
    QTest::addColumn<int>("deleted"); // the entry shown when "delete" is pressed
    QTest::addColumn<int>("shownAfter");
    QTest::newRow("entry 5 of 10") << 10 << 5 << 5;
    // Deleting ends with a step back and a step forward, which renews the fields. From entry 5
    // that leads over 4 to 5 again. At entry 1 the step back stays at 1 and the step forward goes
    // to 2, where the former entry 3 has moved up.
    QTest::newRow("entry 1 shows the former entry 3") << 10 << 1 << 2;
    // Nothing moves up into row 10 here, so the entry shown afterwards has no name and the
    // placeholder appears.
    QTest::newRow("the last named entry") << 10 << 10 << 10;
    QTest::newRow("entry 72 of 72") << 72 << 72 << 72;
}

void TestForm1::deleteEntry()
{
    QFETCH(int, named);
    QFETCH(int, deleted);
    QFETCH(int, shownAfter);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    ed.setCell(1, 0, u"Vögel"_s);
    ed.nameEntries(1, named);
    // The sound and the picture are put on the entry to be deleted alone, so that finding one of
    // them later shows that columns were mixed up.
    ed.setCell(3, deleted, u"Sound\\Vögel\\x.wav"_s);
    QVERIFY(ed.putPicture(u"Fotos\\Vögel\\x.jpg"_s, 50, 40, "JPG"));
    ed.setCell(2, deleted, u"Fotos\\Vögel\\x.jpg"_s);
    // A selected cell away from the shown entry, to see that rebuilding the rows leaves the
    // selection alone.
    f.StringGrid1->setCurrentCell(2, 8);

    // The names were written straight into the table, so the button is still hidden. At entry 1
    // this press stays where it is but renews the fields.
    QVERIFY(click(f.BitBtn1)); // shows entry 1 with its "delete" button
    QVERIFY(clickTimes(f.BitBtn2, deleted - 1));
    // Counted after the moves above, so that the difference is due to the deletion.
    const int stopsBefore = ed.world.sound.stops;
    QVERIFY(click(f.Button12));

    QCOMPARE(f.StringGrid1->rowCountTotal(), 73);
    QCOMPARE(f.StringGrid1->colCount(), 4);
    QCOMPARE(ed.cell(1, 0), u"Vögel"_s);
    for (int r = 1; r <= 72; ++r) {
        // The numbers are written anew in the 72 rows, also in those without a name.
        QCOMPARE(ed.cell(0, r), QString::number(r));
        // Rows above the deleted one stay and the others take the name from one row below. With
        // entry 5 of 10 deleted, row 5 has N6 and row 9 has N10. Row 10 would need entry 11, which
        // had no name, so it is empty.
        const int former = r < deleted ? r : r + 1;
        const QString name = former <= named && former <= 72 ? u"N%1"_s.arg(former) : QString();
        QCOMPARE(ed.cell(1, r), name);
    }
    // The deleted entry took its sound along.
    for (int r = 1; r <= 72; ++r)
        QVERIFY(ed.cell(3, r).isEmpty());
    QVERIFY(QFileInfo::exists(ed.file(u"Fotos\\Vögel\\x.jpg"_s))); // files stay on disk

    QCOMPARE(f.entryIndex, shownAfter);
    QCOMPARE(f.Edit2->text(), QString::number(shownAfter));
    const QString shownName = ed.cell(1, shownAfter);
    QCOMPARE(f.Edit1->text(), shownName.isEmpty() ? kPlaceholder : shownName);
    QCOMPARE(f.Button12->isVisible(), !shownName.isEmpty());
    QVERIFY(!f.changesSaved);
    QCOMPARE(ed.world.sound.stops, stopsBefore + 2); // renewed by "zurück" and "weiter"
    QCOMPARE(f.StringGrid1->currentRow(), 8);
    QCOMPARE(f.StringGrid1->currentCol(), 2);
    QCOMPARE(f.StringGrid1->columnWidth(1), 200);
}

void TestForm1::deleteInATableOfOneEntry()
{
    Editor ed;
    // The title and one entry make two rows. Taking the entry's row out would leave a table of
    // nothing but the title.
    QVERIFY(ed.putFile(u"Dateien\\Eins.ueb"_s, exerciseFile({",Eins,,", "1,Eiche,,"})));
    QVERIFY(ed.createAndShow({ed.file(u"Dateien\\Eins.ueb"_s)}));
    TForm1& f = *ed.form;
    QCOMPARE(f.StringGrid1->rowCountTotal(), 2);
    QVERIFY(click(f.BitBtn1)); // shows "delete" for the named entry 1
    QVERIFY(click(f.Button12));
    // Deleting also brings the short table of the file to its full 73 rows, with the numbers up to
    // 72.
    QCOMPARE(f.StringGrid1->rowCountTotal(), 73);
    QCOMPARE(ed.cell(1, 0), u"Eins"_s);
    QVERIFY(ed.cell(1, 1).isEmpty()); // emptied, not removed
    QCOMPARE(ed.cell(0, 72), u"72"_s);
    // The step back stays at entry 1 and the step forward leads to 2, as after deleting entry 1 of
    // a longer table.
    QCOMPARE(f.entryIndex, 2);
}

// ---- The table ----

void TestForm1::tabFollowsTheReadingOrder()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    // The focus moves by Tab in an active window, so the test waits for it to become active.
    QVERIFY(QTest::qWaitForWindowActive(ed.form.get()));
    TForm1& f = *ed.form;
    // Entry 2 gets a name and a sound, because hidden buttons are left out by Tab and the two
    // would be missing from the order.
    ed.setCell(1, 2, u"Amsel"_s);
    ed.setCell(3, 2, u"Sound\\V\\Amsel.wav"_s);
    QVERIFY(click(f.BitBtn2)); // entry 2: "delete" and the play button are shown
    f.Edit3->setFocus();
    QStringList visited;
    // Ends when a control comes up for the second time, that is when the round is complete. The
    // limit of 30 ends it if the focus gets caught in a circle that grows no further.
    for (int i = 0; i < 30 && !visited.contains(QApplication::focusWidget()->objectName()); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The order of the controls as the user reads them. Edit2 is not among them: it is disabled
    // and takes no focus.
    QStringList expected = {u"Edit3"_s,    u"Button1"_s,  u"Edit1"_s,   u"Button12"_s, u"Button16"_s, u"BitBtn3"_s,
                            u"Button4"_s,  u"BitBtn1"_s,  u"BitBtn2"_s, u"Button2"_s,  u"Button14"_s, u"Button17"_s,
                            u"Button18"_s, u"Button19"_s, u"Button3"_s, u"Button7"_s,  u"Button10"_s, u"Button8"_s,
                            u"Button20"_s, u"Button21"_s, u"Button6"_s, u"Button15"_s, u"Button9"_s,  u"Button5"_s};
    // The row of the entry's own sounds; "Aussprache erzeugen" is there where espeak-ng is.
    expected.insert(expected.indexOf(u"Button19"_s) + 1, u"Button23"_s);
    // Asks whether the button was hidden on purpose, and adds it behind its neighbour where it is
    // shown.
    if (!f.Button24->isHidden())
        expected.insert(expected.indexOf(u"Button23"_s) + 1, u"Button24"_s);
    QCOMPARE(visited, expected);
}

void TestForm1::tableToggle()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // One button opens and closes the table and changes its text accordingly; the export button
    // comes and goes with the table.
    QVERIFY(click(f.Button5));
    QVERIFY(f.Panel1->isVisible());
    QCOMPARE(f.Button5->text(), u"Tabelle ausblenden"_s);
    QVERIFY(f.Button13->isVisible());
    // The table covers neither the button that hides it, nor the export button, nor the name field.
    for (QWidget* w : {static_cast<QWidget*>(f.Button5), static_cast<QWidget*>(f.Button13),
                       static_cast<QWidget*>(f.Edit1), static_cast<QWidget*>(f.BitBtn2)}) {
        // childAt gives the topmost control at a point. Were the panel to lie over the button, the
        // panel or something inside it would be found there instead.
        const QPoint centre = w->mapTo(&f, w->rect().center());
        QCOMPARE(f.childAt(centre), w);
    }
    QVERIFY(f.rect().contains(f.Panel1->geometry()));

    QVERIFY(click(f.Button5));
    QVERIFY(!f.Panel1->isVisible());
    QCOMPARE(f.Button5->text(), u"Tabelle einblenden"_s);
    QVERIFY(!f.Button13->isVisible());
}

void TestForm1::tableTypingInNameColumn()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    // The cell editor is found through the focus, and the focus needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(ed.form.get()));
    TForm1& f = *ed.form;
    ed.nameEntries(1, 4);
    // The shown entry and the cell edited below are the same, since that is the case in which
    // table and name field have to follow each other.
    QVERIFY(clickTimes(f.BitBtn2, 2)); // entry 3 is shown
    QVERIFY(click(f.Button5));

    clickCell(f.StringGrid1, 1, 3);
    QTRY_VERIFY(openCellEditor(f.StringGrid1));
    QLineEdit* editor = openCellEditor(f.StringGrid1);
    QCOMPARE(editor->text(), u"N3"_s);
    // Opening the editor alone is no change; the flag may fall with the first key.
    QVERIFY(f.changesSaved);

    // Shift alone changes no text, which leaves the count of key releases as the thing tested: a
    // release reported by the editor and again by the table would give two.
    QSignalSpy keyUps(f.StringGrid1, &StringGrid::keyReleased);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
    QCOMPARE(keyUps.size(), 1); // one released key, one key-up
    const QString typed = u"Amsel"_s;
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), typed.at(i).toLatin1());
        // Compared after each letter, because the cell and the name field have to keep up with the
        // typing and not wait until the editor closes.
        QCOMPARE(ed.cell(1, 3), typed.left(i + 1)); // the first key replaced the old name
        QCOMPARE(f.Edit1->text(), typed.left(i + 1));
    }
    QVERIFY(!f.changesSaved);
    QCOMPARE(ed.cell(0, 3), u"3"_s);
    QCOMPARE(f.entryIndex, 3);

    // Mending a name in its middle: the cursor stays where the user types.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // Each letter is written to the cell while the editor is open. If that sent the cursor to the
    // end, typing "Sch" at the front would give "SAmselch" and not "SchAmsel".
    typeText(QApplication::focusWidget(), u"Sch"_s);
    QCOMPARE(ed.cell(1, 3), u"SchAmsel"_s);
    QCOMPARE(f.Edit1->text(), u"SchAmsel"_s);

    // The number column takes typing, and each key release writes the row number back.
    ed.setCell(0, 4, QString());
    // Row 4 was emptied of its number just before, so a "4" found afterwards was put back by the
    // key.
    clickCell(f.StringGrid1, 0, 4);
    QTRY_VERIFY(openCellEditor(f.StringGrid1));
    // End changes no text, so the number cannot come from the typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(ed.cell(0, 4), u"4"_s);

    // The picture column takes typing too; the name field keeps the shown entry's name.
    clickCell(f.StringGrid1, 2, 2);
    QTRY_VERIFY(openCellEditor(f.StringGrid1));
    typeText(QApplication::focusWidget(), u"Fotos"_s);
    // The path goes to entry 2 while entry 3 is shown, so nothing of it may reach the name field.
    QCOMPARE(ed.cell(2, 2), u"Fotos"_s);
    QCOMPARE(f.Edit1->text(), u"SchAmsel"_s);
}

void TestForm1::tableKeysLeaveTheShownName_data()
{
    // Entry 3 is shown throughout. The rows name cells that share its row, its column or neither,
    // since a path or a foreign name could reach the name field from any of them.
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::newRow("picture of the shown entry") << 2 << 3 << u"Fotos\\V\\x.jpg"_s;
    QTest::newRow("name of another entry") << 1 << 5 << u"Kleiber"_s;
    QTest::newRow("number of another entry") << 0 << 2 << u"7"_s;
    QTest::newRow("sound of the shown entry (not editable)") << 3 << 3 << u"zz"_s;
}

// A key in any other cell of the table leaves the shown entry's name in the name field, so that
// the next key released there cannot store a path or another entry's name as this one's.
void TestForm1::tableKeysLeaveTheShownName()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    Editor ed;
    QVERIFY(ed.createAndShow());
    QVERIFY(QTest::qWaitForWindowActive(ed.form.get()));
    TForm1& f = *ed.form;
    ed.nameEntries(1, 6);
    // Filled beforehand, so that the fields could take up a wrong text from these columns even
    // before a letter is typed.
    ed.setCell(2, 3, u"Fotos\\V\\alt.jpg"_s);
    ed.setCell(3, 3, u"Sound\\V\\N3.wav"_s);
    QVERIFY(clickTimes(f.BitBtn2, 2));
    QCOMPARE(f.Edit1->text(), u"N3"_s);
    QVERIFY(click(f.Button5));

    clickCell(f.StringGrid1, col, row);
    // Column 3 opens no editor, so waiting for one would fail there.
    if (col <= 2)
        QTRY_VERIFY(openCellEditor(f.StringGrid1));
    // Puts the cursor behind the old text, so the letters are added: "N5" and "Kleiber" give
    // "N5Kleiber", which the last line compares.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    typeText(QApplication::focusWidget(), typed);
    QCOMPARE(f.Edit1->text(), u"N3"_s);
    // Keys in the table count as a change even in the sound column, whose cell they leave alone.
    QVERIFY(!f.changesSaved);

    // The next key in the name field stores what it shows: the entry's own name.
    QTest::keyClick(f.Edit1, Qt::Key_End);
    QCOMPARE(ed.cell(1, 3), u"N3"_s);
    QCOMPARE(f.entryIndex, 3);
    if (col == 1)
        QCOMPARE(ed.cell(1, row), u"N%1"_s.arg(row) + typed);
}

void TestForm1::tableSoundColumnNotEditable_data()
{
    // Three ways into the cell. The one by Tab is tested apart because leaving an open editor by
    // Tab moves on to the next cell and would normally open an editor there.
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << u"click"_s;
    QTest::newRow("double click") << u"double"_s;
    QTest::newRow("tab from the picture cell") << u"tab"_s;
}

void TestForm1::tableSoundColumnNotEditable()
{
    QFETCH(QString, how);
    Editor ed;
    QVERIFY(ed.createAndShow());
    QVERIFY(QTest::qWaitForWindowActive(ed.form.get()));
    TForm1& f = *ed.form;
    const QString sound = u"Sound\\Vögel\\Amsel.wav"_s;
    ed.setCell(3, 2, sound);
    QVERIFY(click(f.Button5));

    if (how == u"tab"_s) {
        clickCell(f.StringGrid1, 2, 2);
        QTRY_VERIFY(openCellEditor(f.StringGrid1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        clickCell(f.StringGrid1, 3, 2, how == u"double"_s);
    }
    // The cell can still be selected; it is just closed to typing.
    QCOMPARE(f.StringGrid1->currentCol(), 3);
    QCOMPARE(f.StringGrid1->currentRow(), 2);
    QCoreApplication::processEvents(); // an editor, if one were coming, opens from the event loop
    QVERIFY(!openCellEditor(f.StringGrid1));
    // Without an editor the focus lies elsewhere in the window, and the letters go to whatever has
    // it. The sound must not be overwritten that way either.
    typeText(QApplication::focusWidget(), u"zz"_s);
    QCOMPARE(ed.cell(3, 2), sound);
    QCOMPARE(f.Edit1->text(), kPlaceholder); // the name field stays with entry 1, which has no name
    // The key release writes the number of the row, although the sound stays as it is.
    QCOMPARE(ed.cell(0, 2), u"2"_s);
    QVERIFY(!f.changesSaved);
}

// ---- Saving and loading ----

void TestForm1::saveOffersTopicInDateien()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    typeText(f.Edit3, u"Bäume"_s);
    enterName(f, u"Eiche"_s);
    // The save is made from entry 3, to see below that it does not move to another entry.
    QVERIFY(clickTimes(f.BitBtn2, 2));
    QVERIFY(!f.changesSaved);
    const QString target = ed.world.path(u"Dateien/Bäume.ueb"_s);
    ed.world.dialogs.files.enqueue(target);
    QVERIFY(click(f.Button4));

    QCOMPARE(ed.world.dialogs.fileDialogKinds, QStringList{u"save"_s});
    // What the window asked of the dialog is recorded by the fake and is compared as well as the
    // file that came out.
    const FileDialogOptions& o = ed.world.dialogs.fileDialogs.constFirst();
    QCOMPARE(o.initialFolder, ed.world.folder() + u"Dateien"_s);
    // The topic is offered without an ending; that is given to the dialog separately as the
    // default suffix.
    QCOMPARE(o.fileName, u"Bäume"_s);
    QCOMPARE(o.filters, QStringList{u"speichern als ** (*.ueb)"_s});
    QCOMPARE(o.defaultSuffix, u"ueb"_s);
    QVERIFY(ed.world.dialogs.errors.isEmpty());
    QVERIFY(f.changesSaved);
    QCOMPARE(f.entryIndex, 3);

    // Read back through a separate table, so that a file which was written wrongly is not hidden
    // by what the window still holds.
    const auto saved = readBack(target);
    // Empty rows are saved as well, so the file has the 73 rows of the table.
    QCOMPARE(saved->rowCountTotal(), 73);
    QCOMPARE(saved->colCount(), 4);
    QCOMPARE(saved->cell(1, 0), u"Bäume"_s);
    QCOMPARE(saved->cell(1, 1), u"Eiche"_s);
    QCOMPARE(saved->cell(0, 1), u"1"_s);

    // Saving again replaces the file without a question.
    enterName(f, u"x"_s);
    // The same target again. The change was typed at entry 3, which is where the next comparison
    // looks for it.
    ed.world.dialogs.files.enqueue(target);
    QVERIFY(click(f.Button4));
    QVERIFY(ed.world.dialogs.questions.isEmpty());
    QCOMPARE(readBack(target)->cell(1, 3), u"x"_s);
}

void TestForm1::saveTargets_data()
{
    QTest::addColumn<QString>("topic");
    // The name the dialog proposes, which is the last part of the topic once folders and a drive
    // letter are taken off. It is empty where nothing usable remains, as for "..".
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("chosen");  // below the program folder; "<outside>" is a folder elsewhere
    QTest::addColumn<QString>("written"); // below the program folder; "" when refused
    const auto row = [](const char* name, const QString& topic, const QString& offered, const QString& chosen,
                        const QString& written) { QTest::newRow(name) << topic << offered << chosen << written; };
    row("typed without extension", u"Bäume"_s, u"Bäume"_s, u"Dateien/Bäume"_s, u"Dateien/Bäume.ueb"_s);
    // The part behind the dot is not taken for an ending, so ".ueb" is added behind it.
    row("a dot in the name", u"Klasse 3.b"_s, u"Klasse 3.b"_s, u"Dateien/Klasse 3.b"_s, u"Dateien/Klasse 3.b.ueb"_s);
    row("with the extension", u"V"_s, u"V"_s, u"Dateien/V.ueb"_s, u"Dateien/V.ueb"_s);
    // Only the ending in small letters counts as present, so "V.UEB" gets another one and becomes
    // "V.UEB.ueb".
    row("extension in capitals", u"V"_s, u"V"_s, u"Dateien/V.UEB"_s, u"Dateien/V.UEB.ueb"_s);
    row("a folder below Dateien", u"V"_s, u"V"_s, u"Dateien/Klasse 3/V.ueb"_s, u"Dateien/Klasse 3/V.ueb"_s);
    row("absolute topic", u"/srv/x"_s, u"x"_s, u"Dateien/x.ueb"_s, u"Dateien/x.ueb"_s);
    row("topic with folders", u"Tiere\\Vögel"_s, u"Vögel"_s, u"Dateien/Vögel.ueb"_s, u"Dateien/Vögel.ueb"_s);
    row("topic with a drive letter", u"C:Bäume"_s, u"Bäume"_s, u"Dateien/Bäume.ueb"_s, u"Dateien/Bäume.ueb"_s);
    row("topic ..", u".."_s, QString(), u"Dateien/a.ueb"_s, u"Dateien/a.ueb"_s);
    row("chosen outside the program", u"V"_s, u"V"_s, u"<outside>/V.ueb"_s, QString());
    row("chosen in the program folder", u"V"_s, u"V"_s, u"V.ueb"_s, QString());
    // The path begins in Dateien as text but leads out of it again, so it has to be judged after
    // it is resolved.
    row("chosen by ..", u"V"_s, u"V"_s, u"Dateien/../V.ueb"_s, QString());
    // Without following the link, the target would seem to lie below Dateien although the file
    // would be written elsewhere.
    row("a link in Dateien to elsewhere", u"V"_s, u"V"_s, u"Dateien/Link/V.ueb"_s, QString());
}

// The save dialog offers the topic's file name in Dateien, and the file it returns is written
// there with ".ueb", or refused when it would lie anywhere else.
void TestForm1::saveTargets()
{
    QFETCH(QString, topic);
    QFETCH(QString, offered);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(ed.world.path(u"Dateien/Klasse 3"_s)));
    // The link points to the outside folder, which is also the one that must be empty at the end.
    QVERIFY(QFile::link(outside.path(), ed.world.path(u"Dateien/Link"_s)));
    f.Edit3->setText(topic);
    // setText sends no key, so the topic would stay in the field alone. One key without effect on
    // the text brings it into the title cell, from which the save dialog gets its name.
    QTest::keyClick(f.Edit3, Qt::Key_End);
    enterName(f, u"Eiche"_s);
    // The mark stands for a temporary folder whose path is not known when the rows are made. The
    // other choices are taken relative to the program folder.
    ed.world.dialogs.files.enqueue(chosen.startsWith(u"<outside>"_s) ? chosen.replace(u"<outside>"_s, outside.path())
                                                                     : ed.world.path(chosen));
    QVERIFY(click(f.Button4));

    QCOMPARE(ed.world.dialogs.fileDialogs.constFirst().fileName, offered);
    QCOMPARE(ed.world.dialogs.fileDialogs.constFirst().initialFolder, ed.world.folder() + u"Dateien"_s);
    // Checked in accepted rows too: nothing may be written to the outside folder or directly into
    // the program folder.
    QVERIFY(QDir(outside.path()).isEmpty());
    QVERIFY(!QFileInfo::exists(ed.world.path(u"V.ueb"_s)));
    if (written.isEmpty()) {
        // A refused place is an information that names the folder to use, not an error, and the
        // work stays unsaved so that the user can choose again.
        QCOMPARE(ed.world.dialogs.informations.size(), 1);
        QVERIFY2(ed.world.dialogs.informations.constFirst().contains(u"„Dateien“"_s),
                 qPrintable(ed.world.dialogs.informations.constFirst()));
        QVERIFY(!f.changesSaved);
    } else {
        QVERIFY(ed.world.dialogs.allMessages().isEmpty());
        QCOMPARE(readBack(ed.world.path(written))->cell(1, 1), u"Eiche"_s);
        QVERIFY(f.changesSaved);
    }
}

void TestForm1::saveCancelled()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    enterName(f, u"Eiche"_s);
    QVERIFY(click(f.Button4)); // the fake dialog is cancelled
    QCOMPARE(ed.world.dialogs.fileDialogKinds, QStringList{u"save"_s});
    QVERIFY(!f.changesSaved);
    QVERIFY(QFileInfo(ed.world.path(u"Dateien"_s)).isDir()); // made before the dialog
    QVERIFY(QDir(ed.world.path(u"Dateien"_s)).isEmpty());
    // A cancelled dialog was the user's wish and needs no message.
    QVERIFY(ed.world.dialogs.allMessages().isEmpty());
}

void TestForm1::saveFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("target is a folder") << u"folder"_s;
    // Its name is longer than the 255 bytes common file systems allow, so the file cannot even be
    // created.
    QTest::newRow("file name too long") << u"long"_s;
    QTest::newRow("read-only folder keeps the old file") << u"readonly"_s;
}

void TestForm1::saveFails()
{
    QFETCH(QString, kind);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    const QString folder = ed.world.path(u"Dateien"_s);
    QVERIFY(QDir().mkpath(folder));
    QString target = folder + u"/Bäume.ueb"_s;
    // Different from the new content, so that a file that was emptied or half replaced shows up in
    // the comparison.
    const QByteArray old = exerciseFile({",Alt,,", "1,Linde,,"});
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(target));
    } else if (kind == u"long"_s) {
        target = folder + u'/' + QString(300, u'a') + u".ueb"_s;
    } else {
        // The probe has to run while the folder can still be written to.
        if (!permissionsBite(folder))
            QSKIP("folder permissions are not enforced for this user");
        QVERIFY(testsupport::writeBytes(target, old));
        // Reading and entering remain allowed, but no file can be created or replaced in the
        // folder.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    enterName(f, u"Eiche"_s);
    ed.world.dialogs.files.enqueue(target);
    QVERIFY(click(f.Button4));
    // Given back before the first comparison. A failing one returns at once, and the temporary
    // folder could then not be cleared away.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(ed.world.dialogs.errors.size(), 1);
    QVERIFY2(ed.world.dialogs.errors.constFirst().contains(u"konnte nicht geschrieben werden"_s),
             qPrintable(ed.world.dialogs.errors.constFirst()));
    QVERIFY(!f.changesSaved);
    if (kind == u"folder"_s)
        QVERIFY(QFileInfo(target).isDir());
    if (kind == u"readonly"_s)
        QCOMPARE(testsupport::readBytes(target), old);
    // No half-written or temporary file may remain, hidden ones included. The count is 1 where the
    // old file lies there, and 0 otherwise, since a target that is a folder is not counted among
    // the files.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kind == u"readonly"_s ? 1 : 0);
}

void TestForm1::saveWhenDateienCannotBeMade()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // A plain file under the folder's name keeps the folder from being made.
    QVERIFY(testsupport::writeBytes(ed.world.path(u"Dateien"_s), "a file in the way"));
    enterName(f, u"Eiche"_s);
    QVERIFY(click(f.Button4));
    QCOMPARE(ed.world.dialogs.errors.size(), 1);
    QVERIFY(ed.world.dialogs.errors.constFirst().contains(u"Dateien"_s));
    // The error takes the place of the dialog, as there is no folder it could open in.
    QVERIFY(ed.world.dialogs.fileDialogs.isEmpty()); // no dialog
    QVERIFY(!f.changesSaved);
}

void TestForm1::loadRoundTrip()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    QVERIFY(ed.putPicture(u"Fotos\\Bäume\\Eiche.jpg"_s, 90, 60, "JPG"));
    typeText(f.Edit3, u"Bäume"_s);
    enterName(f, u"Eiche"_s);
    // The picture, the sound and the second entry are put in directly; the topic and the first
    // name came by typing.
    ed.setCell(2, 1, u"Fotos\\Bäume\\Eiche.jpg"_s);
    ed.setCell(3, 1, u"Sound\\Bäume\\Eiche.wav"_s);
    ed.setCell(1, 2, u"Buche"_s);
    const QString target = ed.world.path(u"Dateien/Bäume.ueb"_s);
    ed.world.dialogs.files.enqueue(target);
    QVERIFY(click(f.Button4));
    QVERIFY(f.changesSaved);

    // Change the table and move away, then load the file back.
    QVERIFY(clickTimes(f.BitBtn2, 8));
    ed.setCell(1, 2, u"verändert"_s);
    // Two columns and seven rows too many, so that the load has to set the size of the table and
    // not just fill its cells.
    f.StringGrid1->setColCount(6);
    f.StringGrid1->setRowCountTotal(80);
    const int stopsBefore = ed.world.sound.stops;
    ed.world.dialogs.files.enqueue(target);
    QVERIFY(click(f.Button3));

    // The save above has left its own record, so the last one belongs to the load.
    QCOMPARE(ed.world.dialogs.fileDialogKinds.last(), u"open"_s);
    const FileDialogOptions& o = ed.world.dialogs.fileDialogs.last();
    QCOMPARE(o.initialFolder, ed.world.folder() + u"Dateien"_s);
    QCOMPARE(o.filters, QStringList{u"öffne (*.ueb *.uebz)"_s});
    QCOMPARE(o.defaultSuffix, u"ueb"_s);

    QCOMPARE(f.StringGrid1->rowCountTotal(), 73);
    QCOMPARE(f.StringGrid1->colCount(), 4);
    QCOMPARE(ed.cell(1, 2), u"Buche"_s);
    QCOMPARE(f.entryIndex, 1);
    QCOMPARE(f.Edit1->text(), u"Eiche"_s);
    QCOMPARE(f.Edit2->text(), u"1"_s);
    QCOMPARE(f.Edit3->text(), u"Bäume"_s);
    QVERIFY(!f.Edit3->isReadOnly());
    QVERIFY(f.Button12->isVisible());
    QVERIFY(f.BitBtn3->isVisible());
    QVERIFY(f.Panel2->isVisible());
    QCOMPARE(f.Image2->size(), QSize(90, 60));
    // The load ends with a step forward and a step back, which renews the fields of entry 1, and
    // each step stops the sound once.
    QCOMPARE(ed.world.sound.stops, stopsBefore + 2);
    QVERIFY(f.changesSaved);
    QCOMPARE(f.StringGrid1->columnWidth(1), 200); // the table keeps its layout
    QCOMPARE(f.StringGrid1->columnWidth(2), 250);
    QVERIFY(ed.world.dialogs.errors.isEmpty());
}

void TestForm1::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("soundButton");
    // The rows of the table after the load are those of the file, title included, and are not
    // filled up to 73.
    QTest::addColumn<int>("rows");
    QTest::newRow("entry 1 with a sound")
        << exerciseFile({",V,,", "1,Amsel,,Sound\\V\\Amsel.wav", "2,Meise,,"}) << true << 3;
    QTest::newRow("entry 1 without a sound")
        << exerciseFile({",V,,", "1,Amsel,,", "2,Meise,,Sound\\V\\M.wav"}) << false << 3;
    // Here the missing columns are added, so that pictures and sounds have a place.
    QTest::newRow("two columns become four") << exerciseFile({",V", "1,Amsel", "2,Meise"}) << false << 3;
}

void TestForm1::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, soundButton);
    QFETCH(int, rows);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    QVERIFY(ed.putFile(u"Dateien\\V.ueb"_s, bytes));
    enterName(f, u"Eiche"_s); // an unsaved change, not to be saved (the question is answered No)
    ed.world.dialogs.files.enqueue(ed.file(u"Dateien\\V.ueb"_s));
    QVERIFY(click(f.Button3));
    QCOMPARE(ed.world.dialogs.questions, QStringList{u"Änderungen speichern?"_s});
    QVERIFY(ed.world.dialogs.informations.isEmpty() && ed.world.dialogs.errors.isEmpty());
    QCOMPARE(f.StringGrid1->rowCountTotal(), rows);
    QCOMPARE(f.StringGrid1->colCount(), 4);
    // Compared after files of two and of four columns, because adding columns must not lose their
    // widths.
    QCOMPARE(columnWidths(f.StringGrid1), (QList<int>{20, 200, 250, 250}));
    QCOMPARE(f.Edit1->text(), u"Amsel"_s);
    QCOMPARE(f.Edit3->text(), u"V"_s);
    QCOMPARE(f.BitBtn3->isVisible(), soundButton);
    QVERIFY(!f.Panel2->isVisible());
    QVERIFY(f.changesSaved); // the table is the file's again
    QCOMPARE(ed.world.dialogs.fileDialogKinds, QStringList{u"open"_s});
}

void TestForm1::loadAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<bool>("changed");
    // Empty where no question is expected, since an answer would never be fetched from the queue.
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("saveTo"); // "" cancels the save dialog, "folder" fails the save
    QTest::addColumn<bool>("loaded");
    const QString save = u"Dateien/Eigene.ueb"_s;
    const Answer yes = Answer::Yes;
    QTest::newRow("no changes: no question") << false << QList<Answer>{} << QString() << true;
    QTest::newRow("No: loads, nothing saved") << true << QList<Answer>{Answer::No} << QString() << true;
    QTest::newRow("Yes: saves, then loads") << true << QList<Answer>{yes} << save << true;
    QTest::newRow("Yes, save cancelled: nothing loaded") << true << QList<Answer>{yes} << QString() << false;
    QTest::newRow("Yes, save fails: nothing loaded") << true << QList<Answer>{yes} << u"folder"_s << false;
    QTest::newRow("Yes, save outside Dateien: nothing loaded") << true << QList<Answer>{yes} << u"outside"_s << false;
    QTest::newRow("box closed: nothing loaded") << true << QList<Answer>{Answer::Cancelled} << QString() << false;
}

// Loading replaces the whole table; work not saved yet is offered for saving first.
void TestForm1::loadAsksAboutUnsavedChanges()
{
    QFETCH(bool, changed);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, saveTo);
    QFETCH(bool, loaded);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    QVERIFY(ed.putFile(u"Dateien\\V.ueb"_s, exerciseFile({",V,,", "1,Amsel,,", "2,Meise,,"})));
    // A topic alone does not count as unsaved work, so the row without changes has one and still
    // asks nothing.
    typeText(f.Edit3, u"Eigene"_s);
    if (changed)
        enterName(f, u"Eiche"_s);
    // Away from entry 1, so that an editor left alone, which stays at 2, can be told from a
    // finished load, which goes to 1.
    QVERIFY(click(f.BitBtn2));
    for (Answer a : answers)
        ed.world.dialogs.askAnswers.enqueue(a);
    // The dialogs take their files from one queue in the order they open. The exercise to load
    // comes first and the target of the save second.
    ed.world.dialogs.files.enqueue(ed.file(u"Dateien\\V.ueb"_s));
    QTemporaryDir outside;
    if (saveTo == u"folder"_s) {
        QVERIFY(QDir().mkpath(ed.world.path(u"Dateien/Ordner.ueb"_s)));
        ed.world.dialogs.files.enqueue(ed.world.path(u"Dateien/Ordner.ueb"_s));
    } else if (saveTo == u"outside"_s) {
        ed.world.dialogs.files.enqueue(outside.filePath(u"Eigene.ueb"_s));
    } else {
        // An empty path stands for a cancelled dialog. In rows without a save it is not fetched.
        ed.world.dialogs.files.enqueue(saveTo.isEmpty() ? QString() : ed.world.path(saveTo));
    }
    QVERIFY(click(f.Button3));

    QCOMPARE(ed.world.dialogs.questions, changed ? QStringList{u"Änderungen speichern?"_s} : QStringList{});
    // The question comes after the file is chosen, and a save runs its own dialog.
    const QStringList kinds = ed.world.dialogs.fileDialogKinds;
    // value gives No for an empty list, so the rows without an answer expect the open dialog
    // alone.
    QCOMPARE(kinds, answers.value(0, Answer::No) == Answer::Yes ? (QStringList{u"open"_s, u"save"_s})
                                                                : QStringList{u"open"_s});
    // The saved file must hold the old work. Saving after the new table was in place would write
    // "Amsel" there.
    if (!saveTo.isEmpty() && saveTo != u"folder"_s && saveTo != u"outside"_s)
        QCOMPARE(readBack(ed.world.path(saveTo))->cell(1, 1), u"Eiche"_s);
    QVERIFY(QDir(outside.path()).isEmpty());
    if (loaded) {
        QCOMPARE(ed.cell(1, 0), u"V"_s);
        QCOMPARE(f.Edit1->text(), u"Amsel"_s);
        QCOMPARE(f.entryIndex, 1);
        QVERIFY(f.changesSaved);
    } else {
        // A save that did not succeed stops the load before it touches the table; the shown entry
        // and the unsaved mark stay as well.
        QCOMPARE(ed.cell(1, 0), u"Eigene"_s); // the table and the editor as they were
        QCOMPARE(ed.cell(1, 1), u"Eiche"_s);
        QCOMPARE(f.entryIndex, 2);
        QVERIFY(!f.changesSaved);
    }
}

void TestForm1::loadCancelledShowsEntry1()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    ed.setCell(1, 0, u"Vögel"_s);
    ed.nameEntries(1, 12);
    ed.setCell(0, 1, u"eins"_s); // the number as stored is shown
    // Eight steps lead to entry 9, far enough from 1 to see the jump.
    QVERIFY(clickTimes(f.BitBtn2, 8));
    QCOMPARE(f.entryIndex, 9);
    QVERIFY(click(f.Button3)); // cancelled
    QCOMPARE(ed.world.dialogs.fileDialogKinds, QStringList{u"open"_s});
    // Cancelling keeps the table but still goes to entry 1, and the topic can be edited again.
    QCOMPARE(f.entryIndex, 1);
    QCOMPARE(f.Edit1->text(), u"N1"_s);
    QCOMPARE(f.Edit2->text(), u"1"_s); // "weiter" and "zurück" write the number again
    QCOMPARE(f.Edit3->text(), u"Vögel"_s);
    QVERIFY(!f.Edit3->isReadOnly());
    QCOMPARE(ed.cell(1, 12), u"N12"_s);
    // The steps write the number into the field, not into the table, so the stored text remains.
    QCOMPARE(ed.cell(0, 1), u"eins"_s);
    QCOMPARE(f.StringGrid1->rowCountTotal(), 73);
}

void TestForm1::loadUnreadable()
{
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    ed.nameEntries(1, 5);
    QVERIFY(clickTimes(f.BitBtn2, 3));
    const QString folderAsFile = ed.world.path(u"Dateien/Ordner.ueb"_s);
    // A folder with the ending of an exercise can be chosen, but it cannot be read as a file.
    QVERIFY(QDir().mkpath(folderAsFile));
    ed.world.dialogs.files.enqueue(folderAsFile);
    QVERIFY(click(f.Button3));
    QCOMPARE(ed.world.dialogs.errors.size(), 1);
    QVERIFY(ed.world.dialogs.errors.constFirst().contains(QDir::toNativeSeparators(folderAsFile)));
    // Unlike a cancelled dialog, a failed read leaves the user at the entry shown before, here 4
    // after three steps.
    QCOMPARE(f.entryIndex, 4); // the rest of the load does not run
    QCOMPARE(ed.cell(1, 5), u"N5"_s);
    QCOMPARE(f.StringGrid1->rowCountTotal(), 73);
}

// ---- Closing ----

void TestForm1::closeQuestion_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer"); // "Ja", "Nein", "zu" for a box closed by its title bar
    QTest::addColumn<QString>("chosen"); // "" cancels the save dialog, "folder" fails the save
    QTest::addColumn<bool>("viaMenu");
    // The window closes when nothing is unsaved, after a No, and after a Yes whose save succeeded.
    // In the other cases it has to stay, as the work would be lost.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("no changes: no question") << false << QString() << QString() << false << true << false;
    QTest::newRow("No: closes unsaved") << true << u"Nein"_s << QString() << false << true << false;
    QTest::newRow("No from the picture menu") << true << u"Nein"_s << QString() << true << true << false;
    QTest::newRow("Yes: saved and closed") << true << u"Ja"_s << u"Dateien/V.ueb"_s << false << true << true;
    QTest::newRow("Yes, dialog cancelled: stays open, nothing lost")
        << true << u"Ja"_s << QString() << false << false << false;
    QTest::newRow("Yes, save fails: stays open") << true << u"Ja"_s << u"folder"_s << false << false << false;
    QTest::newRow("box closed without an answer: stays open")
        << true << u"zu"_s << QString() << false << false << false;
    QTest::newRow("box closed, from the picture menu") << true << u"zu"_s << QString() << true << false << false;
}

namespace {

// A text other than the two answers counts as a closed box, so "zu" needs no case of its own.
Answer answerNamed(const QString& name)
{
    return name == u"Ja"_s ? Answer::Yes : name == u"Nein"_s ? Answer::No : Answer::Cancelled;
}

} // namespace

void TestForm1::closeQuestion()
{
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(QString, chosen);
    QFETCH(bool, viaMenu);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    // The topic is typed in each row, also in the one without changes, where it must not lead to a
    // question.
    typeText(f.Edit3, u"V"_s);
    if (changed)
        enterName(f, u"Amsel"_s);
    if (!answer.isEmpty())
        ed.world.dialogs.askAnswers.enqueue(answerNamed(answer));
    if (chosen == u"folder"_s) {
        const QString dir = ed.world.path(u"Dateien/Ordner.ueb"_s);
        QVERIFY(QDir().mkpath(dir));
        // A folder lies where the file should go, so the save fails after the dialog was answered.
        ed.world.dialogs.files.enqueue(dir);
    } else {
        // The empty path cancels the dialog. After a No there is no save dialog, and it stays in
        // the queue.
        ed.world.dialogs.files.enqueue(chosen.isEmpty() ? QString() : ed.world.path(chosen));
    }
    // The signal is counted, because closing twice would not show in the window's visibility.
    QSignalSpy closedSpy(ed.form.get(), &TForm1::closed);

    // The menu and the button have to ask the same question and obey the same answer.
    if (viaMenu)
        f.MenuItem2->trigger();
    else
        QVERIFY(click(f.Button1));

    QCOMPARE(ed.world.dialogs.questions, changed ? QStringList{u"Änderungen speichern?"_s} : QStringList{});
    QCOMPARE(ed.world.dialogs.fileDialogKinds, answer == u"Ja"_s ? QStringList{u"save"_s} : QStringList{});
    QCOMPARE(closedSpy.size(), closes ? 1 : 0);
    QCOMPARE(f.isVisible(), !closes);
    QCOMPARE(QFileInfo::exists(ed.world.path(u"Dateien/V.ueb"_s)), written);
    if (written)
        QCOMPARE(readBack(ed.world.path(u"Dateien/V.ueb"_s))->cell(1, 1), u"Amsel"_s);
    // After a No the flag is set although nothing was written: the work has been given up, and
    // there is nothing left to ask about.
    QCOMPARE(f.changesSaved, closes);
    if (!closes) {
        // The work is as it was, still to be saved.
        QCOMPARE(ed.cell(1, 1), u"Amsel"_s);
        QCOMPARE(f.Edit1->text(), u"Amsel"_s);
        // Just the failed save gives an error; a cancelled dialog and a closed box stay silent.
        QCOMPARE(ed.world.dialogs.errors.size(), chosen == u"folder"_s ? 1 : 0);
        // Asked again on the next try; No then ends the program.
        ed.world.dialogs.askAnswers.enqueue(Answer::No);
        // A refused close must leave the window able to close later, with the count of the signal
        // at one.
        QVERIFY(click(f.Button1));
        QCOMPARE(ed.world.dialogs.questions.size(), 2);
        QCOMPARE(closedSpy.size(), 1);
        QVERIFY(!f.isVisible());
    }
}

// The title bar's close button of the main window while its own close is asking: the window
// stays on the screen with its box, and the answer decides alone.
void TestForm1::closeOfTheWindowWhileItAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("box closed: stays") << u"zu"_s << false;
    QTest::newRow("Nein: closes once") << u"Nein"_s << true;
}

void TestForm1::closeOfTheWindowWhileItAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    Editor ed;
    QVERIFY(ed.createAndShow());
    TForm1& f = *ed.form;
    enterName(f, u"Amsel"_s);
    ed.world.dialogs.askAnswers.enqueue(answerNamed(answer));
    // Both flags start with the wrong value, so the test also fails if the function below is never
    // called.
    bool acceptedWhileAsking = true;
    bool shownWhileAsking = false;
    // Runs inside the question, while the close begun by the button is still waiting for its
    // answer.
    ed.world.dialogs.whileAsking = [&] {
        QCloseEvent byTheTitleBar;
        // Sent to the window handle and not to the widget, which is the way a close from the title
        // bar arrives.
        QCoreApplication::sendEvent(f.windowHandle(), &byTheTitleBar);
        acceptedWhileAsking = byTheTitleBar.isAccepted();
        // Visible alone is not enough: handle() is the window on the platform's side and would be
        // gone if the close had gone through.
        shownWhileAsking = f.isVisible() && f.windowHandle() && f.windowHandle()->handle();
    };
    QSignalSpy closedSpy(ed.form.get(), &TForm1::closed);
    QVERIFY(click(f.Button1));
    QVERIFY(shownWhileAsking);
    QVERIFY(!acceptedWhileAsking);
    // The second close must not ask again while the first question is still open.
    QCOMPARE(ed.world.dialogs.questions.size(), 1);
    QCOMPARE(closedSpy.size(), closes ? 1 : 0);
    QCOMPARE(f.isVisible(), !closes);
    if (!closes) {
        QVERIFY(f.windowHandle() && f.windowHandle()->handle()); // still a window on the screen
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(ed.cell(1, 1), u"Amsel"_s);
        QVERIFY(!f.changesSaved);
    }
}

// Builds a main function with a QApplication, which widgets need, and runs the slots of the class.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
