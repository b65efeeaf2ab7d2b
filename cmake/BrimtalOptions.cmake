# Warnings and sanitizers for the project's own targets (never for JUCE's sources).
# No -ffast-math anywhere: the engine relies on exact float behaviour and NaN checks.

add_library(brimtal_warnings INTERFACE)
target_compile_options(brimtal_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

add_library(brimtal_sanitizers INTERFACE)
if(BRIMTAL_SANITIZE)
    string(REPLACE ";" "," _san "${BRIMTAL_SANITIZE}")
    message(STATUS "Brimtal: building with -fsanitize=${_san}")
    # Sanitizers apply to everything so that JUCE's own code and ours agree on the runtime.
    add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${_san})
    if("undefined" IN_LIST BRIMTAL_SANITIZE)
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# Test helper: every test binary gets its cases discovered at test time. `LABELS` go on every
# case of the binary (CI runs the "stress" ones under ThreadSanitizer).
function(brimtal_add_gtest target)
    cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
    set(properties ENVIRONMENT "BRIMTAL_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()

# A GoogleTest binary that uses JUCE: `LINK` names what provides JUCE (the plug-in's shared code
# `Brimtal`, or the host library `brimtal_vst3_host`). Its main keeps JUCE's message manager on
# the main thread and fails a test on any logged JUCE assertion.
function(brimtal_add_juce_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LABELS" ${ARGN})
    find_package(X11 REQUIRED)
    add_executable(${target} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/juce/JuceTestMain.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(${target} PRIVATE ${ARG_LINK} brimtal_warnings GTest::gtest X11::X11)
    brimtal_add_gtest(${target} LABELS ${ARG_LABELS})
endfunction()

# g++ 12 reports false positives inside JUCE's own sources (ListenerList, the VST3 SDK's strings);
# targets that compile JUCE modules link this so real warnings stay visible.
add_library(brimtal_juce_quiet INTERFACE)
target_compile_options(brimtal_juce_quiet INTERFACE -Wno-dangling-pointer -Wno-stringop-overflow)
