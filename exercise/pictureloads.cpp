// Background decoding of the windows' pictures, on the program's one pool of decoding threads.
#include "pictureloads.h"

#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
// One core is left to the user-interface thread, so that the window keeps painting while a page
// of large pictures decodes; a round's three pictures still decode side by side on two cores.
// The threads stay to the end: threads that ended early upset the leak checker at exit.
QThreadPool& decodePool()
{
    static QThreadPool pool;
    static const bool setUp = [] {
        pool.setExpiryTimeout(-1);
        pool.setMaxThreadCount(std::max(3, QThread::idealThreadCount() - 1));
        return true;
    }();
    (void)setUp;
    return pool;
}

// The pool's order: hovers, then pages, then batches.
constexpr int hoverLevel = 2;
constexpr int pageLevel = 1;
constexpr int levels = 3;

// Workers queued in the pool and not yet begun, by level, of every object.
std::atomic<int> queuedWorkers[levels];

bool moreUrgentQueued(int level)
{
    for (int l = level + 1; l < levels; ++l)
        if (queuedWorkers[l].load(std::memory_order_relaxed) > 0)
            return true;
    return false;
}

struct Request
{
    int group;
    int key;
    QString localPath;
    QSize box;
};

struct Arrived
{
    int group;
    int key;
    PictureCache::Result result;
};
} // namespace

struct PictureLoads::Shared
{
    explicit Shared(const PictureCache& c) : cache(c) {}
    PictureCache cache; // a handle: the workers keep the cache's state alive
    int inFlight = 1;
    QMutex mutex;
    QWaitCondition idle;
    PictureLoads* owner = nullptr; // null once the owner is gone
    QList<Request> hovers;         // the latest first
    QList<Request> batch;          // in the batch's order
    bool page = false;             // the batch is a page
    QSet<int> live;                // groups whose results are still wanted
    int workers = 0;
    QList<Arrived> arrived;

    // The pool level of the next request, -1 for none; under the mutex.
    int level() const
    {
        if (!hovers.isEmpty())
            return hoverLevel;
        if (!batch.isEmpty())
            return page ? pageLevel : 0;
        return -1;
    }

    // A worker takes requests until none is left; under the mutex.
    bool next(Request& request)
    {
        QList<Request>& queue = hovers.isEmpty() ? batch : hovers;
        if (queue.isEmpty())
            return false;
        request = queue.takeFirst();
        return true;
    }

    // Under the mutex.
    void arrive(Request&& request, PictureCache::Result&& result)
    {
        if (!owner || !live.contains(request.group))
            return;
        arrived.append({request.group, request.key, std::move(result)});
        // One call delivers everything that has arrived by then. Under the lock, so that the owner
        // cannot go away in between.
        if (arrived.size() == 1)
            QMetaObject::invokeMethod(owner, &PictureLoads::deliver, Qt::QueuedConnection);
    }
};

PictureLoads::PictureLoads(const PictureCache& cache, QObject* parent, int inFlight)
    : QObject(parent), m_shared(std::make_shared<Shared>(cache))
{
    m_shared->owner = this;
    m_shared->inFlight = inFlight > 0 ? inFlight : std::max(1, QThread::idealThreadCount() - 1);
}

PictureLoads::~PictureLoads()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->hovers.clear();
    m_shared->batch.clear();
    m_shared->live.clear();
    // The decodes under way end first: none of this object's runs on while the program ends.
    while (m_shared->workers > 0)
        m_shared->idle.wait(&m_shared->mutex);
}

