// The worker threads of a folder import and the ordered delivery of their outcomes.
#include "folderimportrun.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

using folderimport::Job;
using folderimport::Outcome;

namespace {
// Gives each job to a pool task, which claims the next index under a shared mutex, copies outside
// that lock and posts the outcome to the run object's thread. There arrived() parks early outcomes
// in a map until their turn, so entries are reported in job order. Cancelling only stops further
// claims: each task still reports, because the end is found by counting reports. The static
// variant blocks its caller and needs no event loop.
int threadsFor(int threads)
{
    return threads > 0 ? threads : qMax(1, QThread::idealThreadCount());
}
} // namespace

FolderImportRun::FolderImportRun(QList<Job> jobs, int threads, QObject* parent)
    : QObject(parent), m_jobs(std::move(jobs))
{
    m_pool.setMaxThreadCount(threadsFor(threads));
}

FolderImportRun::~FolderImportRun()
{
    cancel();
    m_pool.waitForDone();
}

// With no jobs no task would ever report, so finished is queued here and still comes after start()
// has returned.
void FolderImportRun::start()
{
    if (m_jobs.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { emit finished(false); }, Qt::QueuedConnection);
        return;
    }
    for (int n = 0; n < m_jobs.size(); ++n) {
        // Each worker holds what it needs by value: the run may be gone before a queued outcome lands.
        m_pool.start([this, jobs = m_jobs, order = m_order] {
            int index = -1;
            {
                // Claim and cancel check share one lock, so the claimed indexes are always 0 to
                // next - 1 without a gap.
                const std::lock_guard lock(order->mutex);
                if (!order->cancelled)
                    index = order->next++;
            }
            const Outcome outcome = index >= 0 ? folderimport::runJob(jobs.at(index)) : Outcome{};
            QMetaObject::invokeMethod(
                this, [this, index, outcome] { arrived(index, outcome); }, Qt::QueuedConnection);
        });
    }
}

void FolderImportRun::cancel()
{
    const std::lock_guard lock(m_order->mutex);
    m_order->cancelled = true;
}

bool FolderImportRun::cancelled() const
{
    const std::lock_guard lock(m_order->mutex);
    return m_order->cancelled;
}

void FolderImportRun::arrived(int index, const Outcome& outcome)
{
    ++m_arrived;
    if (index >= 0)
        m_waiting.emplace(index, outcome);
    // With m_next at 1, outcome 2 waits; when 1 arrives, both go out in this loop.
    while (!m_waiting.empty() && m_waiting.begin()->first == m_next) {
        const Outcome o = m_waiting.begin()->second;
        m_waiting.erase(m_waiting.begin());
        emit entryDone(m_next, o);
        ++m_next;
    }
    emit progress(m_arrived, total());
    if (m_arrived == total())
        emit finished(cancelled() && m_next < total());
}

void FolderImportRun::runAll(const QList<Job>& jobs, int threads,
                             const std::function<void(int, const Outcome&)>& delivered)
{
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::optional<Outcome>> outcomes(size_t(jobs.size()));
    QThreadPool pool;
    pool.setMaxThreadCount(threadsFor(threads));
    for (int i = 0; i < jobs.size(); ++i) {
        pool.start([&, i] {
            Outcome o = folderimport::runJob(jobs.at(i));
            const std::lock_guard lock(mutex);
            outcomes[size_t(i)] = std::move(o);
            ready.notify_all();
        });
    }
    for (int i = 0; i < jobs.size(); ++i) {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return outcomes[size_t(i)].has_value(); });
        const Outcome o = *outcomes[size_t(i)];
        // Unlocked before the callback, so workers can store results while it runs.
        lock.unlock();
        delivered(i, o);
    }
    pool.waitForDone();
}
