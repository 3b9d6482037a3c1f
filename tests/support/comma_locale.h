#pragma once

// A numeric locale whose decimal mark is a comma, as a host may put the process under.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

#include <unistd.h>

namespace velmora::test
{

/// Puts the process under a numeric locale whose decimal mark is a comma, in C (made with
/// localedef into a scratch folder) and in C++, as a host may; restores both afterwards.
class CommaLocale
{
public:
    CommaLocale()
        : folder_(std::filesystem::temp_directory_path() /
                  ("comma-locale-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "source") << "LC_NUMERIC\ndecimal_point \",\"\n"
                                             "thousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n";
        // Only the numeric category is defined, so localedef warns about the others.
        const auto command = "localedef -c -i '" + (folder_ / "source").string() + "' -f UTF-8 '" +
                             (folder_ / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
        // The status tells nothing: localedef fails for the warnings too.
        [[maybe_unused]] const int status = std::system(command.c_str());
        ::setenv("LOCPATH", folder_.c_str(), 1);
        madeC_ = std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
        if (!madeC_)
            failure_ = "localedef could not make a locale with a decimal comma: it needs the "
                       "UTF-8 character map of Debian's package \"locales\"; install that package";
        struct Comma : std::numpunct<char>
        {
            char do_decimal_point() const override { return ','; }
        };
        previous_ = std::locale::global(std::locale(std::locale::classic(), new Comma));
    }

    ~CommaLocale()
    {
        std::locale::global(previous_);
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool madeC() const { return madeC_; }
    /// Why the C locale could not be made; empty when it was.
    const std::string& failure() const { return failure_; }

private:
    std::filesystem::path folder_;
    bool madeC_ = false;
    std::string failure_;
    std::locale previous_;
};

} // namespace velmora::test
