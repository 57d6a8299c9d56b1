// The program folder and the folders below the data folder.
#include "folders.h"

#include "exercise/programfolder.h"

#include <QFileInfo>

namespace {
QString withTrailingSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

Folders Folders::ofProgramFile(const QString& programFilePath)
{
    const QString folder = withTrailingSeparator(QFileInfo(programFilePath).absolutePath());
    return Folders(folder, folder);
}

Folders::Folders(QString programFolder, QString dataFolder)
    : m_program(withTrailingSeparator(std::move(programFolder))), m_data(withTrailingSeparator(std::move(dataFolder)))
{
}

QString Folders::exercises() const
{
    return resolve(exercisesFolder);
}

QString Folders::picturesOf(const QString& topic) const
{
    return resolve(picturesFolder + topic);
}

QString Folders::soundsOf(const QString& topic) const
{
    return resolve(soundsFolder + topic);
}

QString Folders::scores() const
{
    return resolve(scoresFolder);
}

QString Folders::resolve(const QString& stored) const
{
    return programfolder::resolve(m_data, stored);
}

QString Folders::localPath(const QString& stored) const
{
    return programfolder::localPath(m_data, stored);
}
