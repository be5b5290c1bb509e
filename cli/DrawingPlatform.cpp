#include "DrawingPlatform.h"

#include <QByteArray>
#include <QtGlobal>

namespace DrawingPlatform {

void choose()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
#if defined(Q_OS_WIN)
    // On Windows the offscreen platform reads fonts only from a folder of Qt's own, which no
    // installed program has, and draws every glyph as an empty box. The minimal platform with
    // fonts asks Windows itself: every installed font, the user's own ones included.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
    // The offscreen platform finds the system's fonts through fontconfig.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace DrawingPlatform
