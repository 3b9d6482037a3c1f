/*
 * Checks a binary package once when it is opened, then answers lookups with views into the same
 * bytes. A block is a directory table followed by a file table, each a run of entries ended by a
 * zero length; the root block follows the two header words. The constructor visits every block
 * reachable from the root and checks the file ranges, which lets find return pointers without
 * testing them again. Both read through Cursor, which guards the tables themselves.
 */
#include "base/resources/resource_package.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora
{

namespace
{

constexpr std::size_t rootOffset = 8;

[[noreturn]] void throwTruncated()
{
    throw std::runtime_error("Resource file is truncated.");
}

/// Reads words and names forward from a position in the package, and throws rather than
/// read past its end.
class Cursor
{
public:
    Cursor(const std::uint8_t* data, std::size_t size, std::size_t at)
        : data_(data), size_(size), at_(at)
    {
    }

    std::uint32_t word()
    {
        need(4);
        const std::uint8_t* p = data_ + at_;
        at_ += 4;
        // Words are little-endian whatever the host's byte order: 08 00 00 00 reads as 8. Going
        // byte by byte also allows unaligned positions.
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }

    std::string_view bytes(std::size_t length)
    {
        need(length);
        const std::string_view result(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return result;
    }

private:
    void need(std::size_t length) const
    {
        // at_ + length could wrap, so the length is compared with what is left. at_ is tested
        // first because a block offset taken from the data may lie past the end, and the
        // subtraction would then underflow.
        if (at_ > size_ || length > size_ - at_)
            throwTruncated();
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_;
};

struct DirectoryEntry
{
    std::string_view name;
    std::uint32_t blockOffset = 0;
};

struct FileEntry
{
    std::string_view name;
    std::uint32_t size = 0;
    std::uint32_t dataOffset = 0;
};

/// The next entry of a directory table; none at its terminating 0, after which the cursor
/// stands at the file table.
std::optional<DirectoryEntry> nextDirectory(Cursor& cursor)
{
    const std::uint32_t length = cursor.word();
    if (length == 0)
        return std::nullopt;
    DirectoryEntry entry;
    entry.name = cursor.bytes(length);
    entry.blockOffset = cursor.word();
    return entry;
}

// No offset to the file table is stored, so it is reached by reading the directory table to its
// end.
void skipDirectoryTable(Cursor& cursor)
{
    while (nextDirectory(cursor).has_value())
        continue;
}

std::optional<FileEntry> nextFile(Cursor& cursor)
{
    const std::uint32_t length = cursor.word();
    if (length == 0)
        return std::nullopt;
    FileEntry entry;
    entry.name = cursor.bytes(length);
    entry.size = cursor.word();
    entry.dataOffset = cursor.word();
    return entry;
}

} // namespace

ResourcePackage::ResourcePackage(const void* data, std::size_t size)
    : data_(static_cast<const std::uint8_t*>(data)), size_(size)
{
    if (size_ < 4)
        throw std::runtime_error("Could not open resource file.");
    Cursor header(data_, size_, 0);
    if (header.word() != headerId)
        throw std::runtime_error("Resource file contains invalid header id.");
    if (header.word() != version)
        throw std::runtime_error("Resource file contains newer version.");

    // Every block once, however many entries lead to it (a damaged package may even loop).
    std::vector<std::size_t> pending{rootOffset};
    std::unordered_set<std::size_t> seen;
    while (!pending.empty())
    {
        const std::size_t block = pending.back();
        pending.pop_back();
        if (!seen.insert(block).second)
            continue;
        Cursor cursor(data_, size_, block);
        while (const auto directory = nextDirectory(cursor))
            pending.push_back(directory->blockOffset);
        // The sum of two 32-bit fields could wrap, so the size is compared with the bytes left
        // after the offset. In a package of 100 bytes, offset 90 with size 20 is refused, as only
        // 10 remain.
        while (const auto file = nextFile(cursor))
            if (file->dataOffset > size_ || file->size > size_ - file->dataOffset)
                throwTruncated();
    }
}

ResourceData ResourcePackage::find(std::string_view path) const
{
    std::size_t block = rootOffset;
    for (std::string_view rest = path;;)
    {
        const std::size_t slash = rest.find('/');
        const std::string_view head = rest.substr(0, slash);
        std::optional<std::size_t> next;
        Cursor cursor(data_, size_, block);
        while (const auto directory = nextDirectory(cursor))
            if (directory->name == head)
            {
                next = directory->blockOffset;
                break;
            }
        // The last component is tried as a directory too, and finding none ends the walk in its
        // parent. For "icons/undo.svg" the first pass enters icons; the second finds no directory
        // undo.svg and stops, leaving block at icons.
        if (!next)
            break;
        block = *next;
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }

    const std::size_t lastSlash = path.rfind('/');
    const std::string_view name =
        lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
    Cursor cursor(data_, size_, block);
    skipDirectoryTable(cursor);
    while (const auto file = nextFile(cursor))
        if (file->name == name)
            return {file->size, data_ + file->dataOffset};
    // The message names only the last component, while the manager's own error quotes the whole
    // path.
    throw std::runtime_error("Could not find file " + std::string(name));
}

} // namespace velmora
