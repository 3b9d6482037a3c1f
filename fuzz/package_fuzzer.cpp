// Resource packages: any bytes opened as a package, in a heap block of their exact size, then
// looked up along the paths the product uses and a few odd ones. Every found range must lie
// inside the package.
#include "base/resources/resource_package.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    try
    {
        const velmora::ResourcePackage package(bytes.data(), bytes.size());
        for (const char* path :
             {"undo.svg", "logo.svg", "default.xml", "Font-Regular.ttf", "background.png",
              "icons/undo.svg", "a/b/c/d", "", "/", "undo.svg/", "//x"})
        {
            try
            {
                const auto found = package.find(path);
                if (found.data < bytes.data() ||
                    found.size > static_cast<std::size_t>(bytes.data() + bytes.size() - found.data))
                    __builtin_trap();
            }
            catch (const std::runtime_error&)
            {
            }
        }
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
