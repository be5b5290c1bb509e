// Run from a copy of the Windows portable folder, with nothing but that folder's DLLs and Qt
// plugins: what the configurator loads at run time (the TLS backends that read certificates, the
// image formats, the Windows platform's style) must be in the folder.
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSslCertificate>
#include <QStyleFactory>

#include <gtest/gtest.h>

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

TEST(PortableFolder, HasTheWindowsStyle)
{
    EXPECT_TRUE(QStyleFactory::keys().contains(QStringLiteral("windowsvista"), Qt::CaseInsensitive))
        << QStyleFactory::keys().join(u' ').toStdString();
}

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
