/*
 * Keeps private pixel copies of pictures by id and paints them, scaled, straight into the pixels
 * of a caller's image.
 */
#include "editor/scaled_image_layers.h"

namespace velmora
{

void ScaledImageLayers::add(int id, const juce::Image& image, int x, int y, float opacity)
{
    // juce::Image copies share their pixels, so without createCopy() the fade below would also
    // change the caller's picture.
    juce::Image copy = image.createCopy();
    if (opacity != 1.0f && copy.isValid())
    {
        // Multiplying alphas needs an alpha channel, which an RGB picture lacks.
        copy = copy.convertedToFormat(juce::Image::ARGB);
        copy.multiplyAllAlphas(opacity);
    }
    layers_[id] = {copy, x, y};
}

void ScaledImageLayers::draw(juce::Image& target, int id, int x, int y, double scale) const
{
    const auto found = layers_.find(id);
    if (found == layers_.end() || !target.isValid() || !found->second.image.isValid())
        return;
    const Layer& layer = found->second;
    juce::Graphics g(target);
    g.drawImage(layer.image, static_cast<int>((x + layer.x) * scale),
                static_cast<int>((y + layer.y) * scale),
                static_cast<int>(layer.image.getWidth() * scale),
                static_cast<int>(layer.image.getHeight() * scale), 0, 0, layer.image.getWidth(),
                layer.image.getHeight());
}

} // namespace velmora
