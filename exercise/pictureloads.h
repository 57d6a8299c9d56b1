// Pictures decoded on worker threads through the shared picture cache, each result handed to the
// user-interface thread. A new batch supersedes the last one: what that one had not delivered yet
// is dropped and never reaches a callback.
#pragma once

#include "exercise/picturecache.h"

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

    explicit PictureLoads(QObject* parent = nullptr);
    ~PictureLoads() override;

    // Decodes every item fitted inside `box`; `ready` runs once per item, in the order the results
    // arrive, and `done` once after the last. An empty batch is done at once.
    void start(const QList<Item>& items, QSize box, Ready ready, Done done);
    // Drops the current batch.
    void cancel();
    // A batch is running whose results have not all been delivered.
    bool busy() const { return m_waiting > 0; }

    // Blocks until the running batch has been decoded and delivers its results now (tests and
    // benchmarks; the window itself never waits).
    void waitForDone();

private:
    void deliver();

    // Shared with the workers, which may outlive this object.
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    int m_waiting = 0;
    Ready m_ready;
    Done m_done;
};
