// The TLS identity of the sample service: a private certification authority
// made at start-up and a server certificate for 127.0.0.1 and localhost (or
// the names asked for) signed by it. Clients trust the service by trusting the CA file alone.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CERTIFICATES_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CERTIFICATES_H_

#include <string>

namespace articlecheck::sample {

struct CertificateFiles {
  std::string ca;    // PEM certificate of the authority
  std::string cert;  // PEM server certificate
  std::string key;   // PEM private key of the server certificate
};

// The names a server certificate is made out for unless told otherwise.
inline constexpr char kDefaultCertificateNames[] = "IP:127.0.0.1,DNS:localhost";

// Creates a fresh CA (EC P-256) and a server certificate for `names` (its
// subject alternative names, as OpenSSL writes them: "IP:127.0.0.1,DNS:
// localhost") valid for 30 days, and writes "ca.pem", "server.pem" and
// "server.key" into `dir` (which must exist). Returns the three paths; on any
// failure returns empty paths and writes the reason into `*error`.
CertificateFiles GenerateCertificates(const std::string& dir, const std::string& names,
                                      std::string* error);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CERTIFICATES_H_
