// Background decoding of a batch of pictures.
#include "pictureloads.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <utility>

namespace {
// One core is left to the user-interface thread, so that the window keeps painting while a page
// of large pictures decodes. The threads stay to the end: threads that ended early upset the leak
// checker at exit.
QThreadPool& decodePool()
{
    static QThreadPool pool;
    static const bool setUp = [] {
        pool.setExpiryTimeout(-1);
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return true;
    }();
    (void)setUp;
    return pool;
}
} // namespace

struct PictureLoads::Shared
{
    QMutex mutex;
    QWaitCondition idle;
    PictureLoads* owner = nullptr; // null once the owner is gone
    int batch = 0;
    int running = 0; // jobs not finished, of any batch
    QList<std::pair<int, PictureCache::Result>> arrived;
};

PictureLoads::PictureLoads(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

PictureLoads::~PictureLoads()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
    ++m_shared->batch;
}

void PictureLoads::start(const QList<Item>& items, QSize box, Ready ready, Done done)
{
    int batch = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        batch = ++m_shared->batch;
        m_shared->arrived.clear();
        m_shared->running += int(items.size());
    }
    m_waiting = int(items.size());
    m_ready = std::move(ready);
    m_done = std::move(done);
    if (items.isEmpty()) {
        if (auto finished = std::exchange(m_done, nullptr))
            finished();
        return;
    }
    for (const Item& item : items) {
        decodePool().start([shared = m_shared, batch, item, box] {
            PictureCache::Result result = PictureCache::shared().picture(item.localPath, box);
            QMutexLocker lock(&shared->mutex);
            if (--shared->running == 0)
                shared->idle.wakeAll();
            if (batch != shared->batch || !shared->owner)
                return;
            shared->arrived.append({item.key, std::move(result)});
            // Under the lock, so that the owner cannot go away in between.
            QMetaObject::invokeMethod(shared->owner, &PictureLoads::deliver, Qt::QueuedConnection);
        });
    }
}

void PictureLoads::cancel()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        ++m_shared->batch;
        m_shared->arrived.clear();
    }
    m_waiting = 0;
    m_ready = nullptr;
    m_done = nullptr;
}

void PictureLoads::deliver()
{
    QList<std::pair<int, PictureCache::Result>> arrived;
    int batch = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        arrived.swap(m_shared->arrived);
        batch = m_shared->batch;
    }
    for (const auto& [key, result] : arrived) {
        if (m_waiting <= 0)
            return;
        --m_waiting;
        if (Ready ready = m_ready) // a copy: the callback may replace m_ready
            ready(key, result);
        // A callback may have started or dropped a batch: the rest belongs to the old one.
        QMutexLocker lock(&m_shared->mutex);
        if (batch != m_shared->batch)
            return;
    }
    if (m_waiting == 0 && !arrived.isEmpty())
        if (auto finished = std::exchange(m_done, nullptr))
            finished();
}

void PictureLoads::waitForDone()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        while (m_shared->running > 0)
            m_shared->idle.wait(&m_shared->mutex);
    }
    deliver();
}
