#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace velmora
{

/// The one way to write a file that may already exist. The bytes go into a hidden temporary
/// file beside the target, which is flushed to the disk, read back and compared; only then is
/// it renamed over the target in one step. On any failure the old file stays as it was, the
/// temporary file is removed and the result says what went wrong.
///
/// The target's folder must exist. A target that is a symbolic link has the file it points to
/// replaced, and the link stays. A replaced file keeps its permissions. Any thread; two writers
/// of the same target each replace it whole, and the last rename wins.
juce::Result replaceFile(const juce::File& target, const void* data, std::size_t size);
juce::Result replaceFile(const juce::File& target, const juce::MemoryBlock& data);
/// The text as UTF-8, without a byte order mark.
juce::Result replaceFile(const juce::File& target, const juce::String& text);

} // namespace velmora
