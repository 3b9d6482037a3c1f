#pragma once

namespace velmora::product
{

/// The names the library and the settings are filed under, and the "Application" attribute of
/// the product's documents.
inline constexpr const char* name = "Velmora";
inline constexpr const char* maker = "Tavrin";
/// The program version that the settings file records.
inline constexpr const char* version = "1.7.3";

} // namespace velmora::product
