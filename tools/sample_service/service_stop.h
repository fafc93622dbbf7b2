// The service's shutdown signal as seen by handlers: long waits in handlers
// end early when the service is stopping, so shutdown never waits for them.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SERVICE_STOP_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SERVICE_STOP_H_

namespace articlecheck::sample {

// Called once when the service begins to shut down.
void MarkServiceStopping();
bool ServiceStopping();
// Waits `ms` milliseconds, or less when the service stops meanwhile; returns
// false in that case.
bool SleepUnlessStopping(int ms);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SERVICE_STOP_H_
