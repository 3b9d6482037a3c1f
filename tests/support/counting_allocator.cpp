/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * the allocations one thread makes while a given function runs. Each new below goes through
 * allocate, which adds to the count only if the calling thread's flag is up; deletes are not
 * counted. Calls must not be nested, as an inner one resets the shared count and lowers the flag.
 */
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Only the watching thread's calls count: timers and other threads of the process go on
// meanwhile.
thread_local bool watching = false;
std::atomic<int> allocations{0};

void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    if (watching)
        allocations.fetch_add(1, std::memory_order_relaxed);
    // aligned_alloc wants a multiple of the alignment, so 100 bytes at 64 become 128; malloc(0)
    // may return null, which would look like exhaustion here, so it asks for 1.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

int velmora::test::allocationsDuring(void (*work)(void*), void* context)
{
    allocations = 0;
    watching = true;
    work(context);
    watching = false;
    return allocations.load();
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocate(size, static_cast<std::size_t>(a));
}
// free takes memory from malloc and aligned_alloc alike, and null, so the deletes can ignore size
// and alignment.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
