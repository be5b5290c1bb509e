#include "widgets/PictureCache.h"

#include <QFileInfo>
#include <QPixmap>

QIcon PictureCache::icon(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_kept.remove(path);
        return {};
    }
    const QDateTime modified = info.lastModified();
    const auto kept = m_kept.constFind(path);
    if (kept != m_kept.cend() && kept->modified == modified && kept->size == info.size())
        return kept->icon;
    // The icon keeps the picture at its own size, so that the view scales it down for each screen
    // and it stays sharp at 200 %.
    const QPixmap picture(path);
    const QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
    m_kept.insert(path, {modified, info.size(), icon});
    return icon;
}
