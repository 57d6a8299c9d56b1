// The one route from the windows to the picture decoder: pictures decoded on worker threads
// through a picture cache, each result handed to the user-interface thread. Hovers go ahead of
// batches; a new batch supersedes the last one, whose undelivered results never reach a callback.
#pragma once

#include "exercise/picturecache.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

class PictureLoads : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        int key;           // the caller's number for the picture
        QString localPath; // the file
    };
    using Ready = std::function<void(int key, const PictureCache::Result& result)>;
    using Done = std::function<void()>;

    // Hover: a picture the user waits for. Later hovers go first, all of them before any batch
    // item not yet begun, and none supersedes another. Batch: a page or a round; a new one
    // supersedes the last, and its items are decoded in their order. Page: a batch the window
    // waits for to show it. In the decoding pool, shared by every object, hovers go first, then
    // pages, then batches, whichever object asked first: a page does not wait for another
    // window's prefetch.
    enum class Priority { Batch, Page, Hover };

    // At most `inFlight` pictures of this object decode at once; 0 means one per core, less the
    // one of the user-interface thread. The cache is shared, not copied.
    explicit PictureLoads(const PictureCache& cache, QObject* parent = nullptr, int inFlight = 0);
    ~PictureLoads() override;

    // Decodes every item fitted inside `box`; `ready` runs once per item, in the order the results
    // arrive, and `done` once after the last. An empty batch is done at once. Requests made in one
    // turn of the event loop are taken up in the order of their priority.
    void start(const QList<Item>& items, QSize box, Ready ready, Done done, Priority priority = Priority::Batch);
    // Sets the workers on what was asked so far now, not at the next turn of the event loop: for
    // a caller that asks for nothing more in this turn and wants its pictures under way before
    // the window paints.
    void takeUpNow();
    // Drops every request, hovers too.
    void cancel();
    // A batch is running whose results have not all been delivered.
    bool busy() const;

    // Blocks until every request has been decoded and delivers the results now (tests and
    // benchmarks; the windows themselves never wait).
    void waitForDone();

    // Other decoding work of the program (the artwork), off the user-interface thread.
    static void runInBackground(std::function<void()> work);

private:
    struct Group
    {
        int waiting;
        Ready ready;
        Done done;
    };
    void dispatch();
    void deliver();

    // Shared with the workers, which may outlive this object.
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared);
    static void queueWorker(const std::shared_ptr<Shared>& shared, int level);
    std::shared_ptr<Shared> m_shared;
    QHash<int, Group> m_groups; // by group number; a batch and any number of hovers
    int m_nextGroup = 0;
    int m_batch = -1; // the group of the current batch
    bool m_dispatchPosted = false;
};
