#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The file-open and folder dialogs. Tests set the name the next dialog returns; on the offscreen
// platform a dialog without a prepared name returns nothing, as if cancelled.
class FileDialog final {
public:
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);
    // Several files at once; empty when cancelled.
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption,
                                        const QString& folder, const QString& filter);
    static QString getExistingDirectory(QWidget* parent, const QString& caption,
                                        const QString& folder);
    // The name of a file to write; the dialog asks before a file is replaced.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                   const QString& filter);

    // For tests: what the next dialog of either kind returns.
    static void setNextFileName(const QString& fileName);
    static void setNextFileNames(const QStringList& fileNames);
    // The folder the last dialog of any kind was opened in.
    static QString lastFolder();
};
