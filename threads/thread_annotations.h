// Lock annotations for clang's thread-safety analysis (-Wthread-safety). They
// state which lock guards a member and which lock a function needs, and the
// compiler refuses code that touches a guarded member without its lock. Other
// compilers ignore them.
#ifndef ARTICLECHECK_THREADS_THREAD_ANNOTATIONS_H_
#define ARTICLECHECK_THREADS_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
#define ARTICLECHECK_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ARTICLECHECK_THREAD_ANNOTATION(x)
#endif

// A class whose objects are locks.
#define ARTICLECHECK_CAPABILITY(name) ARTICLECHECK_THREAD_ANNOTATION(capability(name))
// A class that holds a lock for its scope (a lock guard).
#define ARTICLECHECK_SCOPED_CAPABILITY ARTICLECHECK_THREAD_ANNOTATION(scoped_lockable)

// A member read or written only while `lock` is held.
#define ARTICLECHECK_GUARDED_BY(lock) ARTICLECHECK_THREAD_ANNOTATION(guarded_by(lock))
// A pointer member whose target is read or written only while `lock` is held.
#define ARTICLECHECK_PT_GUARDED_BY(lock) ARTICLECHECK_THREAD_ANNOTATION(pt_guarded_by(lock))

// The caller must hold (or must not hold) the locks.
#define ARTICLECHECK_REQUIRES(...) ARTICLECHECK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ARTICLECHECK_EXCLUDES(...) ARTICLECHECK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

// The function takes or gives back the locks (the object itself when none
// are named).
#define ARTICLECHECK_ACQUIRE(...) ARTICLECHECK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ARTICLECHECK_RELEASE(...) ARTICLECHECK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

// The function returns the lock named, so callers may name it through the
// function.
#define ARTICLECHECK_RETURN_CAPABILITY(lock) ARTICLECHECK_THREAD_ANNOTATION(lock_returned(lock))

// Turns the analysis off for one function whose locking is correct for
// reasons the analysis cannot follow; the comment beside it must give them.
#define ARTICLECHECK_NO_THREAD_SAFETY_ANALYSIS \
  ARTICLECHECK_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif  // ARTICLECHECK_THREADS_THREAD_ANNOTATIONS_H_
