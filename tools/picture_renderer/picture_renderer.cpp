// Draws the product panel's pictures off-screen and writes them as PNG files.
//
// Usage: picture_renderer FOLDER
//   writes background.png, rotary.png, rotary_shadow.png, button_off.png,
//   button_on.png and button_depressed.png into FOLDER (created when missing).
// Exits 0 on success, 1 on a failure it reports, 2 on a usage error.
//
// Geometry, in panel units (the panel is 530 by 161 units; the editor places the knobs and
// meters at fixed positions on it):
// - background: the whole panel at 3.811650485436893 pixels a unit, the factor at which the
//   editor also paints the knob shadows into it, so 2020 by 614 pixels;
// - knob strip: 256 frames side by side, frame i showing the value i / 255, each frame 96 by
//   96 pixels for a knob drawn 48 by 48 units (two pixels a unit);
// - knob shadow: one pixel a unit (the editor scales it with the background), 48 by 48, its
//   top-left corner on the knob's;
// - buttons: 23 by 23 pixels, drawn 23 by 23 units.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr float panelWidth = 530.0f;
constexpr float panelHeight = 161.0f;
constexpr double backgroundScale = 3.811650485436893;

constexpr int frameCount = 256;
constexpr int framePixels = 96;
constexpr float knobUnits = 48.0f;
constexpr int shadowPixels = 48;
constexpr int buttonPixels = 23;

// The knob's drawing inside its 48-unit square: the value text sits over the bottom rows, in
// the gap of the ring.
constexpr float knobCentreX = 24.0f;
constexpr float knobCentreY = 22.0f;
constexpr float ringRadius = 19.0f;
constexpr float ringThickness = 2.6f;
constexpr float bodyRadius = 15.0f;
// The ring's ends, clockwise from twelve o'clock in radians: value 0 and value 1.
constexpr float minimumAngle = -0.75f * std::numbers::pi_v<float>;
constexpr float maximumAngle = 0.75f * std::numbers::pi_v<float>;

// The knobs' left edges (their tops are at 23 units) and the meters' slot, in panel units.
constexpr std::array<float, 7> knobX{27.0f, 84.0f, 158.0f, 215.0f, 272.0f, 344.0f, 400.0f};
constexpr float knobTop = 23.0f;
// The number of scale marks round each knob; the voice count knob has five positions.
constexpr std::array<int, 7> knobMarks{11, 11, 5, 11, 11, 11, 11};

const juce::Colour accent{0xff00acf4};

juce::Image newImage(juce::Image::PixelFormat format, int width, int height)
{
    return juce::Image(format, width, height, true, juce::SoftwareImageType());
}

