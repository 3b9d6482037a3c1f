#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// Banks: documents whose root is "Bank" (programs; the factory bank, user banks and the host's
/// bank) or "Partsets" (factory partsets), holding one document per child element.

/// Whether the root is "Bank" or "Partsets".
bool isBankDocument(const juce::XmlElement& document);

/// The child element at `position`, counted from 1 as preset ids count; null when the document
/// is not a bank or has no such child.
const juce::XmlElement* getBankChild(const juce::XmlElement& document, int position);

/// The 0-based index of the host's current program ("CurrentProgram", 0 when missing).
int getCurrentProgramIndex(const juce::XmlElement& bank);

} // namespace velmora
