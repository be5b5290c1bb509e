#include "common/WriteFolder.h"

#include "common/KtError.h"
#include "common/NativeFiles.h"
#include "common/ShownText.h"

#include <QDir>

namespace WriteFolder {

void refuseLinks(const QString& top, const QString& inside)
{
    const QString topPath = QDir::cleanPath(top);
    QStringList below = QDir(topPath).relativeFilePath(inside).split(u'/', Qt::SkipEmptyParts);
    if (below.contains(QStringLiteral("..")))
        below.clear(); // not inside: only the top folder is the caller's to answer for
    QString folder = topPath;
    for (qsizetype step = 0; step <= below.size(); ++step) {
        if (step > 0 && below[step - 1] != u".")
            folder += u'/' + below[step - 1];
        int error = 0;
        const std::optional<NativeFiles::Status> status =
            NativeFiles::status(NativeFiles::fromQString(folder), error);
        if (status && status->kind == NativeFiles::Kind::Link) {
            throw KtError(QStringLiteral("The folder \"%1\" could not be replaced: it is a "
                                         "symbolic link, and nothing is written through a link")
                              .arg(ShownText::path(folder)));
        }
    }
}

} // namespace WriteFolder
