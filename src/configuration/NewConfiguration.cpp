#include "configuration/NewConfiguration.h"

#include "common/KtError.h"
#include "parameters/NewParameters.h"
#include "parameters/ParGenFile.h"
#include "state/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace NewConfiguration {

void fill(const QString& confFolder, int variantPosition)
{
    const QDir folder(confFolder);
    const QString bin = QStringLiteral("bin");
    // A missing bin is not reported: the configuration opens, and writing the banks fails later
    // with its own message.
    folder.mkpath(bin);
    try {
        ParGenFile::write(NewParameters::of(QFileInfo(confFolder).fileName(), variantPosition),
                          AppState::forFolder(confFolder, QString()).File_ParGen);
    } catch (const KtError&) {
        folder.rmdir(bin);
        throw;
    }
}

} // namespace NewConfiguration