/// Blurs a single-channel image in place by three passes of a box filter of the given
/// radius in pixels (close to a Gaussian of that radius).
void blur(juce::Image& mask, int radius)
{
    const int width = mask.getWidth();
    const int height = mask.getHeight();
    std::vector<float> values(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto at = [width](int x, int y)
    { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); };
    {
        const juce::Image::BitmapData data(mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                values[at(x, y)] = *data.getPixelPointer(x, y);
    }
    std::vector<float> line;
    const auto boxPass = [&](int count, int stride, int lines, int lineStride)
    {
        line.resize(static_cast<size_t>(count));
        const float norm = 1.0f / static_cast<float>(2 * radius + 1);
        for (int l = 0; l < lines; ++l)
        {
            float* start = values.data() + static_cast<std::ptrdiff_t>(l) * lineStride;
            for (int i = 0; i < count; ++i)
                line[static_cast<size_t>(i)] = start[i * stride];
            float sum = 0.0f;
            for (int i = -radius - 1; i < radius; ++i)
                sum += line[static_cast<size_t>(std::clamp(i, 0, count - 1))];
            for (int i = 0; i < count; ++i)
            {
                sum += line[static_cast<size_t>(std::min(i + radius, count - 1))];
                sum -= line[static_cast<size_t>(std::max(i - radius - 1, 0))];
                start[i * stride] = sum * norm;
            }
        }
    };
    for (int pass = 0; pass < 3; ++pass)
    {
        boxPass(width, 1, height, width);
        boxPass(height, width, width, 1);
    }
    const juce::Image::BitmapData data(mask, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *data.getPixelPointer(x, y) =
                static_cast<juce::uint8>(std::clamp(std::lround(values[at(x, y)]), 0L, 255L));
}

/// A soft shadow of `shape` (in the units of `transform`), drawn with `colour`: the shape is
/// filled into a mask the size of `target`, blurred by `radius` pixels and laid over it.
void drawShadow(juce::Graphics& g, const juce::Image& target, const juce::Path& shape,
                const juce::AffineTransform& transform, int radius, juce::Colour colour)
{
    juce::Image mask = newImage(juce::Image::SingleChannel, target.getWidth(), target.getHeight());
    {
        juce::Graphics maskGraphics(mask);
        maskGraphics.setColour(juce::Colours::white);
        maskGraphics.fillPath(shape, transform);
    }
    blur(mask, radius);
    g.saveState();
    g.addTransform(transform.inverted());
    g.setColour(colour);
    g.drawImageAt(mask, 0, 0, true);
    g.restoreState();
}

juce::Point<float> onCircle(float cx, float cy, float radius, float angle)
{
    return {cx + radius * std::sin(angle), cy - radius * std::cos(angle)};
}

/// The background: a calm light-grey panel with three raised plates, one for each group of
/// knobs (the filters; the voices, detune and spread; mix, volume and the meters), scale
/// marks round every knob and a recessed slot for the two meters.
juce::Image drawBackground()
{
    const int width = static_cast<int>(std::lround(panelWidth * backgroundScale));
    const int height = static_cast<int>(std::lround(panelHeight * backgroundScale));
    juce::Image image = newImage(juce::Image::RGB, width, height);
    juce::Graphics g(image);
    const auto scale = juce::AffineTransform::scale(static_cast<float>(backgroundScale));
    g.addTransform(scale);

    const juce::Rectangle<float> whole{0.0f, 0.0f, panelWidth, panelHeight};
    g.setGradientFill(
        {juce::Colour(0xffdcdde0), 0.0f, 0.0f, juce::Colour(0xffcbcdd1), 0.0f, panelHeight, false});
    g.fillRect(whole);
    juce::ColourGradient vignette(juce::Colours::transparentBlack, panelWidth / 2.0f,
                                  panelHeight / 2.0f, juce::Colours::black.withAlpha(0.07f), 0.0f,
                                  0.0f, true);
    g.setGradientFill(vignette);
    g.fillRect(whole);
    g.setColour(juce::Colours::white.withAlpha(0.55f));
    g.fillRect(0.0f, 0.0f, panelWidth, 0.6f);
    g.setColour(juce::Colours::black.withAlpha(0.12f));
    g.fillRect(0.0f, panelHeight - 0.6f, panelWidth, 0.6f);

    const std::array<juce::Rectangle<float>, 3> plates{
        juce::Rectangle<float>{16.0f, 12.0f, 127.0f, 88.0f},
        juce::Rectangle<float>{147.0f, 12.0f, 184.0f, 88.0f},
        juce::Rectangle<float>{335.0f, 12.0f, 153.0f, 88.0f}};
    constexpr float plateCorner = 5.0f;
    juce::Path plateShapes;
    for (const auto& plate : plates)
        plateShapes.addRoundedRectangle(plate.translated(0.0f, 1.6f), plateCorner);
    drawShadow(g, image, plateShapes, scale, 9, juce::Colours::black.withAlpha(0.26f));
    for (const auto& plate : plates)
    {
        g.setGradientFill({juce::Colour(0xffeaebed), 0.0f, plate.getY(), juce::Colour(0xffdfe0e3),
                           0.0f, plate.getBottom(), false});
        g.fillRoundedRectangle(plate, plateCorner);
        g.setColour(juce::Colours::black.withAlpha(0.10f));
        g.drawRoundedRectangle(plate.reduced(0.25f), plateCorner, 0.5f);
        // A highlight along the top edge, fading out down the sides.
        g.saveState();
        g.reduceClipRegion(plate.withHeight(plateCorner * 2.0f).toNearestInt());
        g.setGradientFill({juce::Colours::white.withAlpha(0.9f), 0.0f, plate.getY(),
                           juce::Colours::white.withAlpha(0.0f), 0.0f, plate.getY() + plateCorner,
                           false});
        g.drawRoundedRectangle(plate.reduced(0.75f), plateCorner - 0.5f, 0.6f);
        g.restoreState();
    }

    for (size_t knob = 0; knob < knobX.size(); ++knob)
    {
        const float cx = knobX[knob] + knobCentreX;
        const float cy = knobTop + knobCentreY;
        const int marks = knobMarks[knob];
        for (int mark = 0; mark < marks; ++mark)
        {
            const float t = static_cast<float>(mark) / static_cast<float>(marks - 1);
            const float angle = minimumAngle + t * (maximumAngle - minimumAngle);
            const bool end = mark == 0 || mark == marks - 1;
            const float inner = ringRadius + 2.3f;
            const float outer = inner + (end ? 2.4f : 1.6f);
            g.setColour(juce::Colour(0xff8e9096).withAlpha(end ? 0.95f : 0.7f));
            g.drawLine({onCircle(cx, cy, inner, angle), onCircle(cx, cy, outer, angle)},
                       end ? 0.75f : 0.6f);
        }
    }

    // The meters stand at (456, 25) and (468, 25), each 9 by 58 units.
    const juce::Rectangle<float> slot{452.5f, 21.5f, 28.0f, 65.0f};
    g.setColour(juce::Colour(0xffbfc1c5));
    g.fillRoundedRectangle(slot, 2.5f);
    juce::Path slotShape;
    slotShape.addRoundedRectangle(slot, 2.5f);
    g.saveState();
    g.reduceClipRegion(slotShape);
    juce::Path rim;
    rim.addRectangle(slot.expanded(8.0f));
    rim.addRoundedRectangle(slot.translated(0.0f, 0.8f), 2.5f);
    rim.setUsingNonZeroWinding(false);
    drawShadow(g, image, rim, scale, 5, juce::Colours::black.withAlpha(0.35f));
    g.restoreState();
    // An engraved rule along the bottom, ending before the logo (right edge 483 units, 104 to
    // 122 units down).
    constexpr float ruleY = 113.0f;
    g.setColour(juce::Colours::black.withAlpha(0.10f));
    g.fillRect(16.0f, ruleY, 352.0f, 0.5f);
    g.setColour(juce::Colours::white.withAlpha(0.5f));
    g.fillRect(16.0f, ruleY + 0.5f, 352.0f, 0.5f);

    g.setColour(juce::Colours::white.withAlpha(0.6f));
    g.drawLine(slot.getX() + 2.5f, slot.getBottom() + 0.3f, slot.getRight() - 2.5f,
               slot.getBottom() + 0.3f, 0.5f);
    return image;
}

/// One knob frame in knob units (48 by 48), showing `value` (0 to 1): a dark body with a
/// light pointer inside a ring whose accent part runs from the minimum to the value.
void drawKnob(juce::Graphics& g, float value)
{
    const float angle = minimumAngle + value * (maximumAngle - minimumAngle);
    juce::Path track;
    track.addCentredArc(knobCentreX, knobCentreY, ringRadius, ringRadius, 0.0f, minimumAngle,
                        maximumAngle, true);
    const juce::PathStrokeType ringStroke(ringThickness, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded);
    g.setColour(juce::Colour(0xffb4b7bc));
    g.strokePath(track, ringStroke);
    if (angle > minimumAngle + 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc(knobCentreX, knobCentreY, ringRadius, ringRadius, 0.0f, minimumAngle,
                          angle, true);
        g.setColour(accent);
        g.strokePath(arc, ringStroke);
    }

    const auto circle = [](float radius)
    {
        return juce::Rectangle<float>{knobCentreX - radius, knobCentreY - radius, 2.0f * radius,
                                      2.0f * radius};
    };
    g.setGradientFill({juce::Colour(0xff62666d), 0.0f, knobCentreY - bodyRadius,
                       juce::Colour(0xff1e2023), 0.0f, knobCentreY + bodyRadius, false});
    g.fillEllipse(circle(bodyRadius));
    const float face = bodyRadius - 1.3f;
    g.setGradientFill({juce::Colour(0xff474a50), 0.0f, knobCentreY - face, juce::Colour(0xff303236),
                       0.0f, knobCentreY + face, false});
    g.fillEllipse(circle(face));
    juce::ColourGradient sheen(juce::Colours::white.withAlpha(0.13f), knobCentreX,
                               knobCentreY - face * 0.8f, juce::Colours::white.withAlpha(0.0f),
                               knobCentreX, knobCentreY + face * 0.2f, true);
    g.setGradientFill(sheen);
    g.fillEllipse(circle(face));

    const juce::Line<float> pointer{onCircle(knobCentreX, knobCentreY, 5.5f, angle),
                                    onCircle(knobCentreX, knobCentreY, face - 1.6f, angle)};
    juce::Path pointerPath;
    pointerPath.startNewSubPath(pointer.getStart());
    pointerPath.lineTo(pointer.getEnd());
    g.setColour(juce::Colour(0xfff4f5f7));
    g.strokePath(pointerPath, {2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded});
}

juce::Image drawRotaryStrip()
{
    juce::Image strip = newImage(juce::Image::ARGB, frameCount * framePixels, framePixels);
    juce::Graphics g(strip);
    const float unit = static_cast<float>(framePixels) / knobUnits;
    for (int frame = 0; frame < frameCount; ++frame)
    {
        g.saveState();
        g.reduceClipRegion(frame * framePixels, 0, framePixels, framePixels);
        g.addTransform(juce::AffineTransform::scale(unit).translated(
            static_cast<float>(frame * framePixels), 0.0f));
        drawKnob(g, static_cast<float>(frame) / static_cast<float>(frameCount - 1));
        g.restoreState();
    }
    return strip;
}

/// The knob body's shadow, a little below it; the editor lays it at 45 % opacity.
juce::Image drawRotaryShadow()
{
    juce::Image shadow = newImage(juce::Image::ARGB, shadowPixels, shadowPixels);
    juce::Graphics g(shadow);
    juce::Path body;
    constexpr float radius = bodyRadius + 0.5f;
    body.addEllipse(knobCentreX - radius, knobCentreY + 3.5f - radius, 2.0f * radius,
                    2.0f * radius);
    drawShadow(g, shadow, body, {}, 3, juce::Colours::black);
    return shadow;
}

enum class ButtonState
{
    off,
    on,
    depressed
};

/// A rounded button with a lamp: raised when off or on (the lamp lit in the accent colour when
/// on), pressed in while held down.
juce::Image drawButton(ButtonState state)
{
    juce::Image image = newImage(juce::Image::ARGB, buttonPixels, buttonPixels);
    juce::Graphics g(image);
    const auto size = static_cast<float>(buttonPixels);
    const juce::Rectangle<float> face{1.0f, 0.5f, size - 2.0f, size - 2.0f};
    constexpr float corner = 3.5f;
    juce::Path outline;
    outline.addRoundedRectangle(face.translated(0.0f, 0.8f), corner);
    if (state != ButtonState::depressed)
        drawShadow(g, image, outline, {}, 1, juce::Colours::black.withAlpha(0.35f));

    const bool pressed = state == ButtonState::depressed;
    g.setGradientFill({pressed ? juce::Colour(0xffc9cbcf) : juce::Colour(0xfff3f4f6), 0.0f,
                       face.getY(), pressed ? juce::Colour(0xffdcdde0) : juce::Colour(0xffd6d8db),
                       0.0f, face.getBottom(), false});
    g.fillRoundedRectangle(face, corner);
    g.setColour(juce::Colours::black.withAlpha(pressed ? 0.35f : 0.22f));
    g.drawRoundedRectangle(face.reduced(0.5f), corner, 1.0f);
    if (!pressed)
    {
        g.setColour(juce::Colours::white.withAlpha(0.8f));
        g.drawLine(face.getX() + corner, face.getY() + 1.5f, face.getRight() - corner,
                   face.getY() + 1.5f, 1.0f);
    }

    const auto lamp = juce::Rectangle<float>{7.0f, 7.0f}.withCentre(face.getCentre());
    if (state == ButtonState::on)
    {
        g.setGradientFill({accent.withAlpha(0.45f), lamp.getCentreX(), lamp.getCentreY(),
                           accent.withAlpha(0.0f), lamp.getCentreX(), lamp.getY() - 2.5f, true});
        g.fillEllipse(lamp.expanded(3.0f));
        g.setGradientFill({accent.brighter(0.5f), lamp.getCentreX(), lamp.getY(), accent,
                           lamp.getCentreX(), lamp.getBottom(), false});
    }
    else
    {
        g.setGradientFill({juce::Colour(0xff7d8086), lamp.getCentreX(), lamp.getY(),
                           juce::Colour(0xff9a9da2), lamp.getCentreX(), lamp.getBottom(), false});
    }
    g.fillEllipse(lamp);
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    g.drawEllipse(lamp, 0.6f);
    return image;
}

void writePng(const juce::Image& image, const juce::File& file)
{
    if (file.exists() && !file.deleteFile())
        throw std::runtime_error("cannot replace " + file.getFullPathName().toStdString());
    juce::FileOutputStream out(file);
    if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, out))
        throw std::runtime_error("cannot write " + file.getFullPathName().toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: picture_renderer FOLDER\n";
        return 2;
    }
    try
    {
        const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
        if (!folder.createDirectory())
            throw std::runtime_error("cannot create " + folder.getFullPathName().toStdString());
        writePng(drawBackground(), folder.getChildFile("background.png"));
        writePng(drawRotaryStrip(), folder.getChildFile("rotary.png"));
        writePng(drawRotaryShadow(), folder.getChildFile("rotary_shadow.png"));
        writePng(drawButton(ButtonState::off), folder.getChildFile("button_off.png"));
        writePng(drawButton(ButtonState::on), folder.getChildFile("button_on.png"));
        writePng(drawButton(ButtonState::depressed), folder.getChildFile("button_depressed.png"));
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "picture_renderer: " << error.what() << '\n';
        return 1;
    }
}
