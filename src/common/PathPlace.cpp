#include "common/PathPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace PathPlace {

namespace {
// Windows takes names that differ only in letter case for one.
constexpr Qt::CaseSensitivity caseOfNames =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif
} // namespace

QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // The nearest part that exists, or a link that leads nowhere yet, is where the system
    // starts to follow.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty()) { // a link to nothing: the file is made where it points
        const QFileInfo target(QFileInfo(existing).symLinkTarget());
        const QString folder = QFileInfo(target.path()).canonicalFilePath();
        real = folder.isEmpty() ? target.filePath() : folder + u'/' + target.fileName();
    }
    for (const QString& part : missing)
        real += u'/' + part;
    return QDir::cleanPath(real);
}

bool isInside(const QString& path, const QString& folder)
{
    const QString place = resolved(path);
    const QString root = resolved(folder);
    return place.compare(root, caseOfNames) == 0 ||
           place.startsWith(root.endsWith(u'/') ? root : root + u'/', caseOfNames);
}

bool isSame(const QString& first, const QString& second)
{
    return resolved(first).compare(resolved(second), caseOfNames) == 0;
}

} // namespace PathPlace
