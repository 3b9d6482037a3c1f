/*
 * Recognises banks by their root tag and finds entries by their place among the child elements.
 */
#include "core/presets/bank_document.h"

namespace velmora
{

bool isBankDocument(const juce::XmlElement& document)
{
    return document.getTagName() == "Bank" || document.getTagName() == "Partsets";
}

const juce::XmlElement* getBankChild(const juce::XmlElement& document, int position)
{
    if (!isBankDocument(document) || position < 1)
        return nullptr;
    int counted = 0;
    // Text nodes use up no position: with text, A, text, B inside, position 2 gives B.
    for (const auto* child : document.getChildIterator())
        if (!child->isTextElement() && ++counted == position)
            return child;
    return nullptr;
}

int getCurrentProgramIndex(const juce::XmlElement& bank)
{
    return bank.getIntAttribute("CurrentProgram", 0);
}

} // namespace velmora
