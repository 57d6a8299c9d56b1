// Tests of the picture window through its controls: the find game over the three pages, the
// picture shuffle and the memory game, with the five windows built as the program builds them.
#include "app/application.h"
#include "editor/tform1.h"
#include "exercise/picturecache.h"
#include "pictures/tform3.h"
#include "platform/controls.h"
#include "platform/formregistry.h"
#include "platform/formstyle.h"
#include "platform/picturebox.h"
#include "platform/stringgrid.h"
#include "scores/tform5.h"
#include "support/fakes.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The five windows of the program on a fresh program folder; entries with small pictures.
struct Windows
{
    FakeWorld world;
    FormRegistry forms;
    TForm1* form1 = nullptr;
    TForm3* form3 = nullptr;
    TForm5* form5 = nullptr;

    Windows()
    {
        form1 = application::createForms(world.services, forms, {});
        form3 = forms.find<TForm3>(u"Form3"_s);
        form5 = forms.find<TForm5>(u"Form5"_s);
        form1->Edit3->setText(u"Flaggen"_s);
        form1->show();
    }
    ~Windows()
    {
        for (qsizetype i = forms.forms().size() - 1; i >= 0; --i)
            delete forms.forms().at(i);
    }

    // Entry N with a name and a picture file of its own (stored with backslashes).
    void entry(int n, const QString& name, const QString& stored = {})
    {
        const QString path = stored.isEmpty() ? u"Fotos\\Flaggen\\bild%1.png"_s.arg(n) : stored;
        const QString local = world.path(QString(path).replace(u'\\', u'/'));
        QDir().mkpath(QFileInfo(local).absolutePath());
        if (!QFile::exists(local))
            QVERIFY(testsupport::writePicture(local, 20 + n, 10 + n, "PNG", QColor::fromHsv(n * 5, 200, 200)));
        setCells(n, name, path);
    }
    void setCells(int n, const QString& name, const QString& stored)
    {
        form1->StringGrid1->setCell(1, n, name);
        form1->StringGrid1->setCell(2, n, stored);
    }
    static QString nameOf(int n) { return u"Name %1"_s.arg(n); }
    void entries(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            entry(n, nameOf(n));
    }

