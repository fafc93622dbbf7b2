// StopLink: while it lives, a stop requested on one token is passed on to a
// stop source (a kit thread follows the stop of the thread that started it).
// One file per platform. On Linux this is a stop callback, which passes the
// stop on at once. The Windows build's runtime (mingw-w64, GCC 12) can hang
// for good in the destructor of a stop callback that another thread is still
// running; there one watcher thread of the process looks at every linked
// token every 10 ms instead, and no callback is registered.
#ifndef ARTICLECHECK_THREADS_STOP_LINK_H_
#define ARTICLECHECK_THREADS_STOP_LINK_H_

#include <memory>
#include <stop_token>

namespace articlecheck {

class StopLink {
 public:
  // Passes a stop of `from` on to `to`: at once (from the constructor) when
  // `from` has already stopped, later from whichever thread stops it (Linux)
  // or from the watcher thread (Windows). A `from` that can never stop links
  // nothing.
  StopLink(std::stop_token from, std::stop_source to);
  // Ends the link; once it returns, the link requests no stop any more.
  // Never waits for anything but a short internal lock.
  ~StopLink();
  StopLink(const StopLink&) = delete;
  StopLink& operator=(const StopLink&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_STOP_LINK_H_