void PictureLoads::start(const QList<Item>& items, QSize box, Ready ready, Done done, Priority priority)
{
    const int group = m_nextGroup++;
    {
        QMutexLocker lock(&m_shared->mutex);
        if (priority != Priority::Hover) {
            m_shared->live.remove(m_batch);
            m_shared->batch.clear();
            m_shared->page = priority == Priority::Page;
            m_groups.remove(m_batch);
            m_batch = group;
        }
        if (!items.isEmpty())
            m_shared->live.insert(group);
        for (const Item& item : items) {
            const Request request{group, item.key, item.localPath, box};
            if (priority == Priority::Hover)
                m_shared->hovers.prepend(request);
            else
                m_shared->batch.append(request);
        }
    }
    if (items.isEmpty()) {
        if (m_batch == group)
            m_batch = -1;
        if (done)
            done();
        return;
    }
    m_groups.insert(group, Group{int(items.size()), std::move(ready), std::move(done)});
    // Taken up from the event loop, so that what this turn asks for is sorted first.
    if (!std::exchange(m_dispatchPosted, true))
        QMetaObject::invokeMethod(this, &PictureLoads::dispatch, Qt::QueuedConnection);
}

void PictureLoads::cancel()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->hovers.clear();
    m_shared->batch.clear();
    m_shared->live.clear();
    m_shared->arrived.clear();
    m_groups.clear();
    m_batch = -1;
}

bool PictureLoads::busy() const
{
    return m_groups.contains(m_batch);
}

void PictureLoads::takeUpNow()
{
    dispatch();
}

void PictureLoads::dispatch()
{
    m_dispatchPosted = false;
    QMutexLocker lock(&m_shared->mutex);
    const int queued = int(m_shared->hovers.size() + m_shared->batch.size());
    const int more = std::max(0, std::min(m_shared->inFlight - m_shared->workers, queued));
    const int level = m_shared->level();
    m_shared->workers += more; // counted before they run: the destructor waits for them
    // Started with the lock free: a worker woken meanwhile would only wait for it again.
    lock.unlock();
    for (int i = 0; i < more; ++i)
        queueWorker(m_shared, level);
}

void PictureLoads::queueWorker(const std::shared_ptr<Shared>& shared, int level)
{
    queuedWorkers[level].fetch_add(1, std::memory_order_relaxed);
    decodePool().start(
        [shared, level] {
            queuedWorkers[level].fetch_sub(1, std::memory_order_relaxed);
            work(shared);
        },
        level);
}

void PictureLoads::work(const std::shared_ptr<Shared>& shared)
{
    QMutexLocker lock(&shared->mutex);
    Request request;
    for (int level = shared->level(); level >= 0; level = shared->level()) {
        // More urgent work of another object waits for a thread: this one goes back into the
        // queue behind it, its requests kept.
        if (moreUrgentQueued(level)) {
            queueWorker(shared, level);
            return;
        }
        shared->next(request);
        lock.unlock();
        PictureCache::Result result = shared->cache.picture(request.localPath, request.box);
        lock.relock();
        shared->arrive(std::move(request), std::move(result));
    }
    if (--shared->workers == 0)
        shared->idle.wakeAll();
}

void PictureLoads::deliver()
{
    QList<Arrived> arrived;
    {
        QMutexLocker lock(&m_shared->mutex);
        arrived.swap(m_shared->arrived);
    }
    for (const Arrived& a : std::as_const(arrived)) {
        auto it = m_groups.find(a.group);
        if (it == m_groups.end())
            continue; // superseded or cancelled meanwhile
        const bool last = --it->waiting == 0;
        if (Ready ready = it->ready) // a copy: the callback may start or drop requests
            ready(a.key, a.result);
        if (!last)
            continue;
        it = m_groups.find(a.group);
        if (it == m_groups.end())
            continue;
        Done done = std::move(it->done);
        m_groups.erase(it);
        if (m_batch == a.group)
            m_batch = -1;
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->live.remove(a.group);
        }
        if (done)
            done();
    }
}

void PictureLoads::waitForDone()
{
    dispatch();
    {
        QMutexLocker lock(&m_shared->mutex);
        while (m_shared->workers > 0)
            m_shared->idle.wait(&m_shared->mutex);
    }
    deliver();
}

void PictureLoads::runInBackground(std::function<void()> work)
{
    // Qt's own pool, which the application joins when it ends: a thread of this file's pool that
    // only ever did this one decode is still about at exit, and the leak checker crashes on it.
    QThreadPool::globalInstance()->start(std::move(work));
}
