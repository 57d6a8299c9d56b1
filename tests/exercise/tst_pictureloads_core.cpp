// The loader's order: hovers ahead of batches, later hovers first, a new batch superseding the
// last, a page ahead of other objects' batches, and nothing superseded or cancelled ever reaching
// a callback.
#include "exercise/pictureloads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QRandomGenerator>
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
    void pageGoesAheadOfAnotherObjectsBatch();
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

// A script of steps: "B:abc" a batch of those pictures, "P:abc" a page, "H:d" a hover, "X" cancel, "W" wait for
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
    QTest::newRow("a page in its order") << u"P:abc"_s << u"abc/"_s;
    QTest::newRow("a hover before the page") << u"P:abc H:d"_s << u"d/abc/"_s;
    QTest::newRow("a page supersedes a batch") << u"B:abc P:de"_s << u"de/"_s;
    QTest::newRow("a batch supersedes a page") << u"P:abc B:d"_s << u"d/"_s;
    QTest::newRow("a new page supersedes the last") << u"H:a P:bc W P:d P:ef"_s << u"a/bc/ef/"_s;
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
            const auto priority = step.startsWith(u'H')   ? PictureLoads::Priority::Hover
                                  : step.startsWith(u'P') ? PictureLoads::Priority::Page
                                                          : PictureLoads::Priority::Batch;
            loads.start(items, {}, ready, done, priority);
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

// Another window's long batch holds every thread of the pool when a page is asked for: the page
// is in long before that batch.
void TestPictureLoads::pageGoesAheadOfAnotherObjectsBatch()
{
    QList<PictureLoads::Item> slow;
    for (int i = 0; i < 16; ++i) {
        QImage noise(400, 400, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate());
        const QString file = m_dir.filePath(u"rauschen-%1.png"_s.arg(i));
        QVERIFY(noise.save(file, "PNG"));
        slow.append({i, file});
    }
    const int batchSize = 24 * std::max(2, QThread::idealThreadCount());
    QList<PictureLoads::Item> batch;
    for (int i = 0; i < batchSize; ++i)
        batch.append(slow[i % slow.size()]);
    PictureCache keepsNothing(0); // every request decodes
    PictureLoads other(keepsNothing);
    int batchArrived = 0;
    bool batchDone = false;
    other.start(
        batch, {}, [&](int, const PictureCache::Result&) { ++batchArrived; }, [&] { batchDone = true; });
    QCoreApplication::processEvents(); // its workers are under way and hold the pool

    PictureLoads window(keepsNothing);
    QList<PictureLoads::Item> page;
    for (char c = 'a'; c <= 'c'; ++c)
        page.append({c, picture(QLatin1Char(c))});
    int arrivedBeforePage = -1;
    window.start(
        page, {}, nullptr, [&] { arrivedBeforePage = batchArrived; }, PictureLoads::Priority::Page);
    QTRY_VERIFY_WITH_TIMEOUT(arrivedBeforePage >= 0, 20000);
    QVERIFY2(arrivedBeforePage < batchSize / 2,
             qPrintable(u"%1 of %2 before the page"_s.arg(arrivedBeforePage).arg(batchSize)));
    QTRY_VERIFY_WITH_TIMEOUT(batchDone, 60000);
    QCOMPARE(batchArrived, batchSize);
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
