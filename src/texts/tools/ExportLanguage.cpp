// kt40512-lng-export <path>: writes the default English texts as a language file, the one the
// tool ships as LANGUAGE/English.lng and translators start from.

#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "texts/LanguageFile.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kt40512-lng-export <English.lng>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    TextTable table;
    table.Fill_Default_Texts();
    try {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw KtError(QStringLiteral("The folder of \"%1\" could not be created")
                              .arg(ShownText::path(path)));
        SafeFile::writeAll(path, LanguageFile::write(table, u"English (defaults)", u"en"));
    } catch (const KtError& error) {
        std::fprintf(stderr, "%s\n", error.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
