// Runs JUCE's LV2 manifest writer with HOME and XDG_CONFIG_HOME pointing at
// a fresh scratch folder, removed afterwards: loading the plug-in to describe
// it must not read or write the settings of whoever builds it.
#include <cstdlib>
#include <filesystem>
#include <string>

int juceTurtleDumpMain(int argc, const char** argv);

int main(int argc, const char** argv)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "velmora-lv2-XXXXXX").string();
    const char* home = ::mkdtemp(pattern.data());
    if (home == nullptr)
        return 1;
    ::setenv("HOME", home, 1);
    ::setenv("XDG_CONFIG_HOME", (fs::path(home) / ".config").c_str(), 1);
    const int result = juceTurtleDumpMain(argc, argv);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return result;
}
