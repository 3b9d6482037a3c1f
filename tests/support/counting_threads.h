#pragma once

// Counts the threads started while it watches. Link counting_threads.cpp into a test executable
// only: it interposes pthread_create for the whole process and forwards every call to the C
// library's.

namespace velmora::test
{

/// The threads started (pthread_create calls) inside `work`, on the calling thread.
int threadStartsDuring(void (*work)(void*), void* context);

template <typename Work> int threadStartsDuring(Work&& work)
{
    return threadStartsDuring([](void* w) { (*static_cast<Work*>(w))(); },
                              static_cast<void*>(&work));
}

} // namespace velmora::test
