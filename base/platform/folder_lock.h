#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// An advisory lock on a folder, shared by every process and every instance in a process that
/// locks the same folder (each lock is its own open description of the folder). It serialises
/// read-modify-write cycles on files in that folder and leaves no file behind. Waits up to
/// `timeoutMs` for another holder; `isLocked` says whether the lock was taken. Released on
/// destruction, and by the system when the process ends.
class ScopedFolderLock
{
public:
    explicit ScopedFolderLock(const juce::File& folder, int timeoutMs = 2000);
    ~ScopedFolderLock();

    ScopedFolderLock(const ScopedFolderLock&) = delete;
    ScopedFolderLock& operator=(const ScopedFolderLock&) = delete;

    bool isLocked() const noexcept { return locked_; }

private:
    int descriptor_ = -1;
    bool locked_ = false;
};

} // namespace velmora
