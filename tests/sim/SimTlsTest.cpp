// kt40512-sim over TLS against mosquitto brokers of the test's own on 127.0.0.1, with
// certificates the test makes with openssl.

#include "SimTestSupport.h"
#include "support/MosquittoBroker.h"
#include "support/SimProcess.h"

#include "parameters/ParGenFile.h"

#include "support/HostProcess.h"
#include "support/TestSupport.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Certificates in a folder of their own: two authorities, server certificates for 127.0.0.1 and
// for another address, a client certificate; each with its key.
class Certificates final {
public:
    // The steps run in order and stop at the first openssl failure, which leaves made() false.
    // Both authorities come before the signed certificates, because every certificate is signed
    // with ca.crt and ca.key. other-ca signs nothing and serves only as an authority the broker's
    // certificate does not chain to.
    Certificates()
    {
        m_made = authority(u"ca"_s) && authority(u"other-ca"_s) &&
                 signedBy(u"server"_s, "subjectAltName=IP:127.0.0.1\n") &&
                 signedBy(u"elsewhere"_s, "subjectAltName=IP:127.0.0.2\n") &&
                 signedBy(u"client"_s, "extendedKeyUsage=clientAuth\n");
    }
    bool made() const { return m_made; }
    // Path of a file in the certificate folder, such as ca.crt.
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QByteArray text(const QString& name) const { return TestSupport::readFile(file(name)); }

private:
    // openssl runs with the certificate folder as its working directory, so the relative names in
    // the arguments land there. The result is true only for exit status 0.
    bool run(const QStringList& arguments)
    {
        return TestSupport::runHost(u"openssl"_s, arguments, m_dir.path()).status == 0;
    }
    // A new P-256 elliptic-curve key, left unencrypted by -nodes and written to name.key.
    static QStringList newKey(const QString& name)
    {
        return {u"-newkey"_s, u"ec"_s,      u"-pkeyopt"_s,   u"ec_paramgen_curve:prime256v1"_s,
                u"-nodes"_s,  u"-keyout"_s, name + u".key"_s};
    }
    // A self-signed certificate name.crt with subject CN=name, valid for two days.
    bool authority(const QString& name)
    {
        return run(QStringList{u"req"_s, u"-x509"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                               u"/CN="_s + name, u"-out"_s, name + u".crt"_s}
                   << newKey(name));
    }
    // The extensions go through the file name.ext. A request name.csr with a fresh key is then
    // signed by ca, and -CAcreateserial creates the serial file on the first signing.
    bool signedBy(const QString& name, const QByteArray& extensions)
    {
        TestSupport::writeFile(file(name + u".ext"_s), extensions);
        return run(QStringList{u"req"_s, u"-new"_s, u"-subj"_s, u"/CN="_s + name, u"-out"_s,
                               name + u".csr"_s}
                   << newKey(name)) &&
               run({u"x509"_s, u"-req"_s, u"-days"_s, u"2"_s, u"-in"_s, name + u".csr"_s, u"-CA"_s,
                    u"ca.crt"_s, u"-CAkey"_s, u"ca.key"_s, u"-CAcreateserial"_s, u"-extfile"_s,
                    name + u".ext"_s, u"-out"_s, name + u".crt"_s});
    }

    // Removed together with its files when the Certificates object is destroyed.
    QTemporaryDir m_dir;
    bool m_made = false;
};

