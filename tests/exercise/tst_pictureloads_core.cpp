// The loader's order: hovers ahead of batches, later hovers first, a new batch superseding the
// last, and nothing superseded or cancelled ever reaching a callback.
#include "exercise/pictureloads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

class TestPictureLoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void orderOfDelivery_data();
    void orderOfDelivery();
    void resultsComeThroughTheGivenCache();
    void takenUpNowDecodesBeforeTheLoopTurns();
    void goneOwnerGetsNothing();

private:
    QString picture(QChar letter) const { return m_dir.filePath(QString(letter) + u".png"_s); }
    QTemporaryDir m_dir;
};

void TestPictureLoads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (char c = 'a'; c <= 'h'; ++c) {
        QImage image(40 + c - 'a', 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture(QLatin1Char(c)), "PNG"));
    }
}

// A script of steps: "B:abc" a batch of those pictures, "H:d" a hover, "X" cancel, "W" wait for
// everything asked so far. Delivered pictures are logged by letter, and "/" when a request's
// `done` runs. One decode at a time, so that the order is the loader's alone.
void TestPictureLoads::orderOfDelivery_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("delivered");
    QTest::newRow("a batch in its order") << u"B:abc"_s << u"abc/"_s;
    QTest::newRow("a hover before the batch") << u"B:abc H:d"_s << u"d/abc/"_s;
    QTest::newRow("later hovers first") << u"H:a H:b B:cd H:e"_s << u"e/b/a/cd/"_s;
    QTest::newRow("a new batch supersedes the last") << u"B:abc B:de"_s << u"de/"_s;
    QTest::newRow("a new batch leaves the hovers") << u"H:a B:bc H:d B:e"_s << u"d/a/e/"_s;
    QTest::newRow("an empty batch is done at once") << u"B:ab B:"_s << u"/"_s;
    QTest::newRow("cancel drops hovers and batch") << u"H:a B:bc X B:d"_s << u"d/"_s;
    QTest::newRow("delivered ones stay delivered") << u"B:ab W H:c B:d"_s << u"ab/c/d/"_s;
    QTest::newRow("a hover of a batch picture") << u"B:abc H:b"_s << u"b/abc/"_s;
}

void TestPictureLoads::orderOfDelivery()
{
    QFETCH(QString, script);
    QFETCH(QString, delivered);
    PictureCache cache;
    PictureLoads loads(cache, nullptr, 1);
    QString log;
    const auto ready = [&log](int key, const PictureCache::Result& result) {
        log += result.image.isNull() ? u'?' : QChar(key);
    };
    const auto done = [&log] { log += u'/'; };
    for (const QString& step : script.split(u' ')) {
        if (step == u"X")
            loads.cancel();
        else if (step == u"W")
            loads.waitForDone();
        else {
            QList<PictureLoads::Item> items;
            for (QChar c : step.mid(2))
                items.append({c.unicode(), picture(c)});
            loads.start(items, {}, ready, done,
                        step.startsWith(u'H') ? PictureLoads::Priority::Hover : PictureLoads::Priority::Batch);
        }
    }
    loads.waitForDone();
    // Nothing left over reaches a callback later either.
    QCoreApplication::processEvents();
    QCOMPARE(log, delivered);
    QVERIFY(!loads.busy());
}

void TestPictureLoads::resultsComeThroughTheGivenCache()
{
    PictureCache cache;
    PictureLoads loads(cache);
    QList<PictureLoads::Item> items;
    for (char c = 'a'; c <= 'h'; ++c)
        items.append({c, picture(QLatin1Char(c))});
    items.append({'z', m_dir.filePath(u"fehlt.png"_s)});
    QMap<int, QSize> sizes;
    QString error;
    bool finished = false;
    loads.start(
        items, {20, 20},
        [&](int key, const PictureCache::Result& r) {
            if (r.image.isNull())
                error = r.error;
            else
                sizes.insert(key, r.image.size());
        },
        [&] { finished = true; });
    QVERIFY(loads.busy());
    QTRY_VERIFY(finished); // through the event loop, as the windows get them
    QCOMPARE(sizes.size(), 8);
    QCOMPARE(sizes.value('a'), QSize(20, 15));
    QVERIFY(error.contains(u"fehlt.png"_s));
    QVERIFY(!loads.busy());
    QCOMPARE(cache.stats().decodes, 9);
    QVERIFY(cache.cached(picture(u'h'), {20, 20}).has_value());
    // A second batch of the same files finds them kept.
    loads.start(items, {20, 20}, nullptr, nullptr);
    loads.waitForDone();
    QCOMPARE(cache.stats().decodes, 9);
}

// Without it a request waits for the event loop; taken up now, the workers decode it while the
// caller still runs, and the results still come through the event loop.
void TestPictureLoads::takenUpNowDecodesBeforeTheLoopTurns()
{
    PictureCache cache;
    PictureLoads loads(cache, nullptr, 3);
    QList<PictureLoads::Item> items;
    for (char c = 'a'; c <= 'c'; ++c)
        items.append({c, picture(QLatin1Char(c))});
    QString log;
    loads.start(
        items, {}, [&log](int key, const PictureCache::Result&) { log += QChar(key); }, [&log] { log += u'/'; });
    loads.takeUpNow();
    QDeadlineTimer deadline(5000);
    while (cache.stats().decodes < 3 && !deadline.hasExpired())
        QThread::msleep(1);
    QCOMPARE(cache.stats().decodes, 3);
    QVERIFY(log.isEmpty());
    QVERIFY(loads.busy());
    QTRY_VERIFY(!loads.busy());
    QCOMPARE(log.size(), 4);
    QVERIFY(log.endsWith(u'/'));
    // Taking up again what is under way or done starts nothing twice.
    loads.takeUpNow();
    QCoreApplication::processEvents();
    QCOMPARE(cache.stats().decodes, 3);
}

void TestPictureLoads::goneOwnerGetsNothing()
{
    PictureCache cache;
    int delivered = 0;
    {
        PictureLoads loads(cache);
        QList<PictureLoads::Item> items;
        for (char c = 'a'; c <= 'h'; ++c)
            items.append({c, picture(QLatin1Char(c))});
        loads.start(
            items, {}, [&](int, const PictureCache::Result&) { ++delivered; }, nullptr);
        QCoreApplication::processEvents(); // the decodes are under way
    }
    QTest::qWait(50);
    QCOMPARE(delivered, 0);
}

QTEST_GUILESS_MAIN(TestPictureLoads)
#include "tst_pictureloads_core.moc"
