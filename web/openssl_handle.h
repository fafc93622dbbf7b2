// Owners of OpenSSL objects: each frees its object when it goes out of scope.
#ifndef ARTICLECHECK_WEB_OPENSSL_HANDLE_H_
#define ARTICLECHECK_WEB_OPENSSL_HANDLE_H_

#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

namespace articlecheck {

struct X509StoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct X509Free {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

using X509StorePtr = std::unique_ptr<X509_STORE, X509StoreFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_OPENSSL_HANDLE_H_
