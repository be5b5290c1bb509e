// The compiler reads three configuration files that any editor may have touched. Whatever they
// hold, a compile either fails with a KtError or gives banks that the dump verifies.
//
// Input: ParGen.xml, IOLink_SetAccess.xml and MQTT_Set_Topic.xml separated by lines "#####";
// a part that is exactly "ABSENT" stands for a missing file.

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankDump.h"
#include "compiler/CompileSources.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\n');
    QByteArray files[3];
    int part = 0;
    for (const QByteArray& line : parts) {
        if (line == "#####" && part < 2) {
            ++part;
            continue;
        }
        files[part] += line + '\n';
    }
    CompileSources sources;
    std::optional<QByteArray>* targets[] = {&sources.parGen, &sources.ioLinkSetAccess,
                                            &sources.mqttSetTopic};
    for (int i = 0; i < 3; ++i) {
        if (files[i].trimmed() != "ABSENT")
            *targets[i] = files[i];
    }
    // Every named device exists, with a bit rate from its name: no file is touched.
    sources.devices = [](const QString& name) -> std::optional<DevicePhysicalLayer> {
        if (name.size() % 3 == 0)
            return std::nullopt;
        return DevicePhysicalLayer{int(name.size() % 4), int(name.size()) * 100};
    };

    BankCompiler compiler;
    try {
        compiler.Compile_Banks(sources);
    } catch (const KtError&) {
        return 0;
    }
    for (int bank = 1; bank <= 3; ++bank) {
        const BankDump dump = BankDump::decode(bank, compiler.bank(bank));
        if (!dump.verified()) {
            std::fprintf(stderr, "bank %d does not verify: %s\n", bank,
                         dump.problems().join(QLatin1Char('\n')).toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
