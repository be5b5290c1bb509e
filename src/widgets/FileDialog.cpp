#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <optional>

namespace {
std::optional<QString> nextFileName;

// The prepared name, or nothing on the offscreen platform; none: ask the user.
std::optional<QString> preparedAnswer()
{
    if (nextFileName) {
        const QString fileName = *nextFileName;
        nextFileName.reset();
        return fileName;
    }
    if (QGuiApplication::platformName() == u"offscreen")
        return QString();
    return std::nullopt;
}
} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter)
{
    if (const std::optional<QString> prepared = preparedAnswer())
        return *prepared;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& folder)
{
    if (const std::optional<QString> prepared = preparedAnswer())
        return *prepared;
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

void FileDialog::setNextFileName(const QString& fileName)
{
    nextFileName = fileName;
}
