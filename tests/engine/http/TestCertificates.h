// Certificates a test makes for the TLS servers it starts: an authority of its own and the
// server certificates it signs, good, expired or for other names.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace tests {

/// A server's key and certificate in PEM.
struct ServerIdentity {
    std::string keyPem;
    std::string certificatePem;
};

/// A certificate authority that lives only in the test: the client trusts it only when the
/// test hands its PEM to the client.
class TestAuthority {
public:
    explicit TestAuthority(const std::string& name = "orvball test authority") : key_(newKey()) {
        certificate_.reset(sign(key_.get(), name, nullptr, key_.get(), "", -1, 30));
    }

    /// The authority's certificate, for TlsTrust.
    std::string pem() const { return certificatePem(certificate_.get()); }

    /// A server certificate for `altNames` ("DNS:localhost,IP:127.0.0.1"), valid from
    /// `fromDays` to `toDays` days from now.
    ServerIdentity issue(const std::string& altNames, long fromDays = -1, long toDays = 30) const {
        Key key(newKey());
        std::unique_ptr<X509, decltype(&X509_free)> server(
            sign(key.get(), "orvball test server", certificate_.get(), key_.get(), altNames, fromDays, toDays), X509_free);
        return {keyPem(key.get()), certificatePem(server.get())};
    }

private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

    static Key newKey() {
        Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        if (!key) throw std::runtime_error("no test key");
        return key;
    }

    static void extend(X509* certificate, X509V3_CTX& context, int nid, const std::string& value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        if (!extension) throw std::runtime_error("bad test extension " + value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }

    // An authority's certificate when `issuer` is null (self-signed), else a server's.
    static X509* sign(EVP_PKEY* subjectKey, const std::string& name, X509* issuer, EVP_PKEY* issuerKey,
                      const std::string& altNames, long fromDays, long toDays) {
        X509* certificate = X509_new();
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(std::random_device{}() & 0x7fffffff));
        X509_gmtime_adj(X509_getm_notBefore(certificate), fromDays * 86400);
        X509_gmtime_adj(X509_getm_notAfter(certificate), toDays * 86400);
        X509_set_pubkey(certificate, subjectKey);
        X509_NAME* subject = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
        X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : subject);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
        if (issuer) {
            extend(certificate, context, NID_basic_constraints, "critical,CA:FALSE");
            extend(certificate, context, NID_key_usage, "critical,digitalSignature");
            extend(certificate, context, NID_ext_key_usage, "serverAuth");
            if (!altNames.empty()) extend(certificate, context, NID_subject_alt_name, altNames);
        } else {
            extend(certificate, context, NID_basic_constraints, "critical,CA:TRUE");
            extend(certificate, context, NID_key_usage, "critical,keyCertSign,cRLSign");
        }
        if (X509_sign(certificate, issuerKey, EVP_sha256()) <= 0) throw std::runtime_error("test certificate not signed");
        return certificate;
    }

    template <class Write> static std::string toPem(Write write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        return pem;
    }
    static std::string certificatePem(X509* certificate) {
        return toPem([&](BIO* bio) { PEM_write_bio_X509(bio, certificate); });
    }
    static std::string keyPem(EVP_PKEY* key) {
        return toPem([&](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    }

    Key key_;
    std::unique_ptr<X509, decltype(&X509_free)> certificate_{nullptr, X509_free};
};

/// A server context for `identity`, speaking TLS up to `newest` (TLS1_3_VERSION, or an old one
/// to see it refused); null when the identity does not load.
inline std::shared_ptr<SSL_CTX> serverContext(const ServerIdentity& identity, int newest = TLS1_3_VERSION) {
    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    BIO* keyBio = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    BIO* certificateBio = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    const bool ok = context && key && certificate && SSL_CTX_use_certificate(context.get(), certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context.get(), key) == 1;
    EVP_PKEY_free(key);
    X509_free(certificate);
    BIO_free(keyBio);
    BIO_free(certificateBio);
    if (!ok) return nullptr;
    if (newest < TLS1_2_VERSION) {
        // Old protocols are refused by the system's own settings too; lift them so that the
        // client's refusal is what is seen.
        SSL_CTX_set_security_level(context.get(), 0);
        SSL_CTX_set_min_proto_version(context.get(), TLS1_VERSION);
    }
    SSL_CTX_set_max_proto_version(context.get(), newest);
    return context;
}

} // namespace tests
