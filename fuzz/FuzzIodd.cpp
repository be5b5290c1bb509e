// IODD files come from device makers and users; reading one, in full or for the catalog, must
// never crash, leak or hang, and must give either a whole device or a KtError.

#include "common/KtError.h"
#include "iodd/IoddReport.h"
#include "iodd/TIODD.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void check(const TIODD& iodd)
{
    // Q_ASSERT is off in this build; the checks must hold in any case.
    for (const TEventData* event :
         iodd.ProfileBody->DeviceFunction->EventCollection->StdEventRef_List) {
        if (!event || iodd.Get_Event_SD(event->Code) != event)
            std::abort();
    }
    for (const auto& data :
         iodd.ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List) {
        for (const TProcessDataInOut* inOut :
             {data->ProcessDataIn.get(), data->ProcessDataOut.get()}) {
            if (inOut && !inOut->DataType)
                std::abort();
        }
    }
    // Every getter the report calls, on whatever the input held.
    const QString text = IoddReport::toText(iodd);
    if (text.isEmpty())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool simple : {false, true}) {
        TIODD iodd;
        iodd.FStandardDef_Path = QStringLiteral(KT_IODD_STDDEF);
        try {
            iodd.decodeBytes(bytes, QStringLiteral("fuzz.xml"), simple);
        } catch (const KtError& error) {
            if (!error.text().contains(u"fuzz.xml"))
                std::abort();
            continue;
        }
        check(iodd);
    }
    return 0;
}
