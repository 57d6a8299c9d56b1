// The editor shows an entry's picture by the path rule: a relative path lies below the program
// folder whatever the current folder, an absolute one stays as it is, and only a regular file
// is read.
#include "support/editorfixture.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestEntryPicture : public QObject
{
    Q_OBJECT
private slots:
    void shownByThePathRule_data();
    void shownByThePathRule();
};

void TestEntryPicture::shownByThePathRule_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("shown");
    QTest::newRow("relative") << u"Fotos\\Vögel\\Amsel.png"_s << true;
    QTest::newRow("absolute, outside the program folder") << u"@elsewhere/Specht.png"_s << true;
    QTest::newRow("absolute, missing") << u"@elsewhere/Fehlt.png"_s << false;
    QTest::newRow("folder") << u"Fotos\\Vögel\\Ordner.png"_s << false;
    QTest::newRow("FIFO") << u"Fotos\\Vögel\\Rohr.png"_s << false;
    QTest::newRow("device") << u"/dev/zero"_s << false;
}

void TestEntryPicture::shownByThePathRule()
{
    QFETCH(QString, cell);
    QFETCH(bool, shown);
    EditorFixture x(u"Vögel"_s);
    const QString folder = x.world.folder();
    QVERIFY(QDir().mkpath(folder + u"Fotos/Vögel"_s));
    QVERIFY(testsupport::writePicture(folder + u"Fotos/Vögel/Amsel.png"_s, 40, 30, "PNG"));
    QVERIFY(testsupport::writePicture(x.elsewhere.filePath(u"Specht.png"_s), 40, 30, "PNG"));
    QVERIFY(QDir().mkpath(folder + u"Fotos/Vögel/Ordner.png"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(folder + u"Fotos/Vögel/Rohr.png"_s).constData(), 0600), 0);
    cell.replace(u"@elsewhere"_s, x.elsewhere.path());
    x.form.StringGrid1->setCell(1, 2, u"Amsel"_s);
    x.form.StringGrid1->setCell(2, 2, cell);

    // The current folder is no help: the editor sets it, but the rule must not depend on it.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(x.elsewhere.path()));
    x.goToEntry(2);
    QDir::setCurrent(before);

    QCOMPARE(x.form.entryIndex, 2);
    QCOMPARE(x.form.Panel2->isVisible(), shown);
    QCOMPARE(x.form.Image2->hasPicture(), shown);
    if (shown)
        QCOMPARE(x.form.Image2->picture().size(), QSize(40, 30));
}

QTEST_MAIN(TestEntryPicture)
#include "tst_entrypicture.moc"
