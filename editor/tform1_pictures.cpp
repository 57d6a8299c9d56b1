// The main window's picture import: "Bild laden" and "Bild aus Clipboard".
#include "tform1.h"

#include "editor/pictureimport.h"
#include "editor/picturerotate.h"
#include "editor/rescale.h"
#include "exercise/picturecache.h"
#include "exercise/programfolder.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardPaths>

namespace {

const QString& kPhotoTopicMessage = pictureimport::photoTopicMessage;
const QString kNoClipboardPicture = QStringLiteral("In der Zwischenablage ist kein Bild.");

// A JPEG has no transparency: transparent parts of a copied picture become white, not black.
QImage withoutAlpha(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

} // namespace

QString TForm1::importFolder(const QString& lastChoice, QStandardPaths::StandardLocation ownFolder)
{
    // Never left empty: the dialog would open wherever any file dialog of the run was last.
    const QString last = QFileInfo(lastChoice).absolutePath();
    if (!lastChoice.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString own = QStandardPaths::writableLocation(ownFolder);
    return QFileInfo(own).isDir() ? own : QDir::homePath();
}

bool TForm1::importTopicAccepted(const QString& topic, const QString& emptyTopicMessage, const QString& what)
{
    if (topic.isEmpty()) {
        inform(emptyTopicMessage);
        return false;
    }
    return topicStaysInside(topic, what);
}

bool TForm1::importMadeSmall(const QString& chosen, const QString& stored, const QString& target)
{
    // A link is refused by the copy, with its own message.
    if (!rescale::rescaledByName(stored) || QFileInfo(target).isSymLink())
        return false;
    const QSize upright = rescale::uprightSize(chosen);
    const auto size = upright.isValid() ? rescale::targetSize(upright.width(), upright.height()) : std::nullopt;
    return size && RescaleJpegFileTo(chosen, target, size->width(), size->height()) == rescale::Failure::None;
}

bool TForm1::showImportedPicture(const QString& stored, bool madeSmall)
{
    const QString local = m_exercise->folders().resolve(stored);
    if (!madeSmall && rescale::rescaledByName(stored)) {
        // The size comes from the header: a picture about to be rewritten is not decoded whole first.
        const QSize upright = rescale::uprightSize(local);
        const auto target = upright.isValid() ? rescale::targetSize(upright.width(), upright.height()) : std::nullopt;
        if (target) {
            QString error;
            const rescale::Failure failure = RescaleJpegFile(local, target->width(), target->height(), &error);
            if (failure == rescale::Failure::NotWritten)
                reportError(QStringLiteral("Das Bild wurde übernommen, aber nicht verkleinert.\n\n%1").arg(error));
            // An unreadable picture is told about by the display below.
        }
    }
    // A JPEG at its own size, others in the 500 x 400 area, by the name as it is shown later.
    return showPictureFile(local, programfolder::isJpegExtension(stored), false);
}

void TForm1::Button2Click()
{
    importPicture({});
}

void TForm1::importPicture(const QString& dropped)
{
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, kPhotoTopicMessage, QStringLiteral("Das Bild")))
        return;
    changesSaved = false;
    const QString folder = m_exercise->folders().picturesOf(topic);
    if (!makeFolderReporting(folder)) {
        Panel2->show();
        return;
    }

    QString chosen = dropped;
    if (chosen.isEmpty()) {
        FileDialogOptions options;
        options.filters = pictureimport::pictureDialogFilters();
        options.selectedFilter = pictureimport::pictureDialogSelectedFilter;
        options.initialFolder = importFolder(m_lastPictureChoice, QStandardPaths::PicturesLocation);
        chosen = m_services.dialogs.openPicture(*this, options);
    }
    if (!chosen.isEmpty())
        m_lastPictureChoice = chosen;
    const QString fileName = programfolder::fileNameOf(chosen);
    // Only a file's own name is taken; "." and ".." would name the folder instead.
    if (chosen.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        Panel2->show();
        return;
    }

