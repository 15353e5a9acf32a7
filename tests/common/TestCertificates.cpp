/*
 * Generates four P-256 keys and four X.509 certificates in memory with OpenSSL: a CA, two server
 * certificates it signs, and one that signs itself. Create then writes them as PEM files; the CA's
 * private key is not saved, so nothing more can be signed once it returns. A failed key,
 * certificate or file write makes Create return empty paths, which is what Valid() looks at.
 */
#include "tests/common/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace Services::Testing {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr NewKey() {
    return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

// The value is written in OpenSSL's config syntax, such as "critical,CA:TRUE". For a self-signed
// certificate, issuer is the certificate itself.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so the extension must be freed here whether or not adding it
    // worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// Signs with issuerKey; a null issuer makes the certificate self-signed.
CertPtr MakeCert(EVP_PKEY* key, const char* commonName, const char* altNames, bool isCa,
                 X509* issuer, EVP_PKEY* issuerKey, long serial) {
    CertPtr cert(X509_new(), X509_free);
    if (!cert) return cert;
    X509* c = cert.get();
    // The version field counts from zero: 2 means X.509 v3, the first version with extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 7L * 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Copies the subject name, so the CN has to be added first or a self-signed certificate would
    // get an empty issuer.
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    // The "hash" identifier is computed from the public key, so the key must already be set. The
    // chain stops at the first extension that fails.
    bool ok = AddExtension(c, signer, NID_basic_constraints,
                           isCa ? "critical,CA:TRUE" : "critical,CA:FALSE") &&
              AddExtension(c, signer, NID_key_usage,
                           isCa ? "critical,keyCertSign,cRLSign"
                                : "critical,digitalSignature,keyEncipherment") &&
              AddExtension(c, signer, NID_subject_key_identifier, "hash");
    if (ok && !isCa) ok = AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
    if (ok && altNames) ok = AddExtension(c, signer, NID_subject_alt_name, altNames);
    // Signing comes last, because a later change would invalidate the signature. X509_sign returns
    // the signature's size, or 0 on failure.
    if (!ok || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) == 0)
        return CertPtr(nullptr, X509_free);
    return cert;
}

bool WriteCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    // fclose stands first so the file is closed even after a failed write, and an error while
    // flushing counts too.
    return std::fclose(f) == 0 && ok;
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // No cipher and no password: the key is stored unencrypted, so a server can load it without a
    // prompt.
    bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

TestCertificates TestCertificates::Create(const std::string& folder) {
    // The error code only keeps this from throwing; a folder that could not be made shows up when
    // the first file fails to open.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    KeyPtr caKey = NewKey(), serverKey = NewKey(), otherKey = NewKey(), selfKey = NewKey();
    if (!caKey || !serverKey || !otherKey || !selfKey) return {};
    CertPtr ca = MakeCert(caKey.get(), "Golf Test CA", nullptr, true, nullptr, nullptr, 1);
    if (!ca) return {};
    CertPtr server = MakeCert(serverKey.get(), "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false,
                              ca.get(), caKey.get(), 2);
    CertPtr other = MakeCert(otherKey.get(), "other.invalid", "DNS:other.invalid", false, ca.get(),
                             caKey.get(), 3);
    CertPtr self = MakeCert(selfKey.get(), "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false,
                            nullptr, nullptr, 4);
    if (!server || !other || !self) return {};

    TestCertificates out;
    out.caFile = folder + "/ca.pem";
    out.serverCert = folder + "/server.pem";
    out.serverKey = folder + "/server.key";
    out.otherHostCert = folder + "/other.pem";
    out.otherHostKey = folder + "/other.key";
    out.selfSignedCert = folder + "/self.pem";
    out.selfSignedKey = folder + "/self.key";
    if (!WriteCert(out.caFile, ca.get()) || !WriteCert(out.serverCert, server.get()) ||
        !WriteKey(out.serverKey, serverKey.get()) || !WriteCert(out.otherHostCert, other.get()) ||
        !WriteKey(out.otherHostKey, otherKey.get()) || !WriteCert(out.selfSignedCert, self.get()) ||
        !WriteKey(out.selfSignedKey, selfKey.get()))
        return {};
    return out;
}

}  // namespace Services::Testing
