/*
 * Wraps Qt's file dialogs so that a test can queue the answer of the next one. Each wrapper first
 * calls preparedAnswer, which records the folder for lastFolder. It returns the queued names once,
 * an empty list on the offscreen platform, or nothing, in which case the real dialog opens.
 */
#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <optional>

namespace {
// Set by setNextFileName(s) and consumed by the next dialog of any kind, then reset.
std::optional<QStringList> nextFileNames;
QString openedFolder;

// The prepared names, or none on the offscreen platform; nullopt: ask the user.
std::optional<QStringList> preparedAnswer(const QString& folder)
{
    openedFolder = folder;
    if (nextFileNames) {
        QStringList fileNames = *nextFileNames;
        nextFileNames.reset();
        // Empty names are dropped, so a prepared empty name gives an empty result, just as a
        // cancel does.
        fileNames.removeAll(QString());
        return fileNames;
    }
    if (QGuiApplication::platformName() == u"offscreen")
        return QStringList();
    return std::nullopt;
}
} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter)
{
    // value(0) gives an empty string when the prepared list is empty; any extra names are ignored.
    if (const std::optional<QStringList> prepared = preparedAnswer(folder))
        return prepared->value(0);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList FileDialog::getOpenFileNames(QWidget* parent, const QString& caption,
                                         const QString& folder, const QString& filter)
{
    if (const std::optional<QStringList> prepared = preparedAnswer(folder))
        return *prepared;
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& folder)
{
    if (const std::optional<QStringList> prepared = preparedAnswer(folder))
        return prepared->value(0);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                    const QString& filter)
{
    if (const std::optional<QStringList> prepared = preparedAnswer(path))
        return prepared->value(0);
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

void FileDialog::setNextFileName(const QString& fileName)
{
    nextFileNames = QStringList{fileName};
}

void FileDialog::setNextFileNames(const QStringList& fileNames)
{
    nextFileNames = fileNames;
}

QString FileDialog::lastFolder()
{
    return openedFolder;
}
