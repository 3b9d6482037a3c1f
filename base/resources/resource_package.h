#pragma once

#include "base/resources/resource_data.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora
{

/// A resource package read in place: a tree of named directories and files over bytes that
/// it does not own.
///
/// The format: all integers are unsigned 32-bit little-endian words and every offset counts
/// from the package's first byte. The package starts with the header id `headerId` and the
/// version `version`, followed by the root block at offset 8. A block is a directory table and
/// then a file table, each a run of entries ended by a name length of 0; a directory entry is
/// {nameLength, name, blockOffset}, a file entry {nameLength, name, size, dataOffset}. Names
/// carry no terminating NUL, are compared byte for byte, and the first entry of a name in a
/// table wins. Entries are packed without alignment.
class ResourcePackage
{
public:
    /// The four characters "VrPk" read as one little-endian word.
    static constexpr std::uint32_t headerId = 0x5672506b;
    static constexpr std::uint32_t version = 1;

    /// Checks the header, then every block reachable from the root: each table entry, each
    /// name and each file's data range must lie within `size` bytes. Throws std::runtime_error
    /// otherwise: "Could not open resource file." below 4 bytes, "Resource file contains
    /// invalid header id.", "Resource file is truncated." when the version word or any part
    /// of a table or a file lies beyond the end, and "Resource file contains newer version."
    /// for a version other than 1. The bytes must stay put and unchanged while the package is
    /// in use.
    ResourcePackage(const void* data, std::size_t size);

    /// The file at `path` inside the package, e.g. "icons/undo.svg": the directories named by
    /// the leading components are followed as far as they exist (a missing one ends the walk
    /// early, and the last component is tried as a directory too), and the component after
    /// the last "/" is looked up in the file table of the block reached. Throws
    /// std::runtime_error "Could not find file " followed by that file name. Any thread: the
    /// package is read only.
    ResourceData find(std::string_view path) const;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace velmora
