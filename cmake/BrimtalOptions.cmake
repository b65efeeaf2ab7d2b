# Warnings for the project's own targets (never for JUCE's sources), and the sanitizers.
# No -ffast-math anywhere: the engine relies on exact float behaviour and NaN checks.

add_library(brimtal_warnings INTERFACE)
target_compile_options(brimtal_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

add_library(brimtal_sanitizers INTERFACE)
if(BRIMTAL_SANITIZE)
    string(REPLACE ";" "," _san "${BRIMTAL_SANITIZE}")
    message(STATUS "Brimtal: building with -fsanitize=${_san}")
    # Sanitizers apply to everything so that JUCE's own code and ours agree on the runtime
    # (brimtal_apply_juce_sanitizer_exceptions below names the exceptions). Line tables are
    # all a report needs, and outside Debug -O1 is the level the sanitizers are made for: both
    # halve the compile time of a test file against -O2 -g.
    add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -g1 $<$<NOT:$<CONFIG:Debug>>:-O1>)
    add_link_options(-fsanitize=${_san})
    if("undefined" IN_LIST BRIMTAL_SANITIZE)
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# Exceptions for JUCE's own sources in the sanitizer builds, applied once every target exists
# (the top-level CMakeLists.txt calls this last).
# - The GUI modules (juce_graphics, juce_gui_basics, juce_gui_extra) are compiled without
#   sanitizers and debug information, lightly optimised: the tests check our code, not JUCE's
#   drawing, and juce_gui_basics alone would take 6 minutes of one core under ASan + UBSan
#   (well under a minute this way). An editor test run under a sanitizer still checks our own
#   code. Unoptimised, JUCE's software renderer drew so slowly that the hosted editor test on two
#   busy cores took over half an hour instead of a minute.
# - address;undefined: JUCE copies empty blocks with memcpy (nullptr, nullptr, 0)
#   (MemoryBlock::operator= and others): harmless, but UBSan's nonnull-attribute check aborts on
#   it, so JUCE's sources are compiled without that one check. Our own code keeps it.
# - address;undefined: the test host's copy of JUCE (brimtal_vst3_host) is test equipment, not
#   the product, and is compiled without sanitizers. The plug-in it loads is instrumented, and
#   ASan still guards the host's heap blocks that the plug-in writes into.
# ThreadSanitizer keeps every other module instrumented: uninstrumented code that synchronises
# through atomics would raise false reports.
function(brimtal_apply_juce_sanitizer_exceptions)
    if(NOT BRIMTAL_SANITIZE OR NOT JUCE_MODULES_DIR)
        return()
    endif()
    set(targets)
    foreach(target Brimtal Brimtal_VST3 brimtal_vst3_host)
        if(TARGET ${target})
            list(APPEND targets ${target})
        endif()
    endforeach()
    if(NOT targets)
        return()
    endif()

    set(juce_sources ${BRIMTAL_JUCE_MODULE_SOURCES})
    set(gui_sources ${juce_sources})
    list(FILTER gui_sources INCLUDE REGEX "/(juce_graphics/juce_graphics|juce_gui_basics/juce_gui_basics|juce_gui_extra/juce_gui_extra)\\.cpp$")
    list(REMOVE_ITEM juce_sources ${gui_sources})
    set_source_files_properties(${gui_sources} TARGET_DIRECTORY ${targets} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all;-O1;-g0")

    if(NOT "thread" IN_LIST BRIMTAL_SANITIZE)
        set_source_files_properties(${juce_sources} TARGET_DIRECTORY ${targets} PROPERTIES COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
        if(TARGET brimtal_vst3_host)
            target_compile_options(brimtal_vst3_host PRIVATE -fno-sanitize=all -g0)
        endif()
    endif()
endfunction()

# Test helper: every test binary gets its cases discovered at test time. `LABELS` go on every
# case of the binary (CI runs the "stress" ones under ThreadSanitizer). Each binary is recorded,
# so that tests/CMakeLists.txt can offer targets that build only the tests (see there).
# `PROPERTIES` are further CTest properties for every case.
# `DISPLAY`: the binary opens windows, so discovery and every case run under a virtual X server
# (GoogleTest's discovery uses the target's CROSSCOMPILING_EMULATOR as the command prefix).
# xvfb-run -a picks its display number racily, so such cases never run two at once.
# `WHOLE`: the binary is one CTest test instead of one per case. For binaries of many quick cases
# whose start-up (JUCE, fonts, an X server) costs more than the cases themselves; a failure still
# names its case in the output.
function(brimtal_add_gtest target)
    cmake_parse_arguments(ARG "DISPLAY;WHOLE" "" "LABELS;PROPERTIES" ${ARGN})
    set(properties ENVIRONMENT "BRIMTAL_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output" ${ARG_PROPERTIES})
    list(LENGTH ARG_LABELS label_count)
    if(label_count GREATER 1 AND NOT ARG_WHOLE)
        # gtest_discover_tests flattens its property list, which splits a list of labels.
        message(FATAL_ERROR "${target}: a binary with one test per case takes one label")
    endif()
    if(ARG_LABELS)
        string(REPLACE ";" "\\;" labels "${ARG_LABELS}")
        list(APPEND properties LABELS "${labels}")
    endif()
    if(ARG_DISPLAY)
        find_program(BRIMTAL_XVFB_RUN xvfb-run REQUIRED)
        set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${BRIMTAL_XVFB_RUN} -a -s "-screen 0 1280x800x24")
        list(APPEND properties RESOURCE_LOCK xvfb)
    endif()
    if(ARG_WHOLE)
        # A target named as the command runs through its CROSSCOMPILING_EMULATOR (xvfb-run) too.
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES ${properties})
    else()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
    endif()

    set_property(GLOBAL APPEND PROPERTY BRIMTAL_TEST_TARGETS ${target})
    if("stress" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY BRIMTAL_STRESS_TEST_TARGETS ${target})
    endif()
