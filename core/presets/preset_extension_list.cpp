/*
 * Moves the providers' data into and out of a program document, finishing every provider's change
 * before the first one broadcasts, so that a listener looking at another provider finds its new
 * data.
 */
#include "core/presets/preset_extension_list.h"

#include <memory>

namespace velmora
{

void PresetExtensionList::writeAll(juce::XmlElement& program) const
{
    for (auto* extension : extensions_)
    {
        auto child = std::make_unique<juce::XmlElement>(extension->getName());
        if (extension->write(*child))
            program.addChildElement(child.release()); // the document owns its children
    }
}

void PresetExtensionList::readAll(const juce::XmlElement& program) const
{
    // A provider without a child in `program` is not read, so without this pass it would keep the
    // previous program's data.
    for (auto* extension : extensions_)
        extension->reset();
    for (auto* extension : extensions_)
        if (const auto* child = program.getChildByName(extension->getName()))
            extension->read(*child);
    for (auto* extension : extensions_)
        extension->getBroadcaster().broadcast();
}

void PresetExtensionList::resetAll() const
{
    for (auto* extension : extensions_)
        extension->reset();
    for (auto* extension : extensions_)
        extension->getBroadcaster().broadcast();
}

} // namespace velmora
