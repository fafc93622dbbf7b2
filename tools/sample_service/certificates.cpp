/*
 * Builds a fresh EC P-256 certification authority and a server certificate it signs, then writes
 * both certificates and the server's private key as PEM files. GenerateCertificates makes the CA
 * first because the server certificate needs the CA's certificate and key as its issuer.
 * MakeCertificate adds each X.509v3 extension through AddExtension and signs again until
 * HasFullLengthSignature holds. WritePem writes one object per file and picks the file mode by
 * whether that object is a certificate or a key. KeyPtr and CertPtr free the OpenSSL objects on
 * every return path.
 */
#include "tools/sample_service/certificates.h"

#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace articlecheck::sample {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject go into the context so that "hash" and "keyid:always" can compute key
  // identifiers from the subject's and the issuer's keys; for a self-signed certificate both are
  // the same certificate.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  // -1 appends at the end; X509_add_ext stores a copy, so the extension is freed here either way.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// True when both numbers of the certificate's ECDSA signature take their
// full 32 bytes. The certificate check of the Windows build's TLS under wine
// refuses a signature with a shorter one (about one in a hundred, as the
// numbers are random), so every run's certificates are signed until they
// are of the form every verifier takes.
bool HasFullLengthSignature(const X509* cert) {
  const ASN1_BIT_STRING* signature = nullptr;
  X509_get0_signature(&signature, nullptr, cert);
  if (signature == nullptr) return false;
  const unsigned char* der = ASN1_STRING_get0_data(signature);
  // The bit string holds the DER sequence of r and s; BN_num_bytes counts no leading zero bytes,
  // so an r whose top byte is zero reports 31.
  ECDSA_SIG* parsed = d2i_ECDSA_SIG(nullptr, &der, ASN1_STRING_length(signature));
  if (parsed == nullptr) return false;
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  ECDSA_SIG_get0(parsed, &r, &s);
  const bool full = BN_num_bytes(r) == 32 && BN_num_bytes(s) == 32;
  ECDSA_SIG_free(parsed);
  return full;
}

// A certificate for `key` named `common_name`; self-signed when `issuer` is
// null. Random serial numbers keep certificates of different runs apart.
CertPtr MakeCertificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                        bool is_ca, const std::string& names = "") {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  unsigned char serial[8];
  if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  // Clearing the top bit keeps the serial positive, as DER integers are two's complement.
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  bool ok = bn != nullptr && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) != nullptr;
  BN_free(bn);
  // Version numbers start at zero, so 2 means X.509 v3, which the extensions below require.
  ok = ok && X509_set_version(cert.get(), 2) == 1;
  // notBefore lies an hour in the past, so a verifier whose clock lags slightly still accepts the
  // certificate.
  ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr;
  ok = ok && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600) != nullptr;
  ok = ok && X509_set_pubkey(cert.get(), key) == 1;
  X509_NAME* name = X509_get_subject_name(cert.get());
  ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                        reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                                        0) == 1;
  X509* signer = issuer != nullptr ? issuer : cert.get();
  ok = ok && X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1;
  ok = ok && AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (is_ca) {
    ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    ok = ok && AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    // Only the server certificate carries an authority key identifier, taken from the CA's subject
    // key identifier set by "hash".
    ok = ok && AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    ok = ok && AddExtension(cert.get(), signer, NID_key_usage,
                            "critical,digitalSignature,keyEncipherment");
    ok = ok && AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // `names` is OpenSSL configuration text; an empty or malformed value makes the extension, and
    // so the certificate, fail.
    ok = ok && AddExtension(cert.get(), signer, NID_subject_alt_name, names.c_str());
  }
  EVP_PKEY* signing_key = issuer_key != nullptr ? issuer_key : key;
  ok = ok && X509_sign(cert.get(), signing_key, EVP_sha256()) > 0;
  // Each signing draws new random numbers; a few tries suffice.
  for (int tries = 0; ok && !HasFullLengthSignature(cert.get()) && tries < 64; ++tries) {
    ok = X509_sign(cert.get(), signing_key, EVP_sha256()) > 0;
  }
  // Checked again because the loop also ends when its 64 tries run out.
  if (!ok || !HasFullLengthSignature(cert.get())) return nullptr;
  return cert;
}

// The key file is readable by its owner only, like any private key.
bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  // The mode applies only when the file is created (and is reduced by the umask); truncating an
  // existing file keeps its old mode.
  int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, cert != nullptr ? 0644 : 0600);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  bool ok = cert != nullptr
                ? PEM_write_X509(file, cert) == 1
                : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose also closes fd; the result is false if either closing or writing failed.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

CertificateFiles GenerateCertificates(const std::string& dir, const std::string& names,
                                      std::string* error) {
  KeyPtr ca_key(EVP_EC_gen("P-256"));
  KeyPtr server_key(EVP_EC_gen("P-256"));
  if (!ca_key || !server_key) {
    *error = "cannot generate EC keys";
    return {};
  }
  CertPtr ca = MakeCertificate(ca_key.get(), "articlecheck sample service CA", nullptr, nullptr,
                               /*is_ca=*/true);
  if (!ca) {
    *error = "cannot create the CA certificate";
    return {};
  }
  CertPtr server = MakeCertificate(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(),
                                   /*is_ca=*/false, names);
  if (!server) {
    *error = "cannot create the server certificate";
    return {};
  }
  CertificateFiles files{dir + "/ca.pem", dir + "/server.pem", dir + "/server.key"};
  // Writes stop at the first failure, and files written before it remain.
  if (!WritePem(files.ca, ca.get(), nullptr) || !WritePem(files.cert, server.get(), nullptr) ||
      !WritePem(files.key, nullptr, server_key.get())) {
    *error = "cannot write certificate files into " + dir;
    return {};
  }
  return files;
}

}  // namespace articlecheck::sample
