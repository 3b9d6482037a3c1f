# Project-wide compiler settings, applied per target so that third-party
# code keeps its own.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)

# Release builds must run on any x86-64 and keep IEEE semantics: the tuner
# and the not-a-number handling rely on them, so never -ffast-math.
add_library(velmora_optimise INTERFACE)
target_compile_options(velmora_optimise INTERFACE
    $<$<CONFIG:Release>:-O3 -fno-trapping-math>)
