// The two groups of endpoints of the sample service.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_ROUTES_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_ROUTES_H_

#include <httplib.h>

#include <memory>

#include "tools/sample_service/service_options.h"
#include "tools/sample_service/simulation.h"

namespace articlecheck::sample {

// Endpoints for the HTTP client's own tests: echo, cookies, redirects,
// statuses, delays, broken connections.
void AddHttpTestRoutes(httplib::Server& server, const ServiceOptions& options);

// The stand-in for the search service and the article platform: the search
// page and result list at "/sf/vsearch", article pages at "/s?id=N". With a
// simulation its pages are the articles, its engine fills the result lists,
// and "/sim/searches" tells how many searches were answered.
void AddSearchRoutes(httplib::Server& server, const ServiceOptions& options,
                     std::shared_ptr<Simulation> simulation);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_ROUTES_H_