    const QString stored = pictureimport::storedPath(Folders::picturesFolder, topic, fileName);
    const QString target = m_exercise->folders().resolve(stored);
    bool cellWritten = false;
    if (QFileInfo::exists(target)) {
        if (!askYesNo(pictureimport::overwriteQuestion)) {
            inform(pictureimport::renameMessage);
            Panel2->hide();
            return;
        }
        m_exercise->setPicturePath(entryIndex, stored); // after Yes the cell names the file before the copy
        cellWritten = true;
    }
    QString error;
    const bool madeSmall = importMadeSmall(chosen, stored, target);
    if (!madeSmall && !pictureimport::copyReplacing(chosen, target, &error)) {
        reportError(error);
        Panel2->show();
        return;
    }
    // The cell names the copy once it could be read: a picture that shows nothing is not stored.
    if (showImportedPicture(stored, madeSmall) && !cellWritten)
        m_exercise->setPicturePath(entryIndex, stored);
    Panel2->show();
}

void TForm1::Button14Click()
{
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, kPhotoTopicMessage, QStringLiteral("Das Bild")))
        return;
    changesSaved = false;
    const QString folder = m_exercise->folders().picturesOf(topic);
    if (!makeFolderReporting(folder))
        return;

    // Without a picture on the clipboard nothing is stored: the picture shown now belongs to
    // another entry or to nobody.
    const QImage picture = withoutAlpha(QGuiApplication::clipboard()->image());
    if (picture.isNull()) {
        inform(kNoClipboardPicture);
        return;
    }
    Panel2->show();

    const QString stored =
        pictureimport::storedPath(Folders::picturesFolder, topic, QString::number(entryIndex) + QStringLiteral(".jpg"));
    const QString target = m_exercise->folders().resolve(stored);
    if (QFileInfo::exists(target) && !askYesNo(pictureimport::overwriteQuestion)) {
        inform(pictureimport::renameMessage);
        Panel2->hide();
        return;
    }
    QString error;
    if (!rescale::writeJpeg(picture, target, -1, &error)) {
        reportError(error);
        return;
    }
    m_exercise->setPicturePath(entryIndex, stored);

    const auto size = rescale::targetSize(picture.width(), picture.height());
    if (size) {
        if (RescaleJpegFile(target, size->width(), size->height(), &error) == rescale::Failure::None) {
            showPictureFile(target, true, false);
            return;
        }
        reportError(error);
    }
    Image2->setAutoSize(true);
    Image2->setPicture(picture);
    fitPanel2();
}

void TForm1::MenuItem8Click()
{
    if (!m_exercise->hasPictureFile(entryIndex))
        return;
    // The file is rewritten: only one of the program's own copies, never a file of the user's
    // that an exercise names elsewhere (nor one a link in the picture folder leads to).
    const QString canonical = QFileInfo(m_exercise->pictureFile(entryIndex)).canonicalFilePath();
    const QString data = QDir(m_exercise->folders().data()).canonicalPath();
    if (canonical.isEmpty() || data.isEmpty() || !canonical.startsWith(data + QLatin1Char('/'))) {
        inform(QStringLiteral("Drehen lassen sich nur Bilder im Datenordner des Programms. Bitte das Bild zuerst mit "
                              "„Bild laden“ übernehmen."));
        return;
    }
    QStringList others;
    for (int entry = 1; entry <= Exercise::maxEntries; ++entry) {
        if (entry != entryIndex && m_exercise->hasPictureFile(entry) &&
            QFileInfo(m_exercise->pictureFile(entry)).canonicalFilePath() == canonical)
            others << QString::number(entry);
    }
    if (!others.isEmpty() &&
        !askYesNo(QStringLiteral("Dieses Bild gehört auch zu Eintrag %1 und wird dort ebenso gedreht. Trotzdem drehen?")
                      .arg(others.join(QStringLiteral(", ")))))
        return;
    QString error;
    if (!picturerotate::turnClockwise(canonical, &error)) {
        reportError(error);
        return;
    }
    // A file rewritten within the same moment may keep its size and time: nothing old is shown.
    m_services.pictures.clear();
    showEntryPicture(entryIndex, true);
}
