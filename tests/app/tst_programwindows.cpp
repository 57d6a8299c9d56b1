// The test fixture of the five windows: built in the program's order, typed look-ups, and
// entries whose pictures the practice windows count as usable.
#include "editor/tform1.h"
#include "exercise/exercise.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "platform/stringgrid.h"
#include "scores/tform5.h"
#include "support/programwindows.h"

#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestProgramWindows : public QObject
{
    Q_OBJECT
private slots:
    void fiveWindowsAsTheProgramMakesThem();
    void filledEntriesAreUsable();
    void picturesDifferByColour();
    void labelsOfTheEditorAndScoresArePlainText();
};

void TestProgramWindows::fiveWindowsAsTheProgramMakesThem()
{
    ProgramWindows p;
    const QList<QWidget*> expected = {p.form1(), p.form2(), p.form3(), p.form4(), p.form5()};
    QCOMPARE(p.forms.forms(), expected);
    for (QWidget* w : expected)
        QVERIFY(w);
    QVERIFY(p.form1()->isVisible());
    for (QWidget* w : expected.mid(1))
        QVERIFY(w->isHidden());
    QCOMPARE(&p.form1()->exercise().table(), &p.form1()->StringGrid1->grid());
}

void TestProgramWindows::filledEntriesAreUsable()
{
    ProgramWindows p;
    QVERIFY(p.fillEntries(1, 3));
    QVERIFY(p.fillEntries(10, 11, {300, 200}));
    p.setEntry(5, ProgramWindows::entryName(5), u"Fotos\\Vögel\\Fehlt.png"_s);
    const Exercise& e = p.form1()->exercise();
    QCOMPARE(e.topic(), u"Vögel"_s);
    QCOMPARE(e.usableEntries(), (QList<int>{1, 2, 3, 10, 11}));
    QCOMPARE(e.name(2), u"Eintrag 2"_s);
    QCOMPARE(e.picturePath(2), u"Fotos\\Vögel\\Bild2.png"_s);
    const QImage picture(e.pictureFile(11));
    QCOMPARE(picture.size(), QSize(300, 200));
    QCOMPARE(picture.pixel(0, 0), ProgramWindows::pictureColour(11).rgb());
}

void TestProgramWindows::picturesDifferByColour()
{
    QSet<QRgb> colours;
    for (int n = 1; n <= 72; ++n)
        colours.insert(ProgramWindows::pictureColour(n).rgb());
    QCOMPARE(colours.size(), 72);
}

void TestProgramWindows::labelsOfTheEditorAndScoresArePlainText()
{
    // A name, topic or file name holding markup must show as typed, never as rich text.
    ProgramWindows p;
    p.setTopic(u"<b>Vögel</b>"_s);
    QVERIFY(p.fillEntries(1, 3));
    p.setEntry(2, u"<img src=\"x\">Amsel"_s, ProgramWindows::picturePath(u"<b>Vögel</b>"_s, 2));
    p.form5()->addResult(ScoreList::Memory, u"<i>24</i> Klicks!"_s);
    for (QWidget* window : {static_cast<QWidget*>(p.form1()), static_cast<QWidget*>(p.form5())}) {
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels)
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + u": "_s + label->text()));
    }
}

QTEST_MAIN(TestProgramWindows)
#include "tst_programwindows.moc"
