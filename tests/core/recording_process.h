/*
 * Turns the note, controller and aftertouch hooks into text: each call appends one line to a
 * public vector, in the order the calls arrive. A test drives the processor and then compares that
 * vector with the lines it expects, so order and arguments are checked together. The remaining
 * hooks do nothing or return a constant, and leave no line behind; the one exception is the
 * transport answer, which a test can switch through a public flag.
 */
#pragma once

// A product whose hooks write down what reaches them, one line per call, for tests of what the
// processor hands its process object.
#include "core/process/process_base.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test
{

class RecordingProcess final : public ProcessBase
{
public:
    using ProcessBase::ProcessBase;

    bool handleCommand(int, int) override { return false; }
    bool buildGraph(float) override { return true; }
    bool declareParameters(ParameterConfiguration&) override { return true; }
    bool describeChannels(ChannelNameList&, ChannelNameList&) override { return true; }
    void onProgramLoaded() override {}
    void setChannelLayout(int, int) override {}
    bool usesFreeRunningTransport() const override { return freeRunning; }

    void noteOn(int offset, int note, int velocity, int channel) override
    {
        log("on", offset, note, velocity, channel);
    }
    void noteOff(int offset, int note, int channel) override { log("off", offset, note, channel); }
    void allNotesOff(int offset, int channel) override { log("all-off", offset, channel); }
    void controllerChanged(int offset, const MidiControlId& control, float value) override
    {
        // The value is written with five decimals, so offset 3, id 7, channel 1 and value 0.5 give
        // "cc 3 7/1 0.50000".
        calls.push_back("cc " + std::to_string(offset) + " " + std::to_string(control.id) + "/" +
                        std::to_string(control.channel) + " " +
                        juce::String(value, 5).toStdString());
    }
    void polyAftertouch(int offset, const MidiControlId& control, int note, float value) override
    {
        calls.push_back("poly " + std::to_string(offset) + " " + std::to_string(control.id) + "/" +
                        std::to_string(control.channel) + " " + std::to_string(note) + " " +
                        juce::String(value, 5).toStdString());
    }
    void parameterChanged(int, int, float) override {}
    void objectParameterChanged(int, const InternalParameter&) override {}
    void loadSettings(juce::PropertySet*) override {}
    void saveSettings(juce::PropertySet*) override {}

    std::vector<std::string> calls;
    // Read anew on every query, so a test may change it between calls.
    bool freeRunning = true;

private:
    // Writes the name and then each number after a space: log("on", 0, 60, 100, 1) gives "on 0 60
    // 100 1".
    template <typename... Ints> void log(const char* what, Ints... values)
    {
        std::ostringstream line;
        line << what;
        ((line << " " << values), ...);
        calls.push_back(line.str());
    }
};

} // namespace velmora::test
