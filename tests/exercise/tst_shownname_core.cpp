// Tests of the cut of long names for boxes and labels: whole characters only, bounded in code
// points, with "…" where something was left out.
#include "exercise/shownname.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Compares shownName with hand-built names around its two bounds, 200 code points in all and 30
// marks on one character, then checks every result for its length and for split surrogate pairs.
// The long names are put together from the pieces below.
QString repeated(const QString& piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

const QString ellipsis = QString(QChar(0x2026));
const QString acute = QString(QChar(0x0301));
// Outside the basic plane, so one code point takes two QChars and the two ways of counting differ.
const QString grin = QString::fromUcs4(U"\U0001F600");

} // namespace

class TestShownName : public QObject
{
    Q_OBJECT
private slots:
    void cut_data();
    void cut();
};

void TestShownName::cut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << u"Großer Buntspecht"_s << u"Großer Buntspecht"_s;
    QTest::newRow("exactly at the limit") << repeated(u"x"_s, 200) << repeated(u"x"_s, 200);
    QTest::newRow("one past the limit") << repeated(u"x"_s, 201) << repeated(u"x"_s, 199) + ellipsis;
    QTest::newRow("surrogate pairs at the limit") << repeated(grin, 200) << repeated(grin, 200);
    QTest::newRow("surrogate pairs past it") << repeated(grin, 201) << repeated(grin, 199) + ellipsis;
    // The leading x shifts every pair by one QChar. The result is 1 + 198 + 1 = 200 code points.
    QTest::newRow("cut beside a pair") << u"x"_s + repeated(grin, 250) << u"x"_s + repeated(grin, 198) + ellipsis;
    // 99 pairs and the ellipsis make 199; a hundredth pair would make 201.
    QTest::newRow("bases keep their marks") << repeated(u"e"_s + acute, 150) << repeated(u"e"_s + acute, 99) + ellipsis;
    QTest::newRow("one character of 25000 marks")
        << u"a"_s + repeated(acute, 25000) << u"a"_s + repeated(acute, 30) + ellipsis;
    QTest::newRow("marks of a short name stay") << u"a"_s + repeated(acute, 30) << u"a"_s + repeated(acute, 30);
    // Only 43 code points, yet ten marks go; the ellipsis stands at the end, not where they were
    // dropped.
    QTest::newRow("many marks, then more name")
        << u"a"_s + repeated(acute, 40) + u"bc"_s << u"a"_s + repeated(acute, 30) + u"bc"_s + ellipsis;
}

void TestShownName::cut()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const QString result = shownName(name);
    QCOMPARE(result, shown);
    QVERIFY(result.toUcs4().size() <= shownname::maxCodePoints);
    // Never half a pair.
    for (qsizetype i = 0; i < result.size(); ++i) {
        // The ++i steps over the low half, so the next turn starts on a new character.
        if (result[i].isHighSurrogate())
            QVERIFY(i + 1 < result.size() && result[++i].isLowSurrogate());
        else
            QVERIFY(!result[i].isLowSurrogate());
    }
}

QTEST_GUILESS_MAIN(TestShownName)
#include "tst_shownname_core.moc"
