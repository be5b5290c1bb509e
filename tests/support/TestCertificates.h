#pragma once

// The certificates that support/make-test-certificates makes, for a test program made with
// kt_add_test(... CERTIFICATES): CTest makes them before its tests run, scripts/windows-test
// before Wine runs the Windows build's. Their dates are fixed; what openssl reads of each is in
// expected.txt beside them.
#ifndef KT_TEST_CERTIFICATE_DIR
#error "the test program reads test certificates: make it with kt_add_test(... CERTIFICATES)"
#endif

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <gtest/gtest.h>

namespace TestCertificates {

inline QString path(const QString& name)
{
    return QStringLiteral(KT_TEST_CERTIFICATE_DIR "/") + name;
}

inline bool present()
{
    return QFileInfo::exists(path(QStringLiteral("expected.txt")));
}

// A file's text: NAME.pem for ca, valid, expired and chain.
inline QString text(const QString& name)
{
    QFile file(path(name + QStringLiteral(".pem")));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// What openssl read of certificate NAME: field is subject, issuer, notBefore, notAfter (ISO 8601
// UTC) or sha256.
inline QString expected(const QString& name, const QString& field)
{
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> read;
        QFile file(path(QStringLiteral("expected.txt")));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).chopped(1);
                const qsizetype equals = line.indexOf(u'=');
                read.insert(line.left(equals), line.mid(equals + 1));
            }
        }
        return read;
    }();
    const QString key = name + u'.' + field;
    if (!values.contains(key))
        ADD_FAILURE() << "expected.txt has no " << key.toStdString();
    return values.value(key);
}

} // namespace TestCertificates

#define KT_REQUIRE_TEST_CERTIFICATES()                                                             \
    do {                                                                                           \
        if (!TestCertificates::present())                                                          \
            GTEST_SKIP()                                                                           \
                << "no test certificates in " KT_TEST_CERTIFICATE_DIR                              \
                   " (made by tests/support/make-test-certificates, which needs openssl)";         \
    } while (false)
