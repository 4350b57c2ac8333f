// wss: the client and the room service over TLS on loopback, with a
// certificate for "localhost" made by the test.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "messaging/Client.h"
#include "server/Server.h"

namespace janggi::messaging {
namespace {

using namespace std::chrono_literals;

// A self-signed P-256 certificate for DNS name "localhost", written as PEM.
bool writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
    // The key and certificate stay owned by this function. Each failure only clears ok, so control
    // always reaches the two free calls at the end, which accept null.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // The version field counts from zero, so 2 means X.509 v3, the version that may carry the
        // extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts a minute in the past, so the certificate is already valid when the
        // handshake checks it, and ends an hour ahead.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate its own root; a client
        // given this file as its authority can therefore verify it.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost");
        X509_EXTENSION* bc =
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        // X509_add_ext stores a copy, so both originals are freed here whether or not they were
        // added.
        ok = san && bc && X509_add_ext(cert, san, -1) && X509_add_ext(cert, bc, -1);
        X509_EXTENSION_free(san);
        X509_EXTENSION_free(bc);
        // Signing comes last because the signature covers the names, dates, key and extensions.
        // X509_sign returns the signature's length, or 0 on failure.
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* c = std::fopen(certPath.c_str(), "w");
        FILE* k = std::fopen(keyPath.c_str(), "w");
        // No cipher and no passphrase are given, so the key is written unencrypted and can be
        // loaded without a prompt.
        ok = c && k && PEM_write_X509(c, cert) &&
             PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (c) std::fclose(c);
        if (k) std::fclose(k);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

// Keeps the outcome of each handler in a field that the tests poll through pump(). The handlers
// run inside service(), on the test's own thread, so the fields need no lock.
class Recorder : public Listener {
  public:
    void connectReturn(int errorCode, const std::string&, const std::string&,
                       const std::string&) override {
        connected = errorCode == 0;
    }
    void connectionErrorReturn(int errorCode) override { connectionError = errorCode; }
    void disconnectReturn() override { disconnected = true; }
    void createRoomReturn(int nr, const Properties&, const Properties&, int errorCode,
                          const std::string&) override {
        // The creator is the first player in its room, so success also requires number 1; the
        // joiner below must likewise be number 2.
        created = errorCode == 0 && nr == 1;
    }
    void joinRandomRoomReturn(int nr, const Properties&, const Properties&, int errorCode,
                              const std::string&) override {
        joined = errorCode == 0 && nr == 2;
    }
    void customEventAction(int, std::uint8_t, const std::vector<std::uint8_t>& content) override {
        received = content;
    }
    bool connected = false, disconnected = false, created = false, joined = false;
    int connectionError = 0;
    std::vector<std::uint8_t> received;
};

// Services every client once, then tests the condition, and repeats with a short sleep. A result
// that never comes gives false after five seconds instead of a hang.
bool pump(std::initializer_list<Client*> clients, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto* c : clients) c->service();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

class ClientTlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tests run in parallel processes: each gets its own files.
        const std::string stem = ::testing::TempDir() + "janggi-tls-" + std::to_string(::getpid()) +
                                 "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cert = stem + "-cert.pem";
        key = stem + "-key.pem";
        ASSERT_TRUE(writeSelfSigned(cert, key));
        server::ServerConfig config;
        // Port 0 lets the system pick a free port, so the real number is known only after start()
        // and is read back for the address.
        config.port = 0;
        config.tlsCertificateFile = cert;
        config.tlsPrivateKeyFile = key;
        server = std::make_unique<server::Server>(config);
        ASSERT_TRUE(server->start());
        // The host is spelled "localhost" because that is the name in the certificate.
        address = "wss://localhost:" + std::to_string(server->port());
    }
    void TearDown() override {
        server.reset();
        std::remove(cert.c_str());
        std::remove(key.c_str());
    }

    std::string cert, key, address;
    std::unique_ptr<server::Server> server;
};

TEST_F(ClientTlsTest, PlayersMeetOverTls) {
    ClientOptions options;
    // The self-signed certificate doubles as the authority, which is what lets these two clients
    // accept the service; the next test omits it.
    options.tlsCaFile = cert;
    Recorder la, lb;
    Client a(la, "janggi-test", "1.0.1", options), b(lb, "janggi-test", "1.0.1", options);
    ASSERT_TRUE(a.connect({}, "alice", address));
    ASSERT_TRUE(b.connect({}, "bob", address));
    ASSERT_TRUE(pump({&a, &b}, [&] { return la.connected && lb.connected; }));
    RoomOptions room;
    room.maxPlayers = 2;
    ASSERT_TRUE(a.opCreateRoom("tls-room", room));
    ASSERT_TRUE(pump({&a}, [&] { return la.created; }));
    ASSERT_TRUE(b.opJoinRandomRoom());
    ASSERT_TRUE(pump({&b}, [&] { return lb.joined; }));
    const std::vector<std::uint8_t> packet{'m', 'b', 't', 'd', 0x01, 0xAB};
    ASSERT_TRUE(b.opRaiseEvent(true, packet, 0));
    ASSERT_TRUE(pump({&a, &b}, [&] { return la.received == packet; }));
}

TEST_F(ClientTlsTest, AnUntrustedCertificateIsRefused) {
    Recorder l;
    Client c(l, "janggi-test", "1.0.1");
    ASSERT_TRUE(c.connect({}, "alice", address));
    // disconnectReturn is the last report of a failed connection, so connectionError is already
    // set when this wait ends.
    ASSERT_TRUE(pump({&c}, [&] { return l.disconnected; }));
    EXPECT_FALSE(l.connected);
    EXPECT_EQ(l.connectionError, ErrorCode::CONNECT_FAILED);
}

TEST_F(ClientTlsTest, PlainWebSocketToATlsServiceFails) {
    Recorder l;
    Client c(l, "janggi-test", "1.0.1");
    // The port expects a TLS handshake but receives a plain WebSocket request, so the connection
    // has to end without ever being accepted.
    ASSERT_TRUE(c.connect({}, "alice", "ws://127.0.0.1:" + std::to_string(server->port())));
    ASSERT_TRUE(pump({&c}, [&] { return l.disconnected; }));
    EXPECT_FALSE(l.connected);
}

}  // namespace
}  // namespace janggi::messaging
