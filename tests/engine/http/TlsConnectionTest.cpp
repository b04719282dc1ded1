// The game's TLS connections trust only servers that prove who they are: a chain to a trusted
// authority, a certificate in date and for the name asked for, TLS 1.2 or later.
#include "engine/http/Connection.h"
#include "engine/http/HttpClient.h"
#include "engine/http/TlsChannel.h"
#include "tests/engine/http/ScriptedServer.h"
#include "tests/engine/http/SilentServer.h"
#include "tests/engine/http/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace {

using tests::ScriptedServer;

// Runs the game's connections against loopback TLS servers whose certificates are made on the
// spot. A TestAuthority issues an identity, serverContext turns it into a context, and
// ScriptedServer serves with it, often using this script. The client trusts that authority only
// when given its PEM. A refused or broken exchange shows as status 0 with an empty body, and the
// server's request count tells whether anything was asked at all. A SilentServer stands in where
// the handshake must never finish.
bool answer(const std::string&, const ScriptedServer::Writer& out) {
    return out.send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n2.5");
}

TEST(TlsConnectionTest, OnlyAServerThatProvesItsNameIsAsked) {
    const tests::TestAuthority trusted;
    const tests::TestAuthority stranger("someone else's authority");
    // Covers the host by name and by address, so rows using it are not refused over the name.
    const std::string everyName = "DNS:localhost,IP:127.0.0.1,IP:::1";
    struct Row {
        const char* what;
        tests::ServerIdentity identity;
        std::string host;
        // When true the client gets an empty TlsTrust, so the test's own authority is unknown to
        // it although the certificate is otherwise good.
        bool systemTrust;
        int newestTls;
        // Decides all three checks below: status 200, body "2.5" and one request, or status 0, no
        // body and no request.
        bool served;
    };
    // Refused rows differ from a good one in one respect. Days count from now: -30 to -1 ended
    // yesterday, 1 to 30 starts tomorrow, and the default is -1 to 30. "*.localhost" stands for
    // names one label below localhost, not for localhost itself.
    const Row rows[] = {
        {"a good certificate, by address", trusted.issue(everyName), "127.0.0.1", false, TLS1_3_VERSION, true},
        {"a good certificate, by name", trusted.issue(everyName), "localhost", false, TLS1_3_VERSION, true},
        {"TLS 1.2", trusted.issue(everyName), "localhost", false, TLS1_2_VERSION, true},
        {"the system's authorities only", trusted.issue(everyName), "localhost", true, TLS1_3_VERSION, false},
        {"another authority", stranger.issue(everyName), "localhost", false, TLS1_3_VERSION, false},
        {"expired", trusted.issue(everyName, -30, -1), "localhost", false, TLS1_3_VERSION, false},
        {"not yet valid", trusted.issue(everyName, 1, 30), "localhost", false, TLS1_3_VERSION, false},
        {"another name, by name", trusted.issue("DNS:other.example"), "localhost", false, TLS1_3_VERSION, false},
        {"another name, by address", trusted.issue("DNS:other.example,IP:10.0.0.1"), "127.0.0.1", false, TLS1_3_VERSION, false},
        {"a name only, asked by address", trusted.issue("DNS:localhost"), "127.0.0.1", false, TLS1_3_VERSION, false},
        {"a wildcard for a name below it", trusted.issue("DNS:*.localhost"), "localhost", false, TLS1_3_VERSION, false},
        {"TLS 1.1", trusted.issue(everyName), "localhost", false, TLS1_1_VERSION, false},
    };
    for (const Row& row : rows) {
        auto context = tests::serverContext(row.identity, row.newestTls);
        // Must stop here on null: ScriptedServer takes a null context to mean plain HTTP, and the
        // row would then test no TLS.
        ASSERT_TRUE(context) << row.what;
        // A new server for each row starts its request count at 0, and a new connection carries no
        // earlier session over.
        ScriptedServer server(answer, context);
        engine::http::Connection connection({}, {}, row.systemTrust ? engine::http::TlsTrust{} : engine::http::TlsTrust{trusted.pem()});
        const auto reply = connection.get(server.address("/readx.php", row.host));
        EXPECT_EQ(reply.status, row.served ? 200 : 0) << row.what;
        EXPECT_EQ(reply.body, row.served ? "2.5" : "") << row.what;
        // The server counts a request only after the handshake and a complete head, and before it
        // answers, so the count is settled once a reply has been read.
        EXPECT_EQ(server.requests(), row.served ? 1 : 0) << row.what << ": no request reaches a server that fails the check";
    }
}

// With no authority of its own the client trusts the installed ones (package ca-certificates).
TEST(TlsConnectionTest, TheSystemsAuthoritiesLoad) {
    std::string error;
    const auto context = engine::http::TlsContext::make({}, error);
    ASSERT_TRUE(context) << error;
    // Counts what is already loaded into the store. Authorities that OpenSSL would look up in a
    // folder on demand do not show here.
    EXPECT_GT(sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(context->get()))), 10);
}

