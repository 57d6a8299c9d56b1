// The media back end of Qt Multimedia, chosen before the application object exists; the sound
// module, loaded later, plays through it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace mediabackend {

inline constexpr char variable[] = "QT_MEDIA_BACKEND";
inline constexpr char ffmpeg[] = "ffmpeg";

// Qt 6.4's ffmpeg back end, unless QT_MEDIA_BACKEND names another: it needs no plug-ins, writes no
// cache into the home folder, and its player can always be made, where the GStreamer one crashes
// on creation when its plug-ins are missing.
inline void choose()
{
    if (!qEnvironmentVariableIsSet(variable))
        qputenv(variable, QByteArray(ffmpeg));
}

} // namespace mediabackend