endfunction()

# A GoogleTest binary that uses JUCE: `LINK` names what provides JUCE (the plug-in's shared code
# `Brimtal`, or the host library `brimtal_vst3_host`). Its main keeps JUCE's message manager on
# the main thread and fails a test on any logged JUCE assertion. A plug-in loaded from its bundle
# has a JUCE copy of its own, which logs its assertions straight to stderr: CTest fails a case
# whose output shows one. `DISPLAY` as for brimtal_add_gtest; `TIMEOUT` (seconds) replaces the
# default CTest gives each of its tests.
function(brimtal_add_juce_test target)
    cmake_parse_arguments(ARG "DISPLAY;WHOLE" "TIMEOUT" "SOURCES;LINK;LABELS" ${ARGN})
    find_package(X11 REQUIRED)
    add_executable(${target} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/juce/JuceTestMain.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(${target} PRIVATE ${ARG_LINK} brimtal_warnings GTest::gtest X11::X11)
    set(options)
    foreach(option DISPLAY WHOLE)
        if(ARG_${option})
            list(APPEND options ${option})
        endif()
    endforeach()
    set(properties FAIL_REGULAR_EXPRESSION "JUCE Assertion failure")
    if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
    endif()
    brimtal_add_gtest(${target} ${options} LABELS ${ARG_LABELS} PROPERTIES ${properties})
endfunction()

# g++ 12 reports false positives inside JUCE's own sources (ListenerList, the VST3 SDK's strings);
# targets that compile JUCE modules link this so real warnings stay visible.
add_library(brimtal_juce_quiet INTERFACE)
target_compile_options(brimtal_juce_quiet INTERFACE -Wno-dangling-pointer -Wno-stringop-overflow)

# JUCE's module headers take five of every six seconds a source of ours compiles for: targets made
# mostly of JUCE-using sources (the plug-in's shared code, the editor tests) parse them once, as a
# precompiled header. JUCE's own module sources in such a target configure JUCE themselves and are
# left out.
function(brimtal_precompile_juce target)
    target_precompile_headers(${target} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_audio_formats/juce_audio_formats.h>
        <juce_gui_extra/juce_gui_extra.h>)
    set_source_files_properties(${BRIMTAL_JUCE_MODULE_SOURCES} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
