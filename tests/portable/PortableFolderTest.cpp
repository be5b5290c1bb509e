// Run from a copy of the Windows portable folder, with nothing but that folder's DLLs and Qt
// plugins: what the configurator loads at run time (the TLS backends that read certificates, the
// image formats, the Windows platform's style, the MQTT library with its TLS) must be in the
// folder; its programs carry the application's icon and version.
#include "common/ProductIdentity.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSslCertificate>
#include <QStyleFactory>
#include <QTranslator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace {

QString certificatePath;

TEST(PortableFolder, ReadsAPemCertificate)
{
    QFile file(certificatePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << certificatePath.toStdString();
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll());
    ASSERT_EQ(certificates.size(), 1) << "no TLS backend read the certificate";
    EXPECT_EQ(certificates.first().subjectInfo(QSslCertificate::CommonName),
              QStringList{QStringLiteral("KT40512 test broker")});
    EXPECT_FALSE(certificates.first().digest(QCryptographicHash::Sha256).isEmpty());
}

struct Format {
    const char* name;
};

class PortableImages : public testing::TestWithParam<Format> {};

TEST_P(PortableImages, WritesReadsAndShowsAnImage)
{
    QImage drawn(48, 32, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter(&drawn).fillRect(0, 0, 24, 32, Qt::blue);

    QBuffer bytes;
    ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
    ASSERT_TRUE(drawn.save(&bytes, GetParam().name)) << "no writer for " << GetParam().name;
    bytes.seek(0);
    QImageReader reader(&bytes, GetParam().name);
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(read.size(), drawn.size());
    EXPECT_LT(qAbs(qBlue(read.pixel(4, 4)) - 255), 16);

    QLabel label;
    label.setPixmap(QPixmap::fromImage(read));
    label.show();
    EXPECT_EQ(label.grab().size(), drawn.size());
}

INSTANTIATE_TEST_SUITE_P(Formats, PortableImages, testing::Values(Format{"PNG"}, Format{"JPEG"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt's own texts (file dialogs, edit menus) in the shipped languages come from the folder's
// "translations", which the SDK may lack.
TEST(PortableFolder, HoldsQtsTranslationsOfTheShippedLanguages)
{
    const std::pair<const char*, const char*> languages[] = {{"de", "Abbrechen"},
                                                             {"it", "Annulla"}};
    for (const auto& [locale, cancel] : languages) {
        SCOPED_TRACE(locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("qtbase_") + QString::fromLatin1(locale),
                                    QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/translations")));
        EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QString::fromUtf8(cancel));
    }
}

TEST(PortableFolder, HasTheWindowsStyle)
{
    EXPECT_TRUE(QStyleFactory::keys().contains(QStringLiteral("windowsvista"), Qt::CaseInsensitive))
        << QStyleFactory::keys().join(u' ').toStdString();
}

// The simulator's MQTT library loads with the OpenSSL it was built with, both from the folder,
// and their licence notices go with them.
TEST(PortableFolder, HoldsTheMqttLibraryWithItsTlsAndTheirLicences)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const HMODULE library =
        LoadLibraryW(QDir::toNativeSeparators(folder + QStringLiteral("/libmosquitto.dll"))
                         .toStdWString()
                         .c_str());
    ASSERT_NE(library, nullptr) << "libmosquitto.dll did not load from the folder";
    using Version = int (*)(int*, int*, int*);
    using Init = int (*)();
    const auto version = reinterpret_cast<Version>(
        reinterpret_cast<void*>(GetProcAddress(library, "mosquitto_lib_version")));
    const auto init = reinterpret_cast<Init>(
        reinterpret_cast<void*>(GetProcAddress(library, "mosquitto_lib_init")));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(init, nullptr);
    int major = 0, minor = 0, revision = 0;
    version(&major, &minor, &revision);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(init(), 0) << "mosquitto_lib_init: the TLS library did not start";
    for (const wchar_t* dll : {L"libssl-3-x64.dll", L"libcrypto-3-x64.dll"}) {
        wchar_t path[MAX_PATH] = {};
        const HMODULE loaded = GetModuleHandleW(dll);
        ASSERT_NE(loaded, nullptr) << QString::fromWCharArray(dll).toStdString();
        GetModuleFileNameW(loaded, path, MAX_PATH);
        EXPECT_EQ(QFileInfo(QString::fromWCharArray(path)).absolutePath().toLower(),
                  QFileInfo(folder).absoluteFilePath().toLower())
            << "loaded from elsewhere: " << QString::fromWCharArray(path).toStdString();
    }
    for (const char* notice : {"openssl-LICENSE.txt", "mosquitto-LICENSE.txt",
                               "mosquitto-epl-v20.txt", "mosquitto-edl-v10.txt"}) {
        QFile file(folder + QStringLiteral("/licences/") + QString::fromLatin1(notice));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.size() > 100) << notice;
    }
}

struct Program {
    const char* name;
    const char* file;
    const char* description;
    quint16 subsystem; // IMAGE_SUBSYSTEM_WINDOWS_GUI or _CUI
};

class PortablePrograms : public testing::TestWithParam<Program> {
protected:
    std::wstring path() const
    {
        const QString file =
            QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(GetParam().file);
        return QDir::toNativeSeparators(file).toStdWString();
    }
};

TEST_P(PortablePrograms, CarryTheVersion)
{
    const std::wstring file = path();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource in " << GetParam().file;
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.data()));
    const auto text = [&info](const wchar_t* key) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0)
            return QString();
        return QString::fromWCharArray(static_cast<const wchar_t*>(value));
    };
    EXPECT_EQ(text(L"ProductVersion"), ProductIdentity::SW_Version);
    EXPECT_EQ(text(L"FileVersion"), ProductIdentity::SW_Version);
    EXPECT_EQ(text(L"FileDescription"), QString::fromUtf8(GetParam().description));
    EXPECT_EQ(text(L"OriginalFilename"), QString::fromUtf8(GetParam().file));
    EXPECT_EQ(text(L"ProductName"), QStringLiteral("Configurator KT40512"));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    const QStringList parts = ProductIdentity::SW_Version.split(u'.');
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), parts.at(0).toUInt());
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), parts.at(1).toUInt()) << "1.004 is 1.4 to Windows";
}

