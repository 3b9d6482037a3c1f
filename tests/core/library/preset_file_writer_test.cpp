// Reading library files: XML text, and the chunks of FXP and FXB files built byte by byte.
#include "core/library/preset_file_writer.h"

#include "base/xml/xml_text.h"
#include "tests/core/library/library_files.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Checks that library files on disk come back as the documents they were made from, and that
// damaged ones come back as nothing. Each test takes a prepared chunk, wraps it in FXP or FXB
// headers, writes it under the temporary home and reads it back both as an element and as text.
// The two forms must agree: a null element goes with an empty text.
class PresetFileWriterTest : public ::testing::Test
{
protected:
    juce::File write(const char* name, const juce::MemoryBlock& bytes) const
    {
        auto file = home.scratch().getChildFile(name);
        test::writeBytes(file, bytes);
        return file;
    }

    // Copies the first size bytes into a new block. The size must not exceed that of the source,
    // because the constructor reads that many bytes from the pointer.
    static juce::MemoryBlock cut(const juce::MemoryBlock& bytes, std::size_t size)
    {
        return juce::MemoryBlock(bytes.getData(), size);
    }

    test::TemporaryHome home;
    PresetFileWriter reader;
    std::unique_ptr<juce::XmlElement> program = test::program("Warm", "pad", "Ana");
    std::unique_ptr<juce::XmlElement> bank = test::bank({"A", "B"});
    // Members are initialised in the order of their declaration, so the chunks have to stay below
    // the documents they are built from.
    juce::MemoryBlock programChunk = test::FxFile::chunkOf(*program);
    juce::MemoryBlock bankChunk = test::FxFile::chunkOf(*bank);
};

TEST_F(PresetFileWriterTest, ChunksOfProgramAndBankFilesReadAsTheirDocuments)
{
    const auto fxp = write("p.fxp", test::FxFile::fxp(programChunk));
    const auto fxb = write("b.fxb", test::FxFile::fxb(bankChunk));
    // An FXB may hold one program instead of a bank. The reader then returns the Program element
    // itself, not a Bank around it.
    const auto single = write("s.fxb", test::FxFile::fxb(programChunk));

    const auto readProgram = reader.readFxp(fxp);
    ASSERT_NE(readProgram, nullptr);
    EXPECT_TRUE(readProgram->isEquivalentTo(program.get(), false));
    EXPECT_EQ(reader.readFxpText(fxp.getFullPathName()), toDocumentText(*program));

    const auto readBank = reader.readFxb(fxb);
    ASSERT_NE(readBank, nullptr);
    EXPECT_TRUE(readBank->isEquivalentTo(bank.get(), false));
    EXPECT_EQ(reader.readFxbText(fxb.getFullPathName()), toDocumentText(*bank));
    EXPECT_EQ(reader.readFxbText(single.getFullPathName()), toDocumentText(*program));

    // Magic numbers and plug-in ids are not checked.
    auto foreign = test::FxFile::fxp(programChunk);
    // Twenty bytes cover the first five fields, up to and including the plug-in id. The byte size
    // and the version are overwritten too, so the reader can't depend on them; the chunk size at
    // 56 stays intact.
    std::memcpy(foreign.getData(), "XXXXXXXXXXXXXXXXXXXX", 20);
    EXPECT_NE(reader.readFxp(write("foreign.fxp", foreign)), nullptr);
}

TEST_F(PresetFileWriterTest, ShortFilesAndChunksBeyondTheFileGiveNoDocument)
{
    const auto fxp = test::FxFile::fxp(programChunk);
    const auto fxb = test::FxFile::fxb(bankChunk);
    const auto tooLong = static_cast<std::uint32_t>(programChunk.getSize() + 1);
    // The cases sit on the edges of the layout. In an FXP the chunk starts at 60, so 63 bytes hold
    // the header and three bytes of chunk. In an FXB the size field fills bytes 156 to 159, so 159
    // bytes cut it and 160 leave no chunk. A claim of 0xffffffff would wrap to 59 if added to 60
    // in 32 bits. The last two chunks fit their files, but one has no state block header and the
    // other frames text that is not XML.
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } cases[] = {
        {"empty.fxp", {}},
        {"63.fxp", cut(fxp, 63)},
        {"cut.fxp", cut(fxp, fxp.getSize() - 1)},
        {"claims-more.fxp", test::FxFile::fxp(programChunk, tooLong)},
        {"claims-all.fxp", test::FxFile::fxp(programChunk, 0xffffffffu)},
        // An FXB needs its whole header: 64 bytes are not enough to hold the chunk size.
        {"64.fxb", cut(fxb, 64)},
        {"159.fxb", cut(fxb, 159)},
        {"160.fxb", cut(fxb, 160)},
        {"cut.fxb", cut(fxb, fxb.getSize() - 1)},
        {"claims-more.fxb",
         test::FxFile::fxb(bankChunk, static_cast<std::uint32_t>(bankChunk.getSize() + 1))},
        {"claims-all.fxb", test::FxFile::fxb(bankChunk, 0x7fffffffu)},
        {"not-a-block.fxb", test::FxFile::fxb(juce::MemoryBlock("<Bank/>", 7))},
        {"not-a-block.fxp", test::FxFile::fxp(juce::MemoryBlock("VC2!\x03\0\0\0abc", 11))},
    };
    for (const auto& c : cases)
    {
        const auto file = write(c.name, c.bytes);
        const bool isFxb = file.hasFileExtension("fxb");
        EXPECT_EQ(isFxb ? reader.readFxb(file) : reader.readFxp(file), nullptr) << c.name;
        const auto& path = file.getFullPathName();
        EXPECT_EQ(isFxb ? reader.readFxbText(path) : reader.readFxpText(path), "") << c.name;
    }
    // A chunk that ends exactly at the end of the file is whole.
    EXPECT_NE(reader.readFxp(write("exact.fxp", test::FxFile::fxp(programChunk))), nullptr);
}

TEST_F(PresetFileWriterTest, XmlFilesReadAsUtf8Text)
{
    const auto file = home.scratch().getChildFile("a.xml");
    const juce::String text(juce::CharPointer_UTF8("<Program Name=\"Caf\xc3\xa9\"/>"));
    // The three bytes are the UTF-8 byte order mark. The expected text is without it, so the
    // reader has to drop it.
    juce::MemoryBlock withMark("\xef\xbb\xbf", 3);
    withMark.append(text.toRawUTF8(), text.getNumBytesAsUTF8());
    test::writeBytes(file, withMark);
    EXPECT_EQ(reader.readXmlText(file.getFullPathName()), text);

    EXPECT_EQ(reader.readXmlText(home.scratch().getChildFile("missing.xml").getFullPathName()), "");
    // The path of a folder exists but has no text to read.
    EXPECT_EQ(reader.readXmlText(home.scratch().getFullPathName()), "");
    EXPECT_EQ(reader.readXmlText("a.xml"), ""); // relative paths name nothing
    EXPECT_EQ(reader.readXmlText(""), "");
}

// The comparison is exact: case and a trailing space both count, and an empty name is not own.
TEST(PresetFileWriterOwnTest, OnlyTheProductsNameIsOwn)
{
    EXPECT_TRUE(PresetFileWriter::isOwnPreset("Velmora"));
    for (const char* application : {"velmora", "Velmora ", "", "Other"})
        EXPECT_FALSE(PresetFileWriter::isOwnPreset(application)) << application;
}

} // namespace
} // namespace velmora
