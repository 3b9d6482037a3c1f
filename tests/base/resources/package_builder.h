#pragma once

// Resource packages built byte by byte for tests, independently of the build's packer: each
// block is followed at once by its files' bytes and then by its sub-directories, so offsets
// point backwards and forwards.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test
{

/// A directory of a package to build. Entries keep their order, and names may repeat.
struct PackageTree
{
    std::list<std::pair<std::string, PackageTree>> folders;
    std::list<std::pair<std::string, std::string>> files;

    /// Adds an empty sub-directory and returns it (references stay valid).
    PackageTree& folder(const std::string& name)
    {
        return folders.emplace_back(name, PackageTree{}).second;
    }
    PackageTree& file(const std::string& name, const std::string& contents)
    {
        files.emplace_back(name, contents);
        return *this;
    }
};

/// Appends little-endian words; patches them later.
class ByteWriter
{
public:
    void word(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
    void text(const std::string& value) { bytes_ += value; }
    void name(const std::string& value)
    {
        word(static_cast<std::uint32_t>(value.size()));
        text(value);
    }
    void patch(std::size_t at, std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_[at++] = static_cast<char>((value >> shift) & 0xffu);
    }
    std::uint32_t at() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

inline void writeBlock(const PackageTree& tree, ByteWriter& out)
{
    std::vector<std::size_t> folderSlots;
    for (const auto& [name, sub] : tree.folders)
    {
        out.name(name);
        folderSlots.push_back(out.at());
        out.word(0);
    }
    out.word(0);
    std::vector<std::size_t> fileSlots;
    for (const auto& [name, contents] : tree.files)
    {
        out.name(name);
        out.word(static_cast<std::uint32_t>(contents.size()));
        fileSlots.push_back(out.at());
        out.word(0);
    }
    out.word(0);
    auto slot = fileSlots.begin();
    for (const auto& [name, contents] : tree.files)
    {
        out.patch(*slot++, out.at());
        out.text(contents);
    }
    slot = folderSlots.begin();
    for (const auto& [name, sub] : tree.folders)
    {
        out.patch(*slot++, out.at());
        writeBlock(sub, out);
    }
}

/// The bytes of a package holding `tree`, with the given header words.
inline std::string buildPackage(const PackageTree& tree, std::uint32_t version = 1,
                                std::uint32_t headerId = 0x5672506b)
{
    ByteWriter out;
    out.word(headerId);
    out.word(version);
    writeBlock(tree, out);
    return out.bytes();
}

/// A copy in a heap block of exactly its size, so that the address sanitizer reports any
/// read past its end.
inline std::vector<std::uint8_t> exactCopy(const std::string& bytes, std::size_t size)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

} // namespace velmora::test
