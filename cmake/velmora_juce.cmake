# JUCE from the system, compiled once into juce_modules; every other target
# reaches JUCE only through it.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(IMAGE REQUIRED IMPORTED_TARGET libpng libjpeg)

add_library(juce_modules STATIC)
target_link_libraries(juce_modules PRIVATE juce::juce_audio_utils juce::juce_dsp PkgConfig::IMAGE)
target_compile_definitions(juce_modules
    PRIVATE JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0
            JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_MODAL_LOOPS_PERMITTED=1 # lets tests pump the message loop
            JUCE_PLUGINHOST_VST3=1       # let tests host the built bundles
            JUCE_PLUGINHOST_LV2=1        # through JUCE's own hosting
    INTERFACE $<TARGET_PROPERTY:juce_modules,COMPILE_DEFINITIONS>)
target_include_directories(juce_modules SYSTEM
    INTERFACE $<TARGET_PROPERTY:juce_modules,INCLUDE_DIRECTORIES>)
target_link_libraries(juce_modules INTERFACE PkgConfig::IMAGE)
# JUCE's symbols stay inside every binary that links it: its LV2 hosting brings its own copy
# of lilv, which a bundle must not offer to the host that loads it, nor a test executable to
# the system's lilv that the tests' own LV2 host uses.
add_link_options(-Wl,--exclude-libs,libjuce_modules.a)

# A library of ours that uses JUCE: its sources are globbed from `folder`,
# JUCE's headers are precompiled once for it; further arguments are the
# libraries it builds on.
function(velmora_juce_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT sources)
        # Headers only, so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE juce_modules ${ARGN})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC juce_modules ${ARGN} PRIVATE velmora_warnings velmora_optimise)
    target_precompile_headers(${name} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_gui_basics/juce_gui_basics.h>)
endfunction()

# Tests that open no window run with no display, whether or not an X server answers on the
# machine: JUCE falls back to ":0" when DISPLAY is unset, so DISPLAY names a socket that cannot
# exist. The window tests set a display of their own (scripts/with-display).
set(VELMORA_NO_DISPLAY "DISPLAY=/dev/null/no-display")

# The tests of one layer: every *_test.cpp under tests/<folder>, in one executable linked with
# `libraries`, run with no display. Those of fixtures named Windowed* need a window and run
# apart (tests/CMakeLists.txt).
function(velmora_layer_tests name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock velmora_warnings)
    target_precompile_headers(${name} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_gui_basics/juce_gui_basics.h>)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 TEST_FILTER "-Windowed*"
        PROPERTIES ENVIRONMENT "${VELMORA_NO_DISPLAY}")
endfunction()
