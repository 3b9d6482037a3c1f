// Loads an installed plug-in library as a host would and checks its entry
// points: an LV2 library must describe exactly one plug-in, with the given
// URI; a VST3 library must export the module entry and the factory.
// Usage: bundle_probe lv2 LIBRARY URI | bundle_probe vst3 LIBRARY
// Exits 0 on success, else prints what is wrong and exits 1.
#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{

int fail(const std::string& what)
{
    std::fprintf(stderr, "bundle_probe: %s\n", what.c_str());
    return 1;
}

int probeLv2(void* library, std::string_view uri)
{
    auto* entry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(library, "lv2_descriptor"));
    if (entry == nullptr)
        return fail("no lv2_descriptor");
    const LV2_Descriptor* first = entry(0);
    if (first == nullptr || first->URI == nullptr)
        return fail("no plug-in at index 0");
    if (uri != first->URI)
        return fail(std::string("the plug-in at index 0 is ") + first->URI);
    if (entry(1) != nullptr)
        return fail("more than one plug-in");
    return 0;
}

int probeVst3(void* library)
{
    for (const char* symbol : {"ModuleEntry", "ModuleExit", "GetPluginFactory"})
        if (::dlsym(library, symbol) == nullptr)
            return fail(std::string("no ") + symbol);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool lv2 = args.size() == 3 && args[0] == "lv2";
    const bool vst3 = args.size() == 2 && args[0] == "vst3";
    if (!lv2 && !vst3)
        return fail("usage: bundle_probe lv2 LIBRARY URI | bundle_probe vst3 LIBRARY");

    void* library = ::dlopen(args[1].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return fail(::dlerror());
    const int result = lv2 ? probeLv2(library, args[2]) : probeVst3(library);
    ::dlclose(library);
    return result;
}
