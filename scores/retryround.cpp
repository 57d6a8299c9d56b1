// The retry round's selection and its queue.
#include "retryround.h"

#include "exercise/exercise.h"

// Picks the table rows for a retry round from the missed names, without repeats, and moves the
// round's queue on after each answer.
QList<int> retryRows(const QStringList& missedNames, const Exercise& exercise)
{
    const QList<int> usable = exercise.usableEntries();
    QList<int> rows;
    for (const QString& name : missedNames) {
        for (int row : usable) {
            if (exercise.name(row) == name) {
                if (!rows.contains(row))
                    rows << row;
                break;
            }
        }
    }
    return rows;
}

void RetryRound::answer(bool right)
{
    if (m_pending.isEmpty())
        return;
    const int row = m_pending.takeFirst();
    // A wrong answer on 3 turns 3, 5, 7 into 5, 7, 3; a single remaining row comes again at once.
    if (!right)
        m_pending.append(row);
}
