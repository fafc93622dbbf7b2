#include "tools/sample_service/routes.h"

namespace articlecheck::sample {

void AddSearchRoutes(httplib::Server& server, const ServiceOptions& options) {}

}  // namespace articlecheck::sample
