#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora
{

/// The plug-in's state block, which is also the chunk of its FXP and FXB files: the bytes
/// "VC2!", the text's byte length n as an unsigned little-endian 32-bit number, n bytes of the
/// document as one-line UTF-8 text without an XML declaration, and a zero byte: n + 9 bytes.
/// No shared state; any thread.

/// Replaces `destination` with the block of the document.
void writeXmlToBinary(const juce::XmlElement& document, juce::MemoryBlock& destination);

/// The document of a block; null for a block of 8 bytes or fewer, another magic, a length
/// beyond the bytes present, or text that is not XML (read by `parseXml`). Never reads past
/// `size` bytes.
std::unique_ptr<juce::XmlElement> readXmlFromBinary(const void* data, int size);

} // namespace velmora
