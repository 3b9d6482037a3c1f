#include "tests/support/counting_threads.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace
{
// Only the watching thread's starts count: the threads that others start go on meanwhile.
thread_local bool watching = false;
std::atomic<int> starts{0};

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

/// The next pthread_create after this executable's: the C library's, or a sanitizer's that
/// forwards to it.
Create nextCreate()
{
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}
} // namespace

int velmora::test::threadStartsDuring(void (*work)(void*), void* context)
{
    starts = 0;
    watching = true;
    work(context);
    watching = false;
    return starts.load();
}

// Visible to the shared libraries (the C++ runtime, JUCE's threads) even in a build that hides
// symbols by default.
extern "C" __attribute__((visibility("default"))) int
pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
               void* argument) noexcept
{
    if (watching)
        starts.fetch_add(1, std::memory_order_relaxed);
    const Create create = nextCreate();
    return create == nullptr ? EAGAIN : create(thread, attributes, start, argument);
}
