#pragma once

// The global allocator of an allocation-test executable counts the calls
// made while it watches. Link counting_allocator.cpp into that executable
// only: it replaces operator new and delete for the whole process.

namespace velmora::test
{

/// The heap calls made inside `work`, on the calling thread.
int allocationsDuring(void (*work)(void*), void* context);

template <typename Work> int allocationsDuring(Work&& work)
{
    return allocationsDuring([](void* w) { (*static_cast<Work*>(w))(); },
                             static_cast<void*>(&work));
}

} // namespace velmora::test
