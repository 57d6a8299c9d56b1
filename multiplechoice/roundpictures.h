// The three pictures of a round, decoded side by side on worker threads through the picture
// cache, so that a new round takes one decode long and the window never waits on one.
#pragma once

#include "exercise/picturecache.h"

#include <QFuture>
#include <QList>
#include <QSize>
#include <QStringList>

// Results in the order of `localPaths`; the future finishes when the last one is ready.
QFuture<QList<PictureCache::Result>> decodeTogether(const QStringList& localPaths, QSize box,
                                                    PictureCache& cache = PictureCache::shared());
