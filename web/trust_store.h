// The certificates a TLS exchange trusts: the system's trust store, plus
// those of one extra PEM file when the caller names one. Server certificates
// are always verified; this only decides against what. One implementation per
// platform (trust_store_<platform>.cpp), chosen when the program is built.
#ifndef ARTICLECHECK_WEB_TRUST_STORE_H_
#define ARTICLECHECK_WEB_TRUST_STORE_H_

#include <curl/curl.h>

#include <string>

namespace articlecheck {

// Puts the trust options on `easy`, a handle being configured for one
// exchange: the system's trust store, and also the certificates of the PEM
// file `extra_ca_file` when it is not "". The path stays libcurl's CA
// setting, so a connection trusted through that file is never reused by an
// exchange that does not trust it. Returns false when the file cannot be
// read or holds no certificate, when a store cannot be built, or when
// libcurl refuses an option: the exchange must then not run. Any thread may
// call.
bool ApplyTrustStore(CURL* easy, const std::string& extra_ca_file);

// Builds now what the first exchange trusting `extra_ca_file` ("" for the
// system's certificates alone) would otherwise build before it sends
// anything: the trust store (parsing the system's bundle takes tens of
// milliseconds) and the TLS library's tables. A file that cannot be read
// prepares nothing; the exchange then fails as it would have. Any thread;
// does little once done.
void PrepareTrustStore(const std::string& extra_ca_file);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_TRUST_STORE_H_