    void launch()
    {
        QTest::mouseClick(form1->Button8, Qt::LeftButton);
        settle();
    }
    void settle() { form3->finishPictureLoads(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    void clickPicture(int n) { click(form3->image(n)); }
    void choosePage(int p)
    {
        QLabel* labels[] = {form3->Label3, form3->Label4, form3->Label5};
        click(labels[p - 1]);
        settle();
    }
    QString named() const { return form3->Textanzeiger->text(); }
    // The picture of the page that shows the entry of this name.
    int pictureNamed(const QString& name) const
    {
        for (int n = 1; n <= 24; ++n)
            if (form1->StringGrid1->cell(1, 24 * (form3->currentPage - 1) + n) == name)
                return n;
        return 0;
    }
    QStringList targets() const
    {
        QStringList list;
        for (int i = 0; i < form3->ListBox1->count(); ++i)
            list << form3->ListBox1->item(i)->text();
        return list;
    }
    QString tries() const { return form3->Label1->text(); }
    QString hits() const { return form3->Label2->text(); }
    QString score(int col, int row) const { return form5->StringGrid1->cell(col, row); }
    int emptyPictures() const
    {
        int empty = 0;
        for (int n = 1; n <= 24; ++n)
            empty += form3->image(n)->hasPicture() ? 0 : 1;
        return empty;
    }
};

QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// A pointer move without a button, which the offscreen platform does not synthesise.
void movePointer(QWidget* w)
{
    const QPointF at(3, 3);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

class TestForm3 : public QObject
{
    Q_OBJECT
private slots:
    void init() { PictureCache::shared().clear(); }

    // The window as it opens.
    void opensOnPage1CoveringTheMainWindow();
    void controlsAndPlaces();

    // A pass through a page.
    void fullPageNamesEachPictureOnce();
    void emptyPage();
    void oneUsableEntry();
    void page2AllHitPushesEarlierResultsDown();
    void twoEntriesWithTheSameName();
    void gapsNameOnlyTheUsablePictures();
    void afterAnAllCorrectPass();
    void aMissMakesNoScoreEntry();
    void namesShowAsPlainText();

    // Loading.
    void unreadablePictureReportedOnce();
    void clicksDuringALoadCountNothing();
    void aNewPageChoiceSupersedesALoad();

    // Showing again, leaving.
    void showingAgainAfterPage3LoadsPage1();
    void backAndEnd();
    void labelsTurnRedAndWhite();
};

void TestForm3::opensOnPage1CoveringTheMainWindow()
{
    Windows w;
    w.entries(1, 3);
    w.form1->setGeometry(100, 80, 1006, 720);
    w.launch();
    QVERIFY(w.form3->isVisible());
    QCOMPARE(w.form3->memoryMode, 0);
    QCOMPARE(w.form3->currentPage, 1);
    QCOMPARE(w.form3->size(), w.form1->size());
    QCOMPARE(w.form3->pos(), w.form1->pos());
    QCOMPARE(formStyle(w.form3), FormStyle::SystemStayOnTop);
    QCOMPARE(formStyle(w.form1), FormStyle::Normal);
    QCOMPARE(w.form3->objectCount, 3);
    QCOMPARE(w.targets().size(), 3);
    QVERIFY(QStringList({Windows::nameOf(1), Windows::nameOf(2), Windows::nameOf(3)}).contains(w.named()));
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QCOMPARE(w.emptyPictures(), 21);
    QVERIFY(!w.form3->CheckBox1->isVisible());
    QVERIFY(!w.form3->CheckBox2->isVisible());
    QVERIFY(w.form3->Textanzeiger->isVisible());
    QVERIFY(w.form3->Label9->isVisible());
}

void TestForm3::controlsAndPlaces()
{
    Windows w;
    w.launch();
    TForm3& f = *w.form3;
    QCOMPARE(f.windowTitle(), u"Wo ist er, sie, es?"_s);
    QCOMPARE(f.image(1)->geometry(), QRect(16, 44, 150, 145));
    QCOMPARE(f.image(17)->geometry(), QRect(848, 352, 150, 145));
    QCOMPARE(f.image(11)->pos(), QPoint(846, 200));
    QCOMPARE(f.image(12)->pos(), QPoint(680, 200));
    QCOMPARE(f.findChild<PictureBox*>(u"Image24"_s), f.image(24));
    QCOMPARE(f.Textanzeiger->geometry(), QRect(152, 656, 518, 40));
    QCOMPARE(f.Button1->text(), u"Memory spielen"_s);
    QCOMPARE(f.Button1->geometry(), QRect(680, 665, 136, 32));
    QCOMPARE(f.CheckBox1->text(), u"Namen einblenden"_s);
    QVERIFY(!f.CheckBox1->isChecked());
    QCOMPARE(f.CheckBox2->text(), u"Ton abspielen"_s);
    QVERIFY(f.CheckBox2->isChecked());
    QCOMPARE(f.Label9->text(), u"Klicke auf, click on"_s);
    const QStringList captions{u"Seite 1"_s, u"Seite 2"_s, u"Seite 3"_s, u"mischen"_s, u"zurück"_s, u"Programmende"_s};
    const QList<QLabel*> labels{f.Label3, f.Label4, f.Label5, f.Label8, f.Label6, f.Label7};
    const QList<int> lefts{328, 400, 472, 640, 760, 856};
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(labels[i]->text(), captions[i]);
        QCOMPARE(labels[i]->pos(), QPoint(lefts[i], 8));
    }
    for (QPushButton* b : {f.Button2, f.Button3, f.Button4, f.Button5, f.Button6, f.Button7})
        QVERIFY(!b->isVisible());
    QVERIFY(!f.ListBox1->isVisible());
    QCOMPARE(f.Timer1.interval(), 1500);
    QVERIFY(!f.Timer1.isActive());
}

void TestForm3::fullPageNamesEachPictureOnce()
{
    Windows w;
    w.entries(1, 30);
    w.launch();
    QCOMPARE(w.form3->objectCount, 24);
    QStringList seen;
    for (int click = 1; click <= 24; ++click) {
        const QString name = w.named();
        seen << name;
        const int picture = w.pictureNamed(name);
        QVERIFY2(picture >= 1, qPrintable(name));
        QCOMPARE(w.world.dialogs.informations.size(), 0);
        w.clickPicture(picture);
        QCOMPARE(w.hits(), u"Treffer: %1"_s.arg(click));
    }
    QCOMPARE(w.world.dialogs.informations, QStringList{u"Einmal rum, wähle eine beliebige Seite!"_s});
    seen.sort();
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 24);
    QVERIFY(!seen.contains(Windows::nameOf(25)));
    // All correct: the score window opens with the result in place 1 and the cursor beside it.
    QVERIFY(w.form5->isVisible());
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    QCOMPARE(w.score(4, 1), QString());
    QCOMPARE(w.form5->StringGrid1->currentRow(), 1);
    QCOMPARE(w.form5->StringGrid1->currentCol(), 4);
}

void TestForm3::emptyPage()
{
    Windows w;
    w.entries(1, 24);
    w.launch();
    const QString before = w.named();
    w.choosePage(2);
    QCOMPARE(w.form3->currentPage, 2);
    QCOMPARE(w.emptyPictures(), 24);
    QCOMPARE(w.named(), before);
    QCOMPARE(w.targets(), QStringList{});
    for (int n : {1, 7, 24}) {
        QVERIFY(w.form3->image(n)->isVisible());
        w.clickPicture(n);
    }
    QCOMPARE(w.tries(), u"Versuche: 3"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    QVERIFY(w.world.dialogs.informations.isEmpty());
    QVERIFY(!w.form5->isVisible());
}

void TestForm3::oneUsableEntry()
{
    Windows w;
    w.entry(5, u"Island"_s);
    w.launch();
    QCOMPARE(w.named(), u"Island"_s);
    QCOMPARE(w.targets(), QStringList{u"5"_s});
    w.clickPicture(5);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QVERIFY(w.world.dialogs.informations.isEmpty()); // the message needs two targets
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::page2AllHitPushesEarlierResultsDown()
{
    Windows w;
    w.entries(25, 44); // 20 usable entries on page 2
    w.launch();
    w.form5->addResult(ScoreList::FindGame, u"01.01.2026, S. 3 - alle richtig!"_s);
    w.form5->StringGrid1->setCell(4, 1, u"Ada"_s);
    w.click(w.form5->Button1); // saved and closed
    w.choosePage(2);
    QCOMPARE(w.form3->objectCount, 20);
    for (int click = 1; click <= 20; ++click)
        w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.world.dialogs.informations, QStringList{u"Einmal rum, wähle eine beliebige Seite!"_s});
    QCOMPARE(w.hits(), u"Treffer: 20"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 2 - alle richtig!"_s);
    QCOMPARE(w.score(4, 1), QString());
    QCOMPARE(w.score(3, 2), u"01.01.2026, S. 3 - alle richtig!"_s);
    QCOMPARE(w.score(4, 2), u"Ada"_s);
}

void TestForm3::twoEntriesWithTheSameName()
{
    Windows w;
    w.entry(1, u"Kongo"_s);
    w.entry(2, u"Kongo"_s);
    w.launch();
    QCOMPARE(w.named(), u"Kongo"_s);
    w.clickPicture(2); // whichever of the two is named
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
    w.clickPicture(1);
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::gapsNameOnlyTheUsablePictures()
{
    Windows w;
    w.entry(1, u"Chile"_s);
    w.entry(3, u"Peru"_s);
    w.entry(24, u"Laos"_s);
    w.setCells(2, u"Fidschi"_s, u"Fotos\\Flaggen\\fehlt.png"_s); // missing file
    w.entry(4, QString());                                       // no name
    w.setCells(5, u"Ordner"_s, u"Fotos"_s);                      // a folder
    w.launch();
    QCOMPARE(w.form3->objectCount, 3);
    QStringList order = w.targets();
    order.sort();
    QCOMPARE(order, (QStringList{u"1"_s, u"24"_s, u"3"_s}));
    QStringList named;
    for (int click = 0; click < 3; ++click) {
        named << w.named();
        w.clickPicture(w.pictureNamed(w.named()));
    }
    named.sort();
    QCOMPARE(named, (QStringList{u"Chile"_s, u"Laos"_s, u"Peru"_s}));
    QCOMPARE(w.hits(), u"Treffer: 3"_s);
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::afterAnAllCorrectPass()
{
    Windows w;
    w.entries(1, 2);
    w.launch();
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    w.form5->StringGrid1->setCell(4, 1, u"Ada"_s);
    const QString last = w.named();
    for (int n : {1, 2, 9}) {
        w.clickPicture(n);
        QCOMPARE(w.tries(), u"Versuche: 2"_s); // set back to the number of targets
        QCOMPARE(w.hits(), u"Treffer: 2"_s);
        QCOMPARE(w.named(), last);
    }
    QCOMPARE(w.world.dialogs.informations.size(), 4);
    // No further entry: the pass was entered once.
    QCOMPARE(w.score(4, 1), u"Ada"_s);
    QCOMPARE(w.score(3, 2), QString());
    // A page load starts a new pass, which is entered again.
    w.choosePage(1);
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.score(3, 2), u"31.12.2026, S. 1 - alle richtig!"_s);
}

void TestForm3::aMissMakesNoScoreEntry()
{
    Windows w;
    w.entries(1, 3);
    w.launch();
    w.clickPicture(20); // an empty picture: a try, no hit
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
    QCOMPARE(w.hits(), u"Treffer: 0"_s);
    w.clickPicture(w.pictureNamed(w.named()));
    w.clickPicture(w.pictureNamed(w.named()));
    QCOMPARE(w.hits(), u"Treffer: 2"_s);
    QCOMPARE(w.tries(), u"Versuche: 3"_s);
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QVERIFY(!w.form5->isVisible());
}

void TestForm3::namesShowAsPlainText()
{
    Windows w;
    w.entry(1, u"<b>x</b>"_s);
    w.launch();
    QCOMPARE(w.form3->Textanzeiger->textFormat(), Qt::PlainText);
    QCOMPARE(w.named(), u"<b>x</b>"_s);
    w.clickPicture(1);
    QCOMPARE(w.hits(), u"Treffer: 1"_s);
}

void TestForm3::unreadablePictureReportedOnce()
{
    Windows w;
    w.entries(1, 4);
    QVERIFY(testsupport::writeBytes(w.world.path(u"Fotos/Flaggen/kaputt.png"_s), "kein Bild"));
    w.setCells(2, u"Kaputt"_s, u"Fotos\\Flaggen\\kaputt.png"_s);
    w.launch();
    QCOMPARE(w.world.dialogs.informations.size(), 1);
    QVERIFY(w.world.dialogs.informations[0].contains(u"kaputt.png"_s));
    QCOMPARE(w.form3->objectCount, 3);
    QVERIFY(!w.form3->image(2)->hasPicture());
    QVERIFY(!w.targets().contains(u"2"_s));
    for (int click = 0; click < 3; ++click) {
        QVERIFY(w.named() != u"Kaputt"_s);
        w.clickPicture(w.pictureNamed(w.named()));
    }
    QCOMPARE(w.hits(), u"Treffer: 3"_s);
    QCOMPARE(w.score(3, 1), u"31.12.2026, S. 1 - alle richtig!"_s);
    // The same showing reports it no more; a new showing does.
    w.world.dialogs.informations.clear();
    w.form5->hide();
    w.choosePage(1);
    QVERIFY(w.world.dialogs.informations.isEmpty());
    w.click(w.form3->Label6);
    w.launch();
    QCOMPARE(w.world.dialogs.informations.size(), 1);
}

void TestForm3::clicksDuringALoadCountNothing()
{
    Windows w;
    w.entries(1, 6);
    QTest::mouseClick(w.form1->Button8, Qt::LeftButton);
    if (w.form3->loadingPage()) {
        w.clickPicture(1);
        QCOMPARE(w.tries(), u"Versuche: 0"_s);
    }
    w.settle();
    QVERIFY(!w.form3->loadingPage());
    QCOMPARE(w.form3->objectCount, 6);
    w.clickPicture(1);
    QCOMPARE(w.tries(), u"Versuche: 1"_s);
}

void TestForm3::aNewPageChoiceSupersedesALoad()
{
    Windows w;
    w.entries(1, 24);
    w.entries(49, 51);
    w.launch();
    w.click(w.form3->Label4); // page 2 is empty, but page 1's pictures would fill it
    w.click(w.form3->Label5);
    w.click(w.form3->Label4);
    w.click(w.form3->Label3);
    w.click(w.form3->Label5);
    w.settle();
    QCOMPARE(w.form3->currentPage, 3);
    QCOMPARE(w.form3->objectCount, 3);
    QCOMPARE(w.emptyPictures(), 21);
    QStringList order = w.targets();
    order.sort();
    QCOMPARE(order, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(QStringList({Windows::nameOf(49), Windows::nameOf(50), Windows::nameOf(51)}).contains(w.named()));
    // "zurück" during a load: nothing of it arrives later.
    w.click(w.form3->Label3);
    w.click(w.form3->Label6);
    w.settle();
    QCOMPARE(w.form3->objectCount, 0);
    QCOMPARE(w.emptyPictures(), 24);
}

void TestForm3::showingAgainAfterPage3LoadsPage1()
{
    Windows w;
    w.entries(1, 3);
    w.entries(49, 50);
    w.launch();
    w.choosePage(3);
    QCOMPARE(textColour(w.form3->Label5), QColor(Qt::red));
    QCOMPARE(textColour(w.form3->Label3), QColor(Qt::white));
    w.clickPicture(1);
    w.click(w.form3->Label6);
    QVERIFY(!w.form3->isVisible());
    // A hidden window keeps its page until it is shown again.
    QCOMPARE(w.form3->currentPage, 3);
    w.launch();
    QCOMPARE(w.form3->currentPage, 1);
    QCOMPARE(w.form3->objectCount, 3);
    QCOMPARE(w.tries(), u"Versuche: 0"_s);
    QCOMPARE(textColour(w.form3->Label3), QColor(Qt::red));
    QCOMPARE(textColour(w.form3->Label4), QColor(Qt::white));
    QCOMPARE(textColour(w.form3->Label5), QColor(Qt::white));
    // "Lernspiele" on a shown window only brings it to the front.
    w.choosePage(3);
    w.launch();
    QCOMPARE(w.form3->currentPage, 3);
}

void TestForm3::backAndEnd()
{
    Windows w;
    w.entries(1, 2);
    w.launch();
    w.click(w.form3->Label6);
    QVERIFY(!w.form3->isVisible());
    QCOMPARE(formStyle(w.form3), FormStyle::Normal);
    QCOMPARE(formStyle(w.form1), FormStyle::SystemStayOnTop);
    QVERIFY(w.form1->isVisible());
    w.launch();
    w.click(w.form3->Label7);
    QVERIFY(!w.form1->isVisible()); // the main window closed: the program ends
}

void TestForm3::labelsTurnRedAndWhite()
{
    Windows w;
    w.launch();
    TForm3& f = *w.form3;
    for (ClickLabel* l : {f.Label6, f.Label7, f.Label8}) {
        movePointer(l);
        QCOMPARE(textColour(l), QColor(Qt::red));
    }
    movePointer(f.Hintergrund);
    for (ClickLabel* l : {f.Label6, f.Label7, f.Label8})
        QCOMPARE(textColour(l), QColor(Qt::white));
}

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
