/*
 * Builds a certificate folder for broker tests by running openssl as a host process in m_dir. It
 * makes two self-signed EC authorities and, signed by them, server certificates for the right and
 * for another address, an expired one, one not yet valid, and client certificates from both
 * authorities. It also makes a password-locked copy of the client key. m_made records whether
 * every step succeeded. listener turns the files into a broker's listener settings.
 */
#include "BrokerCertificates.h"

#include "support/HostProcess.h"
#include "support/TestSupport.h"

using namespace Qt::StringLiterals;

namespace BrokerTest {

namespace {
// Dates that hold for any day the tests run on.
const QString Long_Ago = u"20200101000000Z"_s;
// Past ends the expired certificate's validity; Farther and Farthest bound the one not yet valid.
const QString Past = u"20210101000000Z"_s;
// The end of validity of every certificate meant to be accepted.
const QString Far_Ahead = u"20890101000000Z"_s;
const QString Farther = u"20900101000000Z"_s;
const QString Farthest = u"20910101000000Z"_s;

// Each certificate may serve in one role only, so using it in the other role is refused.
const QByteArray Server_Use = "keyUsage=critical,digitalSignature\n"
                              "extendedKeyUsage=serverAuth\n";
const QByteArray Client_Use = "keyUsage=critical,digitalSignature\n"
                              "extendedKeyUsage=clientAuth\n";
} // namespace

BrokerCertificates::BrokerCertificates()
{
    // `openssl ca` keeps its issued certificates in a small database of the folder.
    TestSupport::writeFile(m_dir.filePath(u"ca.cnf"_s), "[ca]\n"
                                                        "default_ca = test_ca\n"
                                                        "[test_ca]\n"
                                                        "database = index.txt\n"
                                                        "serial = serial\n"
                                                        "new_certs_dir = .\n"
                                                        "default_md = sha256\n"
                                                        "policy = any_name\n"
                                                        "unique_subject = no\n"
                                                        "copy_extensions = none\n"
                                                        "[any_name]\n"
                                                        "commonName = supplied\n");
    // openssl ca needs an existing index and serial file; each issued certificate takes the next
    // serial.
    TestSupport::writeFile(m_dir.filePath(u"index.txt"_s), "");
    TestSupport::writeFile(m_dir.filePath(u"serial"_s), "01\n");
    m_made =
        authority(u"ca"_s) && authority(u"other-ca"_s) &&
        issue(u"server"_s, u"ca"_s, "subjectAltName=IP:127.0.0.1,DNS:broker.test\n" + Server_Use,
              Long_Ago, Far_Ahead) &&
        issue(u"elsewhere"_s, u"ca"_s,
              "subjectAltName=IP:127.0.0.2,DNS:elsewhere.test\n" + Server_Use, Long_Ago,
              Far_Ahead) &&
        issue(u"expired"_s, u"ca"_s, "subjectAltName=IP:127.0.0.1\n" + Server_Use, Long_Ago,
              Past) &&
        issue(u"future"_s, u"ca"_s, "subjectAltName=IP:127.0.0.1\n" + Server_Use, Farther,
              Farthest) &&
        issue(u"client"_s, u"ca"_s, Client_Use, Long_Ago, Far_Ahead) &&
        issue(u"stranger"_s, u"other-ca"_s, Client_Use, Long_Ago, Far_Ahead) &&
        run({u"pkey"_s, u"-in"_s, u"client.key"_s, u"-aes256"_s, u"-passout"_s,
             u"pass:"_s + QString::fromLatin1(Key_Password), u"-out"_s, u"client-locked.key"_s});
}

QByteArray BrokerCertificates::text(const QString& file) const
{
    return TestSupport::readFile(m_dir.filePath(file));
}

// listener(u"server"_s, true) gives four lines, naming ca.crt, server.crt and server.key, and
// require_certificate true. Each path goes through hostFileName.
QByteArray BrokerCertificates::listener(const QString& server, bool clientCertificate) const
{
    const auto file = [&](const QString& name) {
        return TestSupport::hostFileName(m_dir.filePath(name)).toUtf8();
    };
    return "cafile " + file(u"ca.crt"_s) + "\ncertfile " + file(server + u".crt"_s) + "\nkeyfile " +
           file(server + u".key"_s) + "\nrequire_certificate " +
           (clientCertificate ? "true" : "false") + "\n";
}

bool BrokerCertificates::run(const QStringList& arguments) const
{
    // Runs in m_dir, so relative names such as ca.cnf and name.key refer to its files; success
    // means exit status 0.
    return TestSupport::runHost(u"openssl"_s, arguments, m_dir.path()).status == 0;
}

bool BrokerCertificates::authority(const QString& name) const
{
    // -x509 makes the authority's self-signed certificate in one step, and -nodes leaves its key
    // unencrypted.
    return run({u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s, name + u".key"_s,
                u"-subj"_s, u"/CN="_s + name, u"-days"_s, u"36500"_s, u"-out"_s, name + u".crt"_s});
}

bool BrokerCertificates::issue(const QString& name, const QString& signer,
                               const QByteArray& extensions, const QString& start,
                               const QString& end) const
{
    TestSupport::writeFile(m_dir.filePath(name + u".ext"_s), extensions);
    // It makes a key and request, then has the signer's key sign it between start and end. With
    // copy_extensions = none, only the extensions of name.ext reach the certificate.
    return run({u"req"_s, u"-new"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s, name + u".key"_s,
                u"-subj"_s, u"/CN="_s + name, u"-out"_s, name + u".csr"_s}) &&
           run({u"ca"_s, u"-batch"_s, u"-notext"_s, u"-config"_s, u"ca.cnf"_s, u"-cert"_s,
                signer + u".crt"_s, u"-keyfile"_s, signer + u".key"_s, u"-startdate"_s, start,
                u"-enddate"_s, end, u"-extfile"_s, name + u".ext"_s, u"-in"_s, name + u".csr"_s,
                u"-out"_s, name + u".crt"_s});
}

} // namespace BrokerTest
