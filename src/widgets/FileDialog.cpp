#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <optional>

namespace {
std::optional<QString> nextFileName;
}

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter)
{
    if (nextFileName) {
        const QString fileName = *nextFileName;
        nextFileName.reset();
        return fileName;
    }
    if (QGuiApplication::platformName() == u"offscreen")
        return {};
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void FileDialog::setNextFileName(const QString& fileName)
{
    nextFileName = fileName;
}
