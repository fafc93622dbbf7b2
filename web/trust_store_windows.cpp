// The trust store of the Windows build: libcurl on Schannel. The system's
// root certificates (the "ROOT" store of the current user, which includes
// the machine's) and those of the extra CA file become one PEM bundle in
// memory, handed to libcurl with every exchange; libcurl then checks each
// server chain against exactly that bundle. Handing it always, instead of
// leaving the check to Schannel's defaults, keeps the behaviour the same on
// every Windows and under wine, whose Schannel checks nothing by itself.
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <cstdio>
#include <map>
#include <string>

#include "data/wide_text_windows.h"
#include "threads/mutex.h"
#include "threads/thread_annotations.h"
#include "web/trust_store.h"

namespace articlecheck {
namespace {

// Far more than any CA bundle; keeps a wrong path from reading a huge file.
constexpr std::size_t kMaxCaFileBytes = 16 << 20;

bool ReadCaFile(const std::string& path, std::string* contents) {
  std::FILE* file = _wfopen(Utf8ToWide(path).c_str(), L"rb");
  if (file == nullptr) return false;
  contents->clear();
  char buffer[16384];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
         contents->size() <= kMaxCaFileBytes) {
    contents->append(buffer, n);
  }
  const bool ok = std::ferror(file) == 0 && contents->size() <= kMaxCaFileBytes;
  std::fclose(file);
  return ok;
}

// Every certificate of the system's root store as PEM; "" when the store
// cannot be opened.
std::string SystemRootsPem() {
  std::string pem;
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (store == nullptr) return pem;
  PCCERT_CONTEXT cert = nullptr;
  while ((cert = CertEnumCertificatesInStore(store, cert)) != nullptr) {
    if (cert->dwCertEncodingType != X509_ASN_ENCODING &&
        cert->dwCertEncodingType != (X509_ASN_ENCODING | PKCS_7_ASN_ENCODING)) {
      continue;
    }
    DWORD length = 0;
    const DWORD flags = CRYPT_STRING_BASE64HEADER | CRYPT_STRING_NOCR;
    if (!CryptBinaryToStringA(cert->pbCertEncoded, cert->cbCertEncoded, flags, nullptr, &length))
      continue;
    std::string one(length, '\0');
    if (!CryptBinaryToStringA(cert->pbCertEncoded, cert->cbCertEncoded, flags, one.data(),
                              &length)) {
      continue;
    }
    one.resize(length);
    pem += one;
  }
  CertCloseStore(store, 0);
  return pem;
}

// The bundles of the process: the system's roots alone, or with one extra CA
// file's certificates. Exporting the root store costs far more than a
// request, so each bundle is made once; it is keyed by the extra file's
// contents, so a file rewritten in place gets a bundle of its own.
class Bundles {
 public:
  // The bundle for `extra_pem` ("" for the system's roots alone); "" when
  // the extra text holds no certificate.
  const std::string& Get(const std::string& extra_pem) {
    MutexLock lock(mutex_);
    auto found = bundles_.find(extra_pem);
    if (found != bundles_.end()) return found->second;
    if (!system_read_) {
      system_ = SystemRootsPem();
      system_read_ = true;
    }
    std::string bundle;
    if (extra_pem.empty() || extra_pem.find("-----BEGIN CERTIFICATE-----") != std::string::npos) {
      bundle = system_;
      if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
      bundle += extra_pem;
    }
    return bundles_.emplace(extra_pem, std::move(bundle)).first->second;
  }

 private:
  Mutex mutex_;
  bool system_read_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  std::string system_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::map<std::string, std::string> bundles_ ARTICLECHECK_GUARDED_BY(mutex_);
};

Bundles& SharedBundles() {
  static Bundles* bundles = new Bundles();  // never destroyed: exchanges may run at exit
  return *bundles;
}

}  // namespace

// Exporting the root store is the costly part; Schannel needs no tables of
// its own loaded ahead.
void PrepareTrustStore(const std::string& extra_ca_file) {
  std::string extra_pem;
  if (!extra_ca_file.empty() && (!ReadCaFile(extra_ca_file, &extra_pem) || extra_pem.empty())) {
    return;
  }
  SharedBundles().Get(extra_pem);
}

bool ApplyTrustStore(CURL* easy, const std::string& extra_ca_file) {
  std::string extra_pem;
  if (!extra_ca_file.empty() && (!ReadCaFile(extra_ca_file, &extra_pem) || extra_pem.empty())) {
    return false;
  }
  const std::string& bundle = SharedBundles().Get(extra_pem);
  if (bundle.empty()) return false;
  // libcurl copies the bundle into the handle and compares it when it
  // matches connections for reuse, so a connection trusted through an extra
  // file is never reused by an exchange that does not trust it.
  curl_blob blob{const_cast<char*>(bundle.data()), bundle.size(), CURL_BLOB_COPY};
  const char* no_file = nullptr;
  // Revocation is checked where the certificate names a source for it and
  // that source answers; an unreachable or missing source does not fail the
  // exchange (a private CA, or a network that blocks the lists).
  const long ssl_options = CURLSSLOPT_REVOKE_BEST_EFFORT;
  // (Schannel has no CA folder setting: libcurl refuses CURLOPT_CAPATH.)
  return curl_easy_setopt(easy, CURLOPT_CAINFO, no_file) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO, no_file) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO_BLOB, &blob) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, ssl_options) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROXY_SSL_OPTIONS, ssl_options) == CURLE_OK;
}

}  // namespace articlecheck
