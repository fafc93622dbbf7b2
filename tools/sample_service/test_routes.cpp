#include "tools/sample_service/routes.h"

namespace articlecheck::sample {

void AddHttpTestRoutes(httplib::Server& server, const ServiceOptions& options) {}

}  // namespace articlecheck::sample
