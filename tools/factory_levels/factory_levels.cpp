// Levels the factory bank: finds for every program the "Volume" at which it renders pink noise at
// the level of its input, writes it into the bank (rounded to 4 decimals; the other attributes
// are kept as they are) and prints a table of the programs with their measured levels.
//
//     velmora_factory_levels [--check] [bank.xml]
//
// Without a path it levels the bank of the source tree. --check measures the programs as they
// are and writes nothing; it fails when one is more than 0.5 dB away from its input.
#include "base/xml/xml_text.h"
#include "tools/factory_levels/program_level.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{

using velmora::factory::ProgramValues;

constexpr double kTolerableDb = 0.5;

juce::XmlElement* parametersOf(juce::XmlElement& program)
{
    return program.getChildByName("Parameters");
}

bool readValues(juce::XmlElement& parameters, const juce::StringArray& names, ProgramValues& values)
{
    for (int index = 0; index < names.size(); ++index)
    {
        const auto value = velmora::readNumber(parameters, names[index]);
        if (!value || *value < 0.0 || *value > 1.0)
            return false;
        values[static_cast<std::size_t>(index)] = static_cast<float>(*value);
    }
    return true;
}

/// One program per line, so that a change to one program is a change of one line.
juce::String bankText(const juce::XmlElement& bank)
{
    juce::String text = "<" + bank.getTagName() + ">\n";
    for (const auto* program : bank.getChildIterator())
        text << "  " << velmora::toDocumentText(*program) << "\n";
    return text + "</" + bank.getTagName() + ">\n";
}

bool writeReplacing(const juce::File& file, const juce::String& text)
{
    juce::TemporaryFile temporary(file);
    return temporary.getFile().replaceWithText(text, false, false, "\n") &&
           temporary.getFile().loadFileAsString() == text &&
           temporary.overwriteTargetFileWithTemporary();
}

} // namespace

int main(int argc, char** argv)
{
    bool check = false;
    juce::File file(VELMORA_FACTORY_BANK);
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument(argv[i]);
        if (argument == "--check")
            check = true;
        else
            file = juce::File::getCurrentWorkingDirectory().getChildFile(argument);
    }

    auto bank = velmora::parseXml(file.loadFileAsString());
    if (bank == nullptr || !bank->hasTagName("Bank"))
    {
        std::fprintf(stderr, "%s: not a bank\n", file.getFullPathName().toRawUTF8());
        return 1;
    }
    const juce::StringArray names = velmora::factory::parameterNames();

    std::printf("| # | name | %s | level (dB) |\n|---|---|---|---|---|---|---|---|---|---|\n",
                names.joinIntoString(" | ").toRawUTF8());
    int number = 0;
    int failed = 0;
    for (auto* program : bank->getChildWithTagNameIterator("Program"))
    {
        ++number;
        ProgramValues values{};
        auto* parameters = parametersOf(*program);
        if (parameters == nullptr || !readValues(*parameters, names, values))
        {
            std::fprintf(stderr, "program %d: missing or invalid parameters\n", number);
            return 1;
        }
        if (!check)
        {
            const float volume = velmora::factory::findVolume(values, velmora::factory::kLevelling);
            values[velmora::PluginProcess::kVolume] = std::round(volume * 10000.0f) / 10000.0f;
            parameters->setAttribute("Volume",
                                     velmora::numberText(std::round(volume * 10000.0) / 10000.0));
        }
        const double db = velmora::factory::levelDb(values, velmora::factory::kLevelling);
        if (!(std::fabs(db) <= kTolerableDb))
            ++failed;
        juce::String row;
        row << "| " << number << " | " << program->getStringAttribute("Name") << " |";
        for (const float value : values)
            row << " " << juce::String(value, 4) << " |";
        row << " " << juce::String(std::round(db * 100.0) / 100.0 + 0.0, 2) << " |"; // no "-0.00"
        std::printf("%s\n", row.toRawUTF8());
        std::fflush(stdout);
    }

    if (!check && !writeReplacing(file, bankText(*bank)))
    {
        std::fprintf(stderr, "%s: could not be written\n", file.getFullPathName().toRawUTF8());
        return 1;
    }
    if (failed > 0)
        std::fprintf(stderr, "%d programs are more than %.1f dB away from their input\n", failed,
                     kTolerableDb);
    return failed > 0 ? 1 : 0;
}
