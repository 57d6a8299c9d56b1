// Decoding a round's pictures in parallel.
#include "roundpictures.h"

#include <QPromise>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {
// Held jointly by the tasks through a shared pointer, so it outlives the call that made it.
struct Batch
{
    QPromise<QList<PictureCache::Result>> promise;
    QList<PictureCache::Result> results;
    std::atomic<int> left{0};
};
} // namespace

QFuture<QList<PictureCache::Result>> decodeTogether(const QStringList& localPaths, QSize box, PictureCache& cache)
{
    auto batch = std::make_shared<Batch>();
    batch->results.resize(localPaths.size());
    // Set to the full count before any task starts; otherwise an early one could take itself for
    // the last.
    batch->left = int(localPaths.size());
    QFuture<QList<PictureCache::Result>> future = batch->promise.future();
    batch->promise.start();
    // With no paths no task would ever finish the promise.
    if (localPaths.isEmpty()) {
        batch->promise.addResult(batch->results);
        batch->promise.finish();
        return future;
    }
    for (int i = 0; i < localPaths.size(); ++i) {
        // Path and box are copied, but the cache is held by reference and must outlive the tasks.
        QThreadPool::globalInstance()->start([batch, i, path = localPaths[i], box, &cache] {
            // Each worker writes its own slot; the last one to finish hands the whole set over.
            batch->results[i] = cache.picture(path, box);
            // fetch_sub returns the value before subtracting: three tasks see 3, 2 and 1. The
            // acquire-release order makes the other slots' writes visible before the move.
            if (batch->left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                batch->promise.addResult(std::move(batch->results));
                batch->promise.finish();
            }
        });
    }
    return future;
}
