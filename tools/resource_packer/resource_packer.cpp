// Packs files into one resource package (.vrb) at build time.
//
// Usage: resource_packer --output PACKAGE [--tree FOLDER]... [--file PATH=SOURCE]...
//   --tree FOLDER       every file below FOLDER, at the same path inside the package; names
//                       that start with "." are left out
//   --file PATH=SOURCE  the file SOURCE at PATH inside the package ("a/b/name.ttf")
//
// The package: little-endian 32-bit words, offsets from its first byte. The header id (the
// characters "VrPk" read as one word) and version 1, then the root block at offset 8. A block
// is a directory table, entries {nameLength, name, blockOffset} ended by a 0, followed by a
// file table, entries {nameLength, name, size, dataOffset} ended by a 0. Blocks follow in
// depth-first order, then the files' bytes in the same order. Names are sorted byte for byte,
// so the same input always gives the same package. The package is written under a temporary
// name and renamed into place, so a failed run leaves no partial package behind.
// Exits 0 on success, 1 on a failure it reports, 2 on a usage error.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr std::uint32_t headerId = 0x5672506b;
constexpr std::uint32_t version = 1;
constexpr std::uint64_t headerSize = 8;

struct Folder
{
    std::map<std::string, Folder> folders;
    std::map<std::string, std::string> files; // name to contents
};

std::string readWhole(const fs::path& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source.string());
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + source.string());
    return contents;
}

void addFile(Folder& root, std::string_view path, const fs::path& source)
{
    Folder* folder = &root;
    for (;;)
    {
        const std::size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        if (name.empty())
            throw std::runtime_error("empty name in the package path of " + source.string());
        if (slash == std::string_view::npos)
        {
            if (folder->folders.count(name) != 0)
                throw std::runtime_error("\"" + name + "\" is both a folder and a file");
            if (!folder->files.emplace(name, readWhole(source)).second)
                throw std::runtime_error("two files at the package path of " + source.string());
            return;
        }
        if (folder->files.count(name) != 0)
            throw std::runtime_error("\"" + name + "\" is both a folder and a file");
        folder = &folder->folders[name];
        path.remove_prefix(slash + 1);
    }
}

void addTree(Folder& root, const fs::path& tree, const std::string& prefix = {})
{
    if (!fs::is_directory(tree))
        throw std::runtime_error(tree.string() + " is no folder");
    for (const fs::directory_entry& entry : fs::directory_iterator(tree))
    {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.')
            continue;
        if (entry.is_directory())
            addTree(root, entry.path(), prefix + name + "/");
        else
            addFile(root, prefix + name, entry.path());
    }
}

std::uint64_t blockSize(const Folder& folder)
{
    std::uint64_t size = 4 + 4;
    for (const auto& [name, sub] : folder.folders)
        size += 4 + name.size() + 4;
    for (const auto& [name, contents] : folder.files)
        size += 4 + name.size() + 8;
    return size;
}

/// Where every block and every file's bytes go.
struct Layout
{
    std::map<const Folder*, std::uint64_t> blocks;
    std::map<const std::string*, std::uint64_t> data;
    std::uint64_t end = headerSize;
};

void placeBlocks(const Folder& folder, Layout& layout)
{
    layout.blocks[&folder] = layout.end;
    layout.end += blockSize(folder);
    for (const auto& [name, sub] : folder.folders)
        placeBlocks(sub, layout);
}

void placeData(const Folder& folder, Layout& layout)
{
    for (const auto& [name, contents] : folder.files)
    {
        layout.data[&contents] = layout.end;
        layout.end += contents.size();
    }
    for (const auto& [name, sub] : folder.folders)
        placeData(sub, layout);
}

class Writer
{
public:
    void word(std::uint64_t value)
    {
        // The layout is checked to fit in 32 bits before anything is written.
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<char>((value >> shift) & 0xff));
    }
    void text(const std::string& value) { bytes_ += value; }
    void named(const std::string& name)
    {
        word(name.size());
        text(name);
    }
    std::uint64_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

void writeBlocks(const Folder& folder, const Layout& layout, Writer& out)
{
    if (out.size() != layout.blocks.at(&folder))
        throw std::logic_error("block out of place");
    for (const auto& [name, sub] : folder.folders)
    {
        out.named(name);
        out.word(layout.blocks.at(&sub));
    }
    out.word(0);
    for (const auto& [name, contents] : folder.files)
    {
        out.named(name);
        out.word(contents.size());
        out.word(layout.data.at(&contents));
    }
    out.word(0);
    for (const auto& [name, sub] : folder.folders)
        writeBlocks(sub, layout, out);
}

void writeData(const Folder& folder, Writer& out)
{
    for (const auto& [name, contents] : folder.files)
        out.text(contents);
    for (const auto& [name, sub] : folder.folders)
        writeData(sub, out);
}

std::string pack(const Folder& root)
{
    Layout layout;
    placeBlocks(root, layout);
    placeData(root, layout);
    if (layout.end > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("the package would exceed 4 GiB");
    Writer out;
    out.word(headerId);
    out.word(version);
    writeBlocks(root, layout, out);
    writeData(root, out);
    return out.bytes();
}

void writeFile(const fs::path& output, const std::string& bytes)
{
    fs::path partial = output;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    fs::rename(partial, output);
}

int usage()
{
    std::fputs(
        "usage: resource_packer --output PACKAGE [--tree FOLDER]... [--file PATH=SOURCE]...\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    fs::path output;
    std::vector<std::string> trees;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (i + 1 == args.size())
            return usage();
        const std::string& value = args[++i];
        if (args[i - 1] == "--output")
            output = value;
        else if (args[i - 1] == "--tree")
            trees.push_back(value);
        else if (args[i - 1] == "--file" && value.find('=') != std::string::npos)
            files.push_back(value);
        else
            return usage();
    }
    if (output.empty())
        return usage();

    try
    {
        Folder root;
        for (const std::string& tree : trees)
            addTree(root, tree);
        for (const std::string& file : files)
        {
            const std::size_t equals = file.find('=');
            addFile(root, std::string_view(file).substr(0, equals), file.substr(equals + 1));
        }
        writeFile(output, pack(root));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "resource_packer: %s\n", error.what());
        return 1;
    }
    return 0;
}
