#pragma once

#include "ui/resources/svg_resource_holder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// A new copy of the SVG at `path`, owned by the caller, whose element named "icon" has every
/// shape filled with `colour`; an SVG without such an element keeps its colours. Null when
/// the resource is no SVG document; throws std::runtime_error ("Could not find file …") when
/// it is missing. Message thread.
std::unique_ptr<juce::Drawable> loadRecolouredIcon(SvgResourceHolder& holder,
                                                   const juce::String& path, juce::Colour colour);

/// The same through `SvgResourceHolder::getInstance`.
std::unique_ptr<juce::Drawable> loadRecolouredIcon(const juce::String& path, juce::Colour colour);

} // namespace velmora
