#pragma once

namespace velmora
{

/// The "Application" of every document this product writes, and the one it accepts.
inline constexpr const char* kApplicationName = "Velmora";

} // namespace velmora
