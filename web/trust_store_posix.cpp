#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "threads/mutex.h"
#include "threads/thread_annotations.h"
#include "web/curl_handle.h"
#include "web/openssl_handle.h"
#include "web/trust_store.h"

namespace articlecheck {
namespace {

// Far more than any CA bundle; keeps a wrong path from reading a huge file.
constexpr std::streamsize kMaxCaFileBytes = 16 << 20;

bool ReadCaFile(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && contents->size() <= static_cast<std::size_t>(kMaxCaFileBytes);
}

// The path of libcurl's built-in CA bundle (the system's store); "" when
// there is none.
const std::string& SystemCaPath() {
  static std::once_flag once;
  static std::string path;
  std::call_once(once, [] {
    CurlEasy probe(curl_easy_init());
    char* found = nullptr;
    if (probe && curl_easy_getinfo(probe.get(), CURLINFO_CAINFO, &found) == CURLE_OK &&
        found != nullptr) {
      path = found;
    }
  });
  return path;
}

// Certificate stores shared by every handshake of the process: the system's
// certificates alone, or with those of one extra CA file. Parsing the system
// bundle costs tens of milliseconds of processor time, far more than the rest
// of a request, so each store is built once and handed to every new TLS
// context. Stores live until the process ends; a store is keyed by the extra
// file's contents, so a file rewritten in place gets a store of its own.
class CertStores {
 public:
  // The store for `extra_pem` ("" for the system's alone); nullptr when the
  // extra text holds no certificate or a store cannot be built.
  X509_STORE* Get(const std::string& extra_pem) {
    MutexLock lock(mutex_);
    auto found = stores_.find(extra_pem);
    if (found != stores_.end()) return found->second.get();
    X509StorePtr store = Build(extra_pem);
    X509_STORE* raw = store.get();
    if (store) stores_.emplace(extra_pem, std::move(store));
    return raw;
  }

 private:
  static X509StorePtr Build(const std::string& extra_pem) {
    X509StorePtr store(X509_STORE_new());
    if (!store) return nullptr;
    // The same verification flags libcurl puts on the stores it builds.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
    const std::string& system = SystemCaPath();
    if (!system.empty()) X509_STORE_load_file(store.get(), system.c_str());
    ERR_clear_error();
    if (!extra_pem.empty() && !AddPem(store.get(), extra_pem)) return nullptr;
    return store;
  }

  // Adds every certificate of `pem`; false when it holds none.
  static bool AddPem(X509_STORE* store, const std::string& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return false;
    int added = 0;
    while (X509Ptr cert{PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)}) {
      // A certificate the system store holds already is not an error.
      if (X509_STORE_add_cert(store, cert.get()) == 1) ++added;
    }
    ERR_clear_error();
    return added > 0;
  }

  Mutex mutex_;
  std::map<std::string, X509StorePtr> stores_ ARTICLECHECK_GUARDED_BY(mutex_);
};

CertStores& SharedCertStores() {
  static CertStores* stores = new CertStores();  // never destroyed: handshakes may run at exit
  return *stores;
}

// Hands the shared store to a new TLS context; the context takes its own
// reference.
CURLcode InstallCertStore(CURL*, void* ssl_ctx, void* store) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

}  // namespace

void PrepareTrustStore(const std::string& extra_ca_file) {
  std::string extra_pem;
  if (!extra_ca_file.empty() && (!ReadCaFile(extra_ca_file, &extra_pem) || extra_pem.empty())) {
    return;
  }
  SharedCertStores().Get(extra_pem);
  // The first TLS context of a process also loads the library's algorithm
  // tables; one made and dropped here leaves them loaded.
  SSL_CTX_free(SSL_CTX_new(TLS_client_method()));
}

bool ApplyTrustStore(CURL* easy, const std::string& extra_ca_file) {
  // The trust store comes from the shared stores above; libcurl is told to
  // load no file of its own. With an extra CA file its path stays libcurl's
  // CA setting, which libcurl compares when it matches connections for
  // reuse.
  std::string extra_pem;
  if (!extra_ca_file.empty() && (!ReadCaFile(extra_ca_file, &extra_pem) || extra_pem.empty())) {
    return false;
  }
  X509_STORE* store = SharedCertStores().Get(extra_pem);
  if (store == nullptr) return false;
  const char* ca_marker = extra_ca_file.empty() ? nullptr : extra_ca_file.c_str();
  const char* no_path = nullptr;
  return curl_easy_setopt(easy, CURLOPT_CAINFO, ca_marker) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CAPATH, no_path) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO, ca_marker) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROXY_CAPATH, no_path) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &InstallCertStore) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, static_cast<void*>(store)) == CURLE_OK;
}

}  // namespace articlecheck
