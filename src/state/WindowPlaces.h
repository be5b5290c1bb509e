#pragma once

#include <QMap>
#include <QRect>
#include <QString>

#include <optional>

// Where each window stood when it was last closed, and the folders file dialogs opened last,
// kept between runs in a file of the tool's own in the application folder: not the settings
// file, whose elements are fixed, and not the registry, as the portable folder registers nothing.
class WindowPlaces final {
public:
    static inline const QString FileName = QStringLiteral("Places.xml");

    struct Place {
        QRect geometry; // the client area when not maximised, in logical pixels
        bool maximised = false;

        friend bool operator==(const Place&, const Place&) = default;
    };

    // Reads `file`. A missing or unreadable file, or a value that is not a place, is forgotten in
    // silence: places are a convenience, never a reason for the tool not to start.
    void load(const QString& file);
    // Throws KtError when the file cannot be written; the old file then stays whole.
    void save(const QString& file) const;

    std::optional<Place> place(const QString& window) const;
    void setPlace(const QString& window, const Place& place);

    // Empty when none was kept.
    QString folder(const QString& purpose) const;
    void setFolder(const QString& purpose, const QString& folder);

private:
    QMap<QString, Place> m_places;
    QMap<QString, QString> m_folders;
};
