/*
 * Helpers shared by the compiler tests. They copy the small configuration to a temporary folder,
 * compile sources held in memory, check that every compiled bank decodes and verifies, and build
 * or read little-endian bytes and hex text for comparisons. compile and compileError both fill in
 * CompileSources and run Compile_Banks directly, so the tool's own checks never run. compile
 * returns the three banks after running the dump verification on them, while compileError returns
 * the text of the KtError that was thrown.
 */
#pragma once

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankDump.h"
#include "compiler/CompileSources.h"
#include "configuration/FolderSources.h"

#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace CompilerTest {

// A copy of our small configuration (with its small IODD) in a temporary folder.
inline QString copySmallConfiguration(const QTemporaryDir& dir)
{
    // The copy is written file by file, so only these four files reach the target.
    const QString source = TestSupport::dataPath(QStringLiteral("compiler/SmallConfiguration"));
    const QString target = dir.filePath(QStringLiteral("Small"));
    // Creates Small/IODD before any writes, so the IODD file has a folder to go into.
    QDir().mkpath(target + QStringLiteral("/IODD"));
    for (const QString& name :
         {QStringLiteral("ParGen.xml"), QStringLiteral("IOLink_SetAccess.xml"),
          QStringLiteral("MQTT_Set_Topic.xml"), QStringLiteral("IODD/SmallDevice.xml")}) {
        TestSupport::writeFile(target + u'/' + name, TestSupport::readFile(source + u'/' + name));
    }
    return target;
}

// The compile and the save of a configuration folder, without the checks.
inline BankCompiler::SavedBanks compileAndSave(const QString& confFolder,
                                               const QString& standardDefinitionsFolder)
{
    BankCompiler compiler;
    // The folder is read and compiled first; Save_Banks then writes into that same configuration
    // folder.
    compiler.Compile_Banks(FolderSources::read(confFolder, standardDefinitionsFolder));
    return compiler.Save_Banks(confFolder);
}

// Bank bytes in number order; an empty array is a bank that was not produced, as for bank 2
// without an IO-Link file.
struct Banks {
    QByteArray bank1;
    QByteArray bank2;
    QByteArray bank3;
};

inline QByteArray utf8(const char* text)
{
    return QByteArray(text);
}

// Devices known by file name, as a configuration's IODD folder would hold them.
inline DevicePhysicalLayer::Source devices(const QHash<QString, DevicePhysicalLayer>& known)
{
    // The hash is captured by value, so the returned source stays usable after the caller's hash
    // is gone; a name it does not hold gives no device.
    return [known](const QString& name) -> std::optional<DevicePhysicalLayer> {
        const auto found = known.constFind(name);
        if (found == known.cend())
            return std::nullopt;
        return *found;
    };
}

// Every bank that a test compiles must also pass the dump's verification.
inline void expectDumpsVerify(const Banks& banks)
{
    int number = 1;
    // Numbers the banks 1 to 3 in field order, since decode checks each bank as the bank of that
    // number.
    for (const QByteArray* bank : {&banks.bank1, &banks.bank2, &banks.bank3}) {
        const BankDump dump = BankDump::decode(number, *bank);
        EXPECT_TRUE(dump.verified())
            << "bank " << number << ": " << dump.problems().join(u'\n').toStdString();
        ++number;
    }
}

// A source given as nullopt is a file that is not there; devices defaults to a source that knows
// no device.
inline Banks compile(const std::optional<QByteArray>& parGen,
                     const std::optional<QByteArray>& ioLink, const std::optional<QByteArray>& mqtt,
                     const DevicePhysicalLayer::Source& known = DevicePhysicalLayer::none())
{
    CompileSources sources;
    sources.parGen = parGen;
    sources.ioLinkSetAccess = ioLink;
    sources.mqttSetTopic = mqtt;
    sources.devices = known;
    BankCompiler compiler;
    compiler.Compile_Banks(sources);
    Banks banks{compiler.bank(1), compiler.bank(2), compiler.bank(3)};
    expectDumpsVerify(banks);
    return banks;
}

// The message of the KtError that compiling throws; empty when it compiles.
inline QString compileError(const std::optional<QByteArray>& parGen,
                            const std::optional<QByteArray>& ioLink,
                            const std::optional<QByteArray>& mqtt,
                            const DevicePhysicalLayer::Source& known = DevicePhysicalLayer::none())
{
    CompileSources sources;
    sources.parGen = parGen;
    sources.ioLinkSetAccess = ioLink;
    sources.mqttSetTopic = mqtt;
    sources.devices = known;
    BankCompiler compiler;
    // Only a KtError is caught; any other exception propagates to the test.
    try {
        compiler.Compile_Banks(sources);
    } catch (const KtError& error) {
        // A refused compile must leave the compiler uncompiled, with no bank 1 bytes.
        EXPECT_FALSE(compiler.isCompiled());
        EXPECT_TRUE(compiler.bank(1).isEmpty());
        return error.text();
    }
    return {};
}

// Bytes written as hex pairs, blanks ignored: "90 D0 03 00".
inline QByteArray hex(const char* text)
{
    // Removes blanks before decoding, so "90 D0 03 00" gives four bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

inline QByteArray le32(quint32 value)
{
    // Writes the low byte first: 0x12345678 gives 78 56 34 12.
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char(value >> (8 * i)));
    return bytes;
}

inline QByteArray le16(quint32 value)
{
    // Keeps the two low bytes and drops the rest: 0x12345 gives 45 23.
    return le32(value).left(2);
}

inline quint32 u32(const QByteArray& bytes, qsizetype offset)
{
    quint32 value = 0;
    // Builds the value from the highest byte down, so bytes 78 56 34 12 at the offset read as
    // 0x12345678; the four bytes from offset must exist.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

inline QByteArray at(const QByteArray& bytes, qsizetype offset, qsizetype size)
{
    // A range past the end only records a failure, and mid then returns fewer bytes, so the
    // comparison that follows fails as well.
    EXPECT_LE(offset + size, bytes.size());
    return bytes.mid(offset, size);
}

inline std::string shown(const QByteArray& bytes)
{
    // Spaced hex makes a mismatch show byte by byte in the failure message.
    return bytes.toHex(' ').toStdString();
}

} // namespace CompilerTest
