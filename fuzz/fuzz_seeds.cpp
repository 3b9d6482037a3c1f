// Writes the starting corpus of the processor's fuzzers with the real writers: the host's state
// of a program and of a bank, and each kind of library file behind the library fuzzer's kind
// byte. The packages' and pictures' fuzzers start from the built packages and pictures, which
// scripts/fuzz copies.
//
// Usage: fuzz_seeds FOLDER   (writes FOLDER/host_state/* and FOLDER/library_file/*)

#include "base/xml/xml_text.h"
#include "core/library/state_block.h"
#include "fuzz/fuzz_support.h"
#include "tests/core/library/library_files.h"

#include <cstdio>

namespace
{

void write(const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    if (!file.replaceWithData(bytes.getData(), bytes.getSize()))
    {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::exit(1);
    }
}

juce::MemoryBlock withKind(char kind, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock made(&kind, 1);
    made.append(bytes.getData(), bytes.getSize());
    return made;
}

juce::MemoryBlock textBytes(const juce::String& text)
{
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const juce::File out(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    velmora::fuzz::useScratchHome();
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto processor = velmora::fuzz::makeProcessor();
    auto& core = *processor;

    const float values[] = {0.2f, 0.7f, 0.5f, 0.6f, 0.3f, 0.8f, 0.4f};
    for (int i = 0; i < 7; ++i)
        core.setParameterNotifyingHost(i, values[i]);
    velmora::MidiProgramTable table;
    table.set(0, {"Xml", "[User]/m.xml"});
    table.set(9, {"Member", "[UsBk]/bank.xml/2"});
    core.getPresetManagerModel()->setMidiProgramTable(table);
    juce::MemoryBlock state;
    core.getStateInformation(state);
    write(out.getChildFile("host_state/program"), state);

    const auto program = velmora::parseXml(core.getPresetManagerModel()->getProgramXmlText(false));
    juce::XmlElement bank("Bank");
    bank.setAttribute("CurrentProgram", 1);
    for (int k = 0; k < 3; ++k)
    {
        auto* member = new juce::XmlElement(*program);
        member->setAttribute("Name", "Member " + juce::String(k));
        bank.addChildElement(member);
    }
    juce::MemoryBlock bankState;
    velmora::writeXmlToBinary(bank, bankState);
    write(out.getChildFile("host_state/bank"), bankState);

    using velmora::test::FxFile;
    const auto folder = out.getChildFile("library_file");
    write(folder.getChildFile("program_xml"),
          withKind(0, textBytes(velmora::toDocumentText(*program))));
    write(folder.getChildFile("bank_xml"), withKind(1, textBytes(velmora::toDocumentText(bank))));
    write(folder.getChildFile("fxp"), withKind(2, FxFile::fxp(FxFile::chunkOf(*program))));
    write(folder.getChildFile("fxb"), withKind(3, FxFile::fxb(FxFile::chunkOf(bank))));
    write(folder.getChildFile("single_fxb"), withKind(3, FxFile::fxb(FxFile::chunkOf(*program))));
    return 0;
}
