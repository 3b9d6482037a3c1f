#pragma once

// Deterministic damage for the reader tests: from a valid input made by the real writer, a
// run of random but repeatable changes of the kinds that damaged files and hosts produce.
// Every run with the same seed gives the same inputs, so a failure names its case.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test
{

class Mutator
{
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    /// A whole number in [0, n); 0 for n <= 0.
    std::size_t below(std::size_t n)
    {
        if (n == 0)
            return 0;
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    /// One to four damages that know nothing of the format: flipped bits, bytes put in,
    /// taken out or overwritten, a cut end, a copied run, and 32-bit words set to huge values
    /// in either byte order (most often near the start, where the headers are).
    std::string damageBytes(std::string bytes)
    {
        const std::size_t steps = 1 + below(4);
        for (std::size_t step = 0; step < steps; ++step)
            damageBytesOnce(bytes);
        return bytes;
    }

    /// One to three damages to a document's text: attribute values replaced by extremes,
    /// garbage or numbers that are not finite, elements copied, dropped or renamed, deep
    /// nesting and declarations put in; now and then byte damage as well.
    std::string damageText(std::string text)
    {
        const std::size_t steps = 1 + below(3);
        for (std::size_t step = 0; step < steps; ++step)
            damageTextOnce(text);
        if (chance(20))
            text = damageBytes(std::move(text));
        return text;
    }

private:
    void damageBytesOnce(std::string& bytes)
    {
        switch (below(8))
        {
        case 0:
            if (!bytes.empty())
                bytes[below(bytes.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1:
            bytes.insert(below(bytes.size() + 1), randomBytes(1 + below(8)));
            break;
        case 2:
            if (!bytes.empty())
            {
                const std::size_t at = below(bytes.size());
                bytes.erase(at, 1 + below(16));
            }
            break;
        case 3:
            bytes.resize(below(bytes.size() + 1));
            break;
        case 4:
        case 5:
            putHugeWord(bytes);
            break;
        case 6:
            if (!bytes.empty())
            {
                static constexpr std::array<char, 9> special = {'\0', '\xff', '<',    '>', '"',
                                                                '&',  '\x80', '\xc0', '/'};
                bytes[below(bytes.size())] = special[below(special.size())];
            }
            break;
        default:
            if (!bytes.empty())
            {
                const std::size_t from = below(bytes.size());
                const std::string run = bytes.substr(from, 1 + below(64));
                bytes.insert(below(bytes.size() + 1), run);
            }
            break;
        }
    }

    void putHugeWord(std::string& bytes)
    {
        if (bytes.size() < 4)
            return;
        static constexpr std::array<std::uint32_t, 6> huge = {
            0xffffffffu, 0x7fffffffu, 0x80000000u, 0xfffffff7u, 0x00ffffffu, 0x40000000u};
        const std::uint32_t value = huge[below(huge.size())];
        // Headers are near the start: half the words go into the first 200 bytes.
        const std::size_t span =
            chance(50) ? std::min<std::size_t>(bytes.size() - 3, 200) : bytes.size() - 3;
        std::size_t at = below(span);
        if (chance(50))
            at -= at % 4;
        const bool bigEndian = chance(50);
        for (std::size_t i = 0; i < 4; ++i)
        {
            const std::size_t shift = 8 * (bigEndian ? 3 - i : i);
            bytes[at + i] = static_cast<char>((value >> shift) & 0xffu);
        }
    }

    std::string randomBytes(std::size_t count)
    {
        std::string made(count, '\0');
        for (auto& c : made)
            c = static_cast<char>(below(256));
        return made;
    }

    /// Where each attribute value starts (just after its opening quote).
    static std::vector<std::size_t> valueStarts(const std::string& text)
    {
        std::vector<std::size_t> starts;
        for (std::size_t at = text.find("=\""); at != std::string::npos;
             at = text.find("=\"", at + 2))
            starts.push_back(at + 2);
        return starts;
    }

    /// Where each start tag begins.
    static std::vector<std::size_t> tagStarts(const std::string& text)
    {
        std::vector<std::size_t> starts;
        for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
            if (at + 1 < text.size() && text[at + 1] != '/' && text[at + 1] != '?' &&
                text[at + 1] != '!')
                starts.push_back(at);
        return starts;
    }

    /// The end (one past) of the element that starts at `start`: its "/>", or the first end
    /// tag of its name after it; npos when there is none.
    static std::size_t elementEnd(const std::string& text, std::size_t start)
    {
        const std::size_t close = text.find('>', start);
        if (close == std::string::npos)
            return close;
        if (text[close - 1] == '/')
            return close + 1;
        std::size_t nameEnd = start + 1;
        while (nameEnd < close && text[nameEnd] != ' ' && text[nameEnd] != '/')
            ++nameEnd;
        const std::string endTag = "</" + text.substr(start + 1, nameEnd - start - 1) + ">";
        const std::size_t end = text.find(endTag, close);
        return end == std::string::npos ? end : end + endTag.size();
    }

    std::string extremeValue()
    {
        static constexpr std::array<std::string_view, 26> values = {"nan",
                                                                    "NaN",
                                                                    "-nan",
                                                                    "inf",
                                                                    "-inf",
                                                                    "Infinity",
                                                                    "1e309",
                                                                    "-1e309",
                                                                    "1e-320",
                                                                    "-0",
                                                                    "",
                                                                    " ",
                                                                    "garbage",
                                                                    "0x7f",
                                                                    "2147483648",
                                                                    "-2147483649",
                                                                    "99999999999999999999999999",
                                                                    "1.0e",
                                                                    "  0.5  ",
                                                                    "&amp;&lt;&gt;",
                                                                    "&#0;",
                                                                    "&#xD800;",
                                                                    "\xff\xfe\xc0",
                                                                    "!!!!",
                                                                    "-1",
                                                                    "1e38"};
        if (chance(5))
            return std::string(4096 + below(4096), 'A');
        return std::string(values[below(values.size())]);
    }

    void damageTextOnce(std::string& text)
    {
        switch (below(7))
        {
        case 0:
        case 1:
        case 2:
        {
            const auto starts = valueStarts(text);
            if (starts.empty())
                break;
            const std::size_t at = starts[below(starts.size())];
            const std::size_t end = text.find('"', at);
            text.replace(at, end == std::string::npos ? 0 : end - at, extremeValue());
            break;
        }
        case 3:
        {
            // A copy of an element beside it, or its removal.
            const auto starts = tagStarts(text);
            if (starts.empty())
                break;
            const std::size_t start = starts[below(starts.size())];
            const std::size_t end = elementEnd(text, start);
            if (end == std::string::npos)
                break;
            if (chance(70))
            {
                const std::string element = text.substr(start, end - start);
                const std::size_t copies = chance(10) ? 50 : 1;
                for (std::size_t i = 0; i < copies; ++i)
                    text.insert(end, element);
            }
            else
                text.erase(start, end - start);
            break;
        }
        case 4:
        {
            // A tag renamed to another of the documents' names, or to nonsense.
            static constexpr std::array<std::string_view, 8> names = {
                "Program", "Bank",     "Parameters", "MIDIProgramChangeList",
                "Partset", "Partsets", "x",          "svg"};
            const auto starts = tagStarts(text);
            if (starts.empty())
                break;
            const std::size_t start = starts[below(starts.size())] + 1;
            std::size_t end = start;
            while (end < text.size() && text[end] != ' ' && text[end] != '>' && text[end] != '/')
                ++end;
            text.replace(start, end - start, names[below(names.size())]);
            break;
        }
        case 5:
        {
            // Deep nesting, a document type or an entity where an element may stand.
            const auto starts = tagStarts(text);
            const std::size_t at = starts.empty() ? 0 : starts[below(starts.size())];
            std::string inserted;
            switch (below(3))
            {
            case 0:
                for (std::size_t i = 0, depth = 30 + below(100); i < depth; ++i)
                    inserted += "<a>";
                break;
            case 1:
                inserted = "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]>";
                break;
            default:
                inserted = "&e;&#x110000;<![CDATA[x";
                break;
            }
            text.insert(at, inserted);
            break;
        }
        default:
            // A cut inside the text.
            text.resize(below(text.size() + 1));
            break;
        }
    }

    std::mt19937 random_;
};

} // namespace velmora::test
