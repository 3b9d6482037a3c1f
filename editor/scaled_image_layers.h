#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace velmora
{

/// Pictures painted into another picture at a scale: the product paints the knobs' shadows
/// into its background this way, so that they are part of the background and not components.
class ScaledImageLayers
{
public:
    /// Stores a copy of `image` under `id`, replacing an existing layer, with its alpha values
    /// multiplied by `opacity` (unless 1); x and y are the layer's offsets.
    void add(int id, const juce::Image& image, int x, int y, float opacity);
    /// Draws the layer's whole picture into `target` at ((x + offset x) x scale, (y + offset y)
    /// x scale), sized (width x scale, height x scale), each truncated; an id without a layer
    /// draws nothing.
    void draw(juce::Image& target, int id, int x, int y, double scale) const;

private:
    struct Layer
    {
        juce::Image image;
        int x = 0;
        int y = 0;
    };
    std::map<int, Layer> layers_;
};

} // namespace velmora
