// Tests of "Bild drehen": a JPEG and a PNG turned clockwise in place (pixels checked), the shown
// picture following, a file shared by two entries, and files the program must not rewrite.
#include "editor/tform1.h"
#include "jpegfixtures.h"
#include "support/editorfixture.h"
#include "support/fakes.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Left half red, right half blue, a green corner pixel at the top left: a turn by a quarter
// clockwise puts red on top, blue below and green at the top right.
QImage marked(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    image.setPixel(0, 0, qRgb(0, 255, 0));
    return image;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

struct Editor : EditorFixture
{
    Editor() : EditorFixture(u"Bäume"_s) {}
    QString picture(const QString& name, const QImage& image)
    {
        const QString path = elsewhere.filePath(name);
        if (!image.save(path))
            qFatal("fixture picture not written");
        return path;
    }
    void load(const QString& chosen)
    {
        world.dialogs.files.enqueue(chosen);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    }
    QString copy(const QString& name) const { return world.path(u"Fotos/Bäume/"_s + name); }
    void turn()
    {
        emit form.PopupMenu1->aboutToShow();
        QVERIFY(form.MenuItem8->isEnabled());
        form.MenuItem8->trigger();
    }
};

} // namespace

class TestPictureRotate : public QObject
{
    Q_OBJECT
private slots:
    void turnsClockwise_data();
    void turnsClockwise();
    void sharedFileIsToldFirst();
    void onlyFilesOfTheDataFolder();
    void unwritableFormatStaysAsItIs();
    void nothingToTurnWithoutAPicture();
};

void TestPictureRotate::turnsClockwise_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exact");
    QTest::newRow("png, lossless") << u"eiche.png"_s << true;
    QTest::newRow("jpeg") << u"eiche.jpg"_s << false;
    QTest::newRow("jpeg in capitals") << u"EICHE.JPG"_s << false;
}

void TestPictureRotate::turnsClockwise()
{
    QFETCH(QString, name);
    QFETCH(bool, exact);
    Editor e;
    e.load(e.picture(name, marked(64, 32)));
    QCOMPARE(e.form.StringGrid1->cell(2, 1), u"Fotos\\Bäume\\"_s + name);
    e.turn();
    QVERIFY2(e.world.dialogs.allMessages().isEmpty(), qPrintable(e.world.dialogs.allMessages().join(u'|')));

    const QImage turned(e.copy(name));
    QCOMPARE(turned.size(), QSize(32, 64));
    if (exact) {
        QCOMPARE(turned.pixel(31, 0), qRgb(0, 255, 0));
        QCOMPARE(turned.pixel(5, 10), qRgb(255, 0, 0));
        QCOMPARE(turned.pixel(5, 50), qRgb(0, 0, 255));
        QCOMPARE(turned.pixel(0, 0), qRgb(255, 0, 0));
    } else {
        QVERIFY(near(turned.pixel(16, 10), qRgb(255, 0, 0)));
        QVERIFY(near(turned.pixel(16, 50), qRgb(0, 0, 255)));
    }
    // The window shows the turned picture at once.
    QCOMPARE(e.form.Image2->picture().width() < e.form.Image2->picture().height(), true);

    e.turn(); // twice more: three quarters, the green pixel at the bottom left
    e.turn();
    const QImage threeQuarters(e.copy(name));
    QCOMPARE(threeQuarters.size(), QSize(32, 64));
    if (exact)
        QCOMPARE(threeQuarters.pixel(0, 63), qRgb(0, 255, 0));
}

void TestPictureRotate::sharedFileIsToldFirst()
{
    Editor e;
    const QString source = e.picture(u"birke.png"_s, marked(20, 10));
    e.load(source);
    e.goToEntry(3);
    e.form.StringGrid1->setCell(2, 3, u"Fotos\\Bäume\\birke.png"_s);
    QTest::mouseClick(e.form.BitBtn1, Qt::LeftButton); // back to entry 2 and on to 3 shows its picture
    QTest::mouseClick(e.form.BitBtn2, Qt::LeftButton);
    QCOMPARE(e.form.entryIndex, 3);

    e.turn(); // unscripted: No
    QCOMPARE(e.world.dialogs.questions,
             QStringList{u"Dieses Bild gehört auch zu Eintrag 1 und wird dort ebenso gedreht. Trotzdem drehen?"_s});
    QCOMPARE(QImage(e.copy(u"birke.png"_s)).size(), QSize(20, 10));

    e.world.dialogs.answers.enqueue(true);
    e.turn();
    QCOMPARE(QImage(e.copy(u"birke.png"_s)).size(), QSize(10, 20));
    QCOMPARE(QImage(source).size(), QSize(20, 10)); // the user's own file is not touched
}

void TestPictureRotate::onlyFilesOfTheDataFolder()
{
    Editor e;
    const QString outside = e.picture(u"linde.png"_s, marked(20, 10));
    e.form.StringGrid1->setCell(2, 1, outside);
    QTest::mouseClick(e.form.BitBtn2, Qt::LeftButton);
    QTest::mouseClick(e.form.BitBtn1, Qt::LeftButton);
    e.turn();
    QCOMPARE(e.world.dialogs.informations,
             QStringList{u"Drehen lassen sich nur Bilder im Datenordner des Programms. Bitte das Bild zuerst mit "
                         u"„Bild laden“ übernehmen."_s});
    QCOMPARE(QImage(outside).size(), QSize(20, 10));

    // A link in the picture folder to the user's file is no copy of the program's either.
    QVERIFY(QDir().mkpath(e.copy({})));
    QVERIFY(QFile::link(outside, e.copy(u"link.png"_s)));
    e.form.StringGrid1->setCell(2, 1, u"Fotos\\Bäume\\link.png"_s);
    e.turn();
    QCOMPARE(e.world.dialogs.informations.size(), 2);
    QCOMPARE(QImage(outside).size(), QSize(20, 10));
}

void TestPictureRotate::unwritableFormatStaysAsItIs()
{
    Editor e;
    // A GIF is read but cannot be written back by the program.
    const QByteArray gif = jpegfixtures::gif(8, 4);
    const QString source = e.elsewhere.filePath(u"ahorn.gif"_s);
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size());
    f.close();
    e.load(source);
    QCOMPARE(e.form.StringGrid1->cell(2, 1), u"Fotos\\Bäume\\ahorn.gif"_s);
    e.turn();
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.first().contains(u"GIF"_s), qPrintable(e.world.dialogs.errors.first()));
    QFile copy(e.copy(u"ahorn.gif"_s));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), gif);
}

void TestPictureRotate::nothingToTurnWithoutAPicture()
{
    Editor e;
    emit e.form.PopupMenu1->aboutToShow();
    QVERIFY(!e.form.MenuItem8->isEnabled());
    e.form.MenuItem8->trigger();
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
}

QTEST_MAIN(TestPictureRotate)
#include "tst_picturerotate.moc"
