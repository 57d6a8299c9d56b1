// Running the copies of a folder import on worker threads, so that the window stays responsive;
// the outcomes come back on the thread that made the run, in entry order.
#pragma once

#include "editor/folderimport.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

class FolderImportRun : public QObject
{
    Q_OBJECT
public:
    // `threads` 0: as many as the machine has cores.
    explicit FolderImportRun(QList<folderimport::Job> jobs, int threads = 0, QObject* parent = nullptr);
    // Waits for the copies under way; their outcomes are not delivered any more.
    ~FolderImportRun() override;

    void start();
    // No further entry is begun; the ones under way finish and are delivered, then finished().
    void cancel();
    bool cancelled() const;
    int total() const { return int(m_jobs.size()); }

    // Runs every job on this thread, in order, for a caller without an event loop.
    static void runAll(const QList<folderimport::Job>& jobs, int threads,
                       const std::function<void(int index, const folderimport::Outcome&)>& delivered);

signals:
    // Entry `index` of the jobs; the entries before it have been delivered (or were not begun).
    void entryDone(int index, const folderimport::Outcome& outcome);
    void progress(int done, int total);
    // All begun entries are delivered; `cancelled` when the rest was left out.
    void finished(bool cancelled);

private:
    // `index` -1: a worker that found the run cancelled and began nothing.
    void arrived(int index, const folderimport::Outcome& outcome);

    // The workers take the entries in order, so the ones begun before a cancel are the first ones.
    struct Order
    {
        std::mutex mutex;
        bool cancelled = false;
        int next = 0;
    };
    QList<folderimport::Job> m_jobs;
    std::shared_ptr<Order> m_order = std::make_shared<Order>();
    QThreadPool m_pool;
    std::map<int, folderimport::Outcome> m_waiting; // arrived out of order
    int m_next = 0;                                 // the next index to deliver
    int m_arrived = 0;                              // begun or not
};
