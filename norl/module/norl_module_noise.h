#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// White noise in [-1, 1) from a 32-bit linear congruential generator. Each
/// module created takes the next seed of a process-wide counter that starts
/// at kFirstSeed, so that no two sound alike; nothing reseeds it later.
///
/// The output is marked varying, or left unmarked once event 29 clears the
/// flag; it is rendered either way.
class UGNoise final : public Module
{
public:
    static constexpr std::uint32_t kFirstSeed = 1647348;

    /// Takes the next seed of the counter; any thread.
    UGNoise();
    /// A generator with this seed, leaving the counter alone.
    explicit UGNoise(std::uint32_t seed) : Module(0, 1), seed_(seed), state_(seed) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

    std::uint32_t seed() const noexcept { return seed_; }

private:
    std::uint32_t seed_;
    std::uint32_t state_;
    bool markVarying_ = true;
};

} // namespace norl
