/*
 * Takes an exclusive flock on a folder by polling, because a blocking call would not keep to the
 * timeout.
 */
#include "base/platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora
{

ScopedFolderLock::ScopedFolderLock(const juce::File& folder, int timeoutMs)
{
    descriptor_ = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0)
        return;
    constexpr int stepMs = 10;
    for (int waited = 0;; waited += stepMs)
    {
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0)
        {
            locked_ = true;
            return;
        }
        // Another holder or a signal is worth a retry; other errors end the wait. With timeoutMs
        // 25 the tries come at waited 0, 10, 20 and 30; with 0 there is one try.
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeoutMs)
            return;
        juce::Thread::sleep(stepMs);
    }
}

ScopedFolderLock::~ScopedFolderLock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_); // also releases the lock
}

} // namespace velmora
