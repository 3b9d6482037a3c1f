#pragma once

// Real write failures for the save tests, without root and without a disk of their own: a file
// size limit that fails writes as a full disk does, and a folder that refuses new files.

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test
{

/// While it lives, no file of this process grows beyond `bytes`: a write past the limit fails
/// with EFBIG, as one onto a full disk fails with ENOSPC (SIGXFSZ is ignored, so that the write
/// returns its error instead of ending the process). Files already larger stay as they are.
/// Affects every thread: only for tests that write nothing else meanwhile.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
};

/// While it lives, the folder takes no new file and no rename: its mode is 0555 and, where that
/// does not stop this process (a test run as root), it carries the file system's immutable
/// flag as well. Files already inside may still be read. `holds()` says whether the folder
/// really refuses a new file, found by trying to make one.
class ScopedUnwritableFolder
{
public:
    explicit ScopedUnwritableFolder(const juce::File& folder)
        : path_(folder.getFullPathName().toStdString())
    {
        ::chmod(path_.c_str(), 0555);
        if (refusesNewFiles())
            return;
        immutable_ = setImmutable(true);
    }

    ~ScopedUnwritableFolder()
    {
        if (immutable_)
            setImmutable(false);
        ::chmod(path_.c_str(), 0755);
    }

    ScopedUnwritableFolder(const ScopedUnwritableFolder&) = delete;
    ScopedUnwritableFolder& operator=(const ScopedUnwritableFolder&) = delete;

    bool holds() const { return refusesNewFiles(); }

private:
    bool refusesNewFiles() const
    {
        const std::string probe = path_ + "/.probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

    /// Sets or clears the immutable flag; false when the file system or the process's
    /// privileges do not allow it.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    bool immutable_ = false;
};

} // namespace velmora::test