TEST_P(PortablePrograms, CarryTheIconInEverySize)
{
    HMODULE module = LoadLibraryExW(path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "no icon in " << GetParam().file;
    // The group's header: reserved, type 1 (icon), then the number of pictures.
    const auto* header = static_cast<const quint16*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header[1], 1);
    EXPECT_EQ(header[2], 8) << "16 to 256 pixels, each drawn from the vector picture";
    FreeLibrary(module);
}

TEST_P(PortablePrograms, AreWindowOrConsolePrograms)
{
    QFile program(QString::fromStdWString(path()));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray head = program.read(4096);
    const quint32 peHeader = qFromLittleEndian<quint32>(head.constData() + 0x3C);
    ASSERT_LT(peHeader + 0x60, quint32(head.size()));
    ASSERT_EQ(head.mid(peHeader, 4), QByteArray("PE\0\0", 4));
    // The optional header follows the 4-byte signature and the 20-byte file header.
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + peHeader + 24 + 68),
              GetParam().subsystem);
}

INSTANTIATE_TEST_SUITE_P(Programs, PortablePrograms,
                         testing::Values(Program{"Window", "kt40512.exe", "Configurator KT40512",
                                                 IMAGE_SUBSYSTEM_WINDOWS_GUI},
                                         Program{"Console", "kt40512-cli.exe",
                                                 "Configurator KT40512 command line",
                                                 IMAGE_SUBSYSTEM_WINDOWS_CUI},
                                         Program{"Simulator", "kt40512-sim.exe",
                                                 "Configurator KT40512 converter simulator",
                                                 IMAGE_SUBSYSTEM_WINDOWS_CUI}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// portable_folder_test CERTIFICATE.pem [-platform NAME] [gtest options]
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s CERTIFICATE.pem\n", argv[0]);
        return 2;
    }
    certificatePath = QString::fromLocal8Bit(argv[1]);
    return RUN_ALL_TESTS();
}
