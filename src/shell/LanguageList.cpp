#include "shell/LanguageList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace LanguageList {

QStringList Create_Lang_List(const QString& languageFolder)
{
    // "*.lng" in any letter case, as the Windows wildcard takes it on every system; loading a
    // language finds its file the same way.
    const QFileInfoList files =
        QDir(languageFolder)
            .entryInfoList({QStringLiteral("*.lng")},
                           QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QStringList names;
    for (const QFileInfo& file : files) {
        // A shipped file that the installer kept aside beside the user's own is no language.
        if (file.fileName().endsWith(QStringLiteral(".new.lng"), Qt::CaseInsensitive))
            continue;
        // On Windows Qt states the write bits from the read-only attribute alone.
        if (file.permissions() & anyWrite)
            names.append(file.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QString flagPicture(const QString& languageFolder, const QString& language)
{
    for (const QString& name :
         {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = languageFolder + u'/' + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace LanguageList
