// Single files dragged onto the main window's entry: a picture onto the picture area does what
// "Bild laden" does with it, a sound onto "Sound hinzufügen" or the play button what that does.
#include "tform1.h"

#include "editor/mainlayout.h"
#include "editor/pictureimport.h"
#include "exercise/programfolder.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QStringList droppedLocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool within(const QWidget* hit, const QWidget* container)
{
    return hit && container && (hit == container || container->isAncestorOf(hit));
}

} // namespace

TForm1::DropTarget TForm1::dropTargetAt(const QPoint& at) const
{
    const QWidget* hit = childAt(at);
    // The table, the help text and the notice lie over the picture while they are shown.
    if (within(hit, Panel1) || within(hit, Memo1) || within(hit, Memo2))
        return DropTarget::None;
    if (within(hit, Button16) || (BitBtn3->isVisible() && within(hit, BitBtn3)))
        return DropTarget::Sound;
    // The area a picture is shown in, also while the entry has none yet.
    const QRect area(mainlayout::rectOf("Panel2").topLeft(), QSize(508, 408));
    if (area.contains(at) || (Panel2->isVisible() && Panel2->geometry().contains(at)))
        return DropTarget::Picture;
    return DropTarget::None;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedLocalFiles(event->mimeData()).isEmpty() &&
        dropTargetAt(event->position().toPoint()) != DropTarget::None)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    const DropTarget target = dropTargetAt(event->position().toPoint());
    if (files.isEmpty() || target == DropTarget::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: the boxes that follow must not run inside the drag.
    QTimer::singleShot(0, this, [this, target, files] { entryFileDropped(target, files); });
}

void TForm1::entryFileDropped(DropTarget target, const QStringList& localFiles)
{
    const bool picture = target == DropTarget::Picture;
    if (localFiles.size() != 1) {
        inform(picture
                   ? QStringLiteral("Bitte nur ein Bild auf einmal hierher ziehen. Viele Bilder auf einmal nimmt die "
                                    "Tabelle oder „Ordner laden“.")
                   : QStringLiteral("Bitte nur einen Sound auf einmal hierher ziehen."));
        return;
    }
    const QString file = localFiles.first();
    const QString name = programfolder::fileNameOf(file);
    if (picture && !pictureimport::isPictureFileName(file)) {
        inform(QStringLiteral("„%1“ ist keine Bilddatei. Hierher gehört ein Bild, wie „Bild laden“ es übernimmt.")
                   .arg(name));
        return;
    }
    if (!picture && !pictureimport::isSoundFileName(file)) {
        inform(QStringLiteral("„%1“ ist keine Sounddatei. Hierher gehört ein Sound (wav oder mp3), wie „Sound "
                              "hinzufügen“ ihn übernimmt.")
                   .arg(name));
        return;
    }
    if (picture)
        importPicture(file);
    else
        importSound(file);
}
