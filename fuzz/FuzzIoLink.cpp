// IOLink_SetAccess.xml comes from disk, where any editor may have touched it: loading one into
// channels whose devices are two fixed small IODDs, checking it and saving it must never crash,
// and saving what was loaded, loading that and saving again must give the same bytes.

#include "common/KtError.h"
#include "common/Xml.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkConfiguration.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A configuration folder whose IODD folder holds our fixtures CheckedVariables.xml and
// ThreeConditions.xml, made once per run.
const QString& confFolder()
{
    static QTemporaryDir folder;
    static const bool ready = [] {
        if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("IODD")))
            return false;
        for (const char* name : {"CheckedVariables.xml", "ThreeConditions.xml"}) {
            const QString fileName = QString::fromLatin1(name);
            if (!QFile::copy(QStringLiteral(KT_TEST_DATA "iolink/") + fileName,
                             folder.filePath(QStringLiteral("IODD/") + fileName)))
                return false;
        }
        return true;
    }();
    if (!ready)
        std::abort();
    static const QString path = folder.path();
    return path;
}

QByteArray loadAndSave(const QByteArray& bytes, const PortLayout& layout, const TextTable& texts)
{
    IoLinkConfiguration configuration(
        layout, {confFolder(), QString(), QStringLiteral(KT_TEST_DATA "iodd/stddef/")});
    pugi::xml_document document;
    try {
        Xml::loadBuffer(document, bytes, QStringLiteral("IOLink_SetAccess.xml"));
    } catch (const KtError&) {
        return {};
    }
    configuration.loadDocument(document);
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        const CheckResult result =
            IoLinkCheck::Check_Configuration(configuration, texts, separator);
        // A refusal ends with its error; warnings never do.
        if (!result.passed &&
            (result.messages.isEmpty() || result.messages.back().kind != Message::Kind::Error))
            std::abort();
    }
    configuration.Add_Name_to_Configuration();
    return configuration.fileBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TextTable texts = [] {
        TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    // The input's length picks the converter variant, so class B ports and short variants are
    // fuzzed too.
    const QStringList& variants = ParameterKeys::variantCodes();
    // The eleventh pick is the layout of an unknown code: eight ports.
    const PortLayout layout =
        size % 11 < 10 ? PortLayout::fromVariantCode(variants[qsizetype(size % 11)]) : PortLayout();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray saved = loadAndSave(input, layout, texts);
    if (saved.isEmpty())
        return 0;
    if (loadAndSave(saved, layout, texts) != saved)
        std::abort();
    return 0;
}