// The system's authorities are the installed ones: OpenSSL's variables for other files or
// folders do not make the game trust anyone else.
TEST(TlsConnectionTest, TheEnvironmentAddsNoAuthority) {
    const tests::TestAuthority trusted;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + "orvball-authority-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the client could read it.
    std::ofstream(folder + "/authority.pem") << trusted.pem();
    ScriptedServer server(answer, tests::serverContext(trusted.issue("IP:127.0.0.1")));
    ::setenv("SSL_CERT_FILE", (folder + "/authority.pem").c_str(), 1);
    ::setenv("SSL_CERT_DIR", folder.c_str(), 1);
    // Made after the variables are set and with default trust, so both the construction and the
    // request run under them.
    engine::http::Connection connection;
    const auto reply = connection.get(server.address("/readx.php"));
    ::unsetenv("SSL_CERT_FILE");
    ::unsetenv("SSL_CERT_DIR");
    // The folder and the variables are gone before the checks, so a failure leaves nothing behind
    // for later tests in this process.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(server.requests(), 0);
}

// The refusal above is the client's: the same old-protocol server serves a client that allows it.
TEST(TlsConnectionTest, TheOldProtocolServerReallySpeaksIt) {
    const tests::TestAuthority trusted;
    ScriptedServer server(answer, tests::serverContext(trusted.issue("IP:127.0.0.1"), TLS1_1_VERSION));
    // An OpenSSL client context does not verify the server by default, so the unknown authority
    // does not matter and only the protocol version is tried.
    std::shared_ptr<SSL_CTX> permissive(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    // OpenSSL's security level can rule out old protocols even when the version range allows them,
    // so both this and the minimum version are lowered.
    SSL_CTX_set_security_level(permissive.get(), 0);
    SSL_CTX_set_min_proto_version(permissive.get(), TLS1_VERSION);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    SSL* ssl = SSL_new(permissive.get());
    SSL_set_fd(ssl, fd);
    EXPECT_EQ(SSL_connect(ssl), 1);
    // The server offers nothing newer than TLS 1.1, and the version agreed on proves that it was
    // really spoken.
    EXPECT_EQ(SSL_version(ssl), TLS1_1_VERSION);
    // SSL_set_fd leaves the socket's ownership with the caller, so freeing the SSL does not close
    // it and the descriptor is closed separately.
    SSL_free(ssl);
    ::close(fd);
}

// Over TLS the end of a body that runs to the close is the server's close notice; a connection
// cut before it may have cut the body short too.
TEST(TlsConnectionTest, ABodyToTheCloseNeedsTheCloseNotice) {
    const tests::TestAuthority trusted;
    ScriptedServer server(
        [](const std::string& target, const ScriptedServer::Writer& out) {
            // With neither Content-Length nor chunked encoding, only the end of the connection
            // marks the end of this body.
            out.send("HTTP/1.1 200 OK\r\n\r\n12.5");
            if (target == "/cut") out.cut();
            // Returning false makes the server shut TLS down, which sends the close notice. After
            // cut() the socket is already shut, so the notice can no longer go out.
            return false;
        },
        tests::serverContext(trusted.issue("IP:127.0.0.1")));
    engine::http::Connection connection({}, {}, engine::http::TlsTrust{trusted.pem()});
    EXPECT_EQ(connection.get(server.address("/notice")).body, "12.5");
    const auto cut = connection.get(server.address("/cut"));
    // The bytes "12.5" were sent here too, but the whole reply counts as failed rather than being
    // passed on as a possibly shortened number.
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.body, "");
}

TEST(TlsConnectionTest, TheHttpClientAsksOverTlsOnItsLanes) {
    const tests::TestAuthority trusted;
    // The certificate names only localhost, so the requests below must use that host and not the
    // default 127.0.0.1.
    ScriptedServer server(answer, tests::serverContext(trusted.issue("DNS:localhost")));
    engine::http::HttpClientSettings settings;
    settings.trust.authoritiesPem = trusted.pem();
    engine::http::HttpClient client(settings);
    auto read = client.get(server.address("/readx.php", "localhost"));
    // This request goes on the Uploads lane and the read on the default one, so both lanes must
    // have received the trust settings.
    auto upload = client.get(server.address("/ajaxwrite.php?x=1&y=2", "localhost"), platform::HttpLane::Uploads);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Both requests become done through deliverCompleted() on this thread. If 5 s run out, the
    // loop ends and the text checks fail instead of the test hanging.
    while (!(read->done() && upload->done()) && std::chrono::steady_clock::now() < giveUp) {
        client.deliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(read->text(), "2.5");
    EXPECT_EQ(upload->text(), "2.5");
}

// A server that takes the connection and never handshakes holds a request until abort().
TEST(TlsConnectionTest, AbortEndsAHandshakeThatNeverComes) {
    tests::SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    engine::http::ConnectionTimeouts timeouts;
    // Far longer than the 5 s allowed below, so a connect timeout cannot be mistaken for the
    // effect of abort().
    timeouts.connect = std::chrono::seconds(60);
    engine::http::Connection connection(timeouts);
    // Needs a thread of its own, as get() blocks while abort() is called from here. The future is
    // declared after the connection and so destroyed first; its destructor waits for get() to
    // return, which keeps the connection alive until then.
    auto reply = std::async(std::launch::async, [&] { return connection.get("https://127.0.0.1:" + std::to_string(silent.port()) + "/a"); });
    // Still waiting after 200 ms: the kernel has completed the TCP connection, but no handshake
    // reply comes.
    EXPECT_EQ(reply.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "the handshake cannot have finished";
    connection.abort();
    ASSERT_EQ(reply.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "abort() did not end the handshake";
    EXPECT_EQ(reply.get().status, 0);
}

} // namespace
