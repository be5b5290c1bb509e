#pragma once

// Certificates the broker tests make with openssl (of the build machine, also under Wine) in a
// folder of their own. `openssl ca` fixes both dates of each, so that one is expired and one not
// yet valid whatever day the tests run:
//   ca, other-ca      two authorities
//   server            from ca, for 127.0.0.1 and broker.test
//   elsewhere         from ca, for 127.0.0.2 and elsewhere.test
//   expired           from ca, for 127.0.0.1, 2020 to 2021
//   future            from ca, for 127.0.0.1, 2090 to 2091
//   client            from ca, for client authentication; its key also as client-locked.key,
//                     encrypted with Key_Password
//   stranger          from other-ca, for client authentication
// Each NAME has NAME.crt and NAME.key.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace BrokerTest {

class BrokerCertificates final {
public:
    static constexpr char Key_Password[] = "Locked-Key-7";

    BrokerCertificates();
    bool made() const { return m_made; }

    QByteArray text(const QString& file) const;
    // A mosquitto listener over TLS with the server certificate NAME, taking client certificates
    // from ca, and requiring one when `clientCertificate`.
    QByteArray listener(const QString& server, bool clientCertificate) const;

private:
    bool run(const QStringList& arguments) const;
    bool authority(const QString& name) const;
    bool issue(const QString& name, const QString& signer, const QByteArray& extensions,
               const QString& start, const QString& end) const;

    QTemporaryDir m_dir;
    bool m_made = false;
};

} // namespace BrokerTest