TEST(SimTlsTest, ConnectsOnlyToABrokerWhoseCertificateVerifies)
{
    KT_REQUIRE_MOSQUITTO();
    if (TestSupport::hostProgram(u"openssl"_s).isEmpty())
        GTEST_SKIP() << "openssl is not installed; scripts/setup installs it";
    const Certificates certificates;
    ASSERT_TRUE(certificates.made());
    // The broker reads them by their names on the build machine.
    const auto file = [&](const QString& name) {
        return TestSupport::hostFileName(certificates.file(name)).toUtf8();
    };
    // The broker's TLS settings: trust ca.crt, serve the chosen certificate with its key, and
    // require a client certificate when clientCertificate is set.
    const auto listener = [&](const QString& server, bool clientCertificate) {
        return "cafile " + file(u"ca.crt"_s) + "\ncertfile " + file(server + u".crt"_s) +
               "\nkeyfile " + file(server + u".key"_s) + "\nrequire_certificate " +
               (clientCertificate ? "true" : "false") + "\n";
    };
    struct Case {
        const char* name;
        QByteArray listener; // empty: plain TCP only
        QString authority;
        bool clientCertificate;
        int status;
        const char* err; // the reason of a refusal
    };
    // Only the first two cases connect. The others must end with status 1 and carry the given
    // reason in the error text. In the last case the broker speaks plain MQTT only, so the TLS
    // handshake fails.
    const Case cases[] = {
        {"server certificate", listener(u"server"_s, false), u"ca"_s, false, 0, ""},
        {"client certificate", listener(u"server"_s, true), u"ca"_s, true, 0, ""},
        {"broker asks for a client certificate", listener(u"server"_s, true), u"ca"_s, false, 1,
         "certificate required"},
        {"another authority", listener(u"server"_s, false), u"other-ca"_s, false, 1,
         "certificate verify failed"},
        {"certificate for another address", listener(u"elsewhere"_s, false), u"ca"_s, false, 1,
         "certificate verify failed"},
        {"plain broker", {}, u"ca"_s, false, 1, "failed: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // No password file. k.listener adds the TLS listener, or nothing at all in the plain case.
        TestSupport::MosquittoBroker broker({}, k.listener);
        ASSERT_TRUE(broker.isRunning());
        // The simulator's own publication comes back through its subscription.
        QTemporaryDir dir;
        SimTest::Configuration c;
        c.publish = SimTest::publishRow("t/loop", "Int", 2, 0, "", true);
        c.subscribe = SimTest::subscribeRow("t/loop", "Int", 2, 10, "");
        // Offset 500 with gradient 1 makes the input ramp start at 500. The loop must bring that
        // value back into the output area at position 10.
        c.processDataIn = SimTest::processDataRecord("Level", 16, 0, 0, "1", 500);
        const QString folder = SimTest::write(dir, c);
        // The certificates where the parameters window keeps them: their text in ParGen.xml.
        const QString parGen = folder + u"/ParGen.xml"_s;
        // ParGen.xml is read, changed and written back, so the TLS settings sit beside what write
        // put there.
        ParameterSet parameters = ParGenFile::read(parGen);
        parameters.setOn(ParameterKey::TLS_Enable, true);
        parameters.setOn(ParameterKey::TLS_En_Server_Auth, true);
        // The broker's certificate is checked against the chosen authority's certificate text.
        // With other-ca, that check fails.
        parameters.setValue(ParameterKey::TLS_Server_Auth_Certificate,
                            QString::fromUtf8(certificates.text(k.authority + u".crt"_s)));
        if (k.clientCertificate) {
            parameters.setOn(ParameterKey::TLS_En_Client_Auth, true);
            parameters.setValue(ParameterKey::TLS_Client_Auth_Certificate,
                                QString::fromUtf8(certificates.text(u"client.crt"_s)));
            parameters.setValue(ParameterKey::TLS_Client_Auth_Key,
                                QString::fromUtf8(certificates.text(u"client.key"_s)));
        }
        ParGenFile::write(parameters, parGen);

        // Process data laid out without a device that defines them: not the IO-Link check's case.
        SimTest::Sim sim({folder, u"--broker"_s, broker.address(), u"--unchecked"_s});
        // Only a connected run is told to quit. A refused run exits on its own with status 1.
        if (k.status == 0) {
            EXPECT_TRUE(sim.waitFor(R"("position":10,"value":"500"})")) << sim.err().data();
            sim.send("quit");
        }
        EXPECT_EQ(sim.finish(), k.status) << sim.err().data();
        EXPECT_EQ(sim.out().contains("\"event\":\"connected\""), k.status == 0);
        EXPECT_TRUE(sim.err().contains(k.err)) << sim.err().data();
        // Refusals must be reported with the TLS connection prefix, and successes must not.
        EXPECT_EQ(sim.err().startsWith("kt40512-sim: The TLS connection to 127.0.0.1:"),
                  k.status == 1)
            << sim.err().data();
    }
}

} // namespace
