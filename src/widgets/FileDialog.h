#pragma once

#include <QString>

class QWidget;

// The file-open dialog. Tests set the name the next dialog returns; on the offscreen platform a
// dialog without a prepared name returns nothing, as if cancelled.
class FileDialog final {
public:
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);

    // For tests.
    static void setNextFileName(const QString& fileName);
};
