#pragma once

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QString>

// Pictures read from files for a list that is shown again and again: a file is read once and read
// again only when its modification time or size changed. A missing or unreadable file (also one
// that is no picture) gives a null icon, never an error.
class PictureCache final {
public:
    QIcon icon(const QString& path);

private:
    struct Kept {
        QDateTime modified;
        qint64 size = -1;
        QIcon icon;
    };
    QHash<QString, Kept> m_kept; // by path
};
