# The patched copy of a JUCE module follows the installed module. A project of no language,
# configured with Ninja, patches a small module of its own as the build patches JUCE's, and its
# target for the module compiles the copy. Patches for a second module come later, as a change to
# the repository brings them: the next plain build patches that module too and leaves the first
# copy as it was. Then the first module changes as a Debian update changes it (a new file moved
# into place, dated in the past) and a plain build must make its copy again, patched, with the
# source that gets compiled dated now and the header keeping its installed time (g++'s #pragma once
# takes a header reached through both folders for one file only then), and leave the second copy.
# A change to the lines a patch expects around its hunk must stop the configure step.
#
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P JucePatchesTest.cmake

cmake_minimum_required(VERSION 3.22)

foreach(variable SOURCE_DIR WORK_DIR)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

set(modules ${WORK_DIR}/modules)
set(module ${modules}/juce_fake)
set(patches ${WORK_DIR}/patches/juce_fake)
set(build ${WORK_DIR}/build)
set(copy ${build}/juce-patched/juce_fake)
set(other_module ${modules}/juce_other)
set(other_copy ${build}/juce-patched/juce_other)
file(REMOVE_RECURSE ${WORK_DIR})

# A condition that must hold; the output of the last configure or build is shown when it does not.
function(expect)
    if(NOT (${ARGN}))
        message(FATAL_ERROR "expected: ${ARGN}\n${output}")
    endif()
endfunction()

function(expect_in file text)
    file(READ ${file} content)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} does not hold '${text}':\n${content}")
    endif()
endfunction()

function(lines_of_wrapper out)
    set(text "")
    foreach(line ${ARGN})
        string(APPEND text "int ${line};\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# As dpkg updates a file: the new bytes land beside it and are moved over it, dated as the package.
function(install_as_debian file content)
    file(WRITE ${file}.dpkg-new "${content}")
    execute_process(COMMAND touch -d 2020-01-01 ${file}.dpkg-new COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${file}.dpkg-new ${file})
endfunction()

function(build result_var output_var)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_var} ${result} PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# The installed module, all dated in the past: a header, a source the patch leaves alone and one
# it mends.
file(WRITE ${module}/juce_fake.h "#pragma once\n")
file(WRITE ${module}/juce_fake.cpp "#include \"wrapper/juce_Wrapper.cpp\"\n#include \"wrapper/juce_Other.cpp\"\n")
lines_of_wrapper (wrapper one two three four five six seven)
file(WRITE ${module}/wrapper/juce_Wrapper.cpp "${wrapper}")
file(WRITE ${module}/wrapper/juce_Other.cpp "int other = 1;\n")
# A second module, with a one-line source.
file(WRITE ${other_module}/juce_other.h "#pragma once\n")
file(WRITE ${other_module}/juce_other.cpp "int window = 1;\n")
file(GLOB_RECURSE installed ${module}/* ${other_module}/*)
execute_process(COMMAND touch -d 2020-01-01 ${installed} COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${patches}/0001-four.patch "--- a/wrapper/juce_Wrapper.cpp\n+++ b/wrapper/juce_Wrapper.cpp\n@@ -2,5 +2,5 @@\n int two;\n int three;\n-int four;\n+int four = 4;\n int five;\n int six;\n")
# Each module a target whose sources its users compile, as JUCE makes them; the project writes down
# what they compile once the modules are patched.
file(WRITE ${WORK_DIR}/project/CMakeLists.txt "cmake_minimum_required(VERSION 3.22)\nproject(fake NONE)\n"
     "set(JUCE_MODULES_DIR ${modules})\nset(BRIMTAL_JUCE_PATCHES_DIR ${WORK_DIR}/patches)\n"
     "add_library(juce_fake INTERFACE)\ntarget_sources(juce_fake INTERFACE ${module}/juce_fake.cpp)\n"
     "add_library(juce_other INTERFACE)\ntarget_sources(juce_other INTERFACE ${other_module}/juce_other.cpp)\n"
     "include(${SOURCE_DIR}/cmake/JucePatches.cmake)\nbrimtal_patch_juce_modules()\n"
     "file(GENERATE OUTPUT compiled.txt CONTENT \"$<TARGET_PROPERTY:juce_fake,INTERFACE_SOURCES>;$<TARGET_PROPERTY:juce_other,INTERFACE_SOURCES>\")\n"
     "file(WRITE \${CMAKE_BINARY_DIR}/module-sources.txt \"\${BRIMTAL_JUCE_MODULE_SOURCES}\")\n")

# What the targets compile, and what the build lists as JUCE's sources, is `expected`.
function(expect_compiled expected)
    foreach(list compiled.txt module-sources.txt)
        file(READ ${build}/${list} sources)
        list(SORT sources)
        if(NOT sources STREQUAL expected)
            message(FATAL_ERROR "${list} names ${sources}, not ${expected}")
        endif()
    endforeach()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/project -B ${build} -G Ninja
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect(result EQUAL 0)
expect_in(${copy}/wrapper/juce_Wrapper.cpp "int four = 4;")
expect(NOT EXISTS ${other_copy})
expect_compiled("${copy}/juce_fake.cpp;${other_module}/juce_other.cpp")

# Nothing changed: the copy stays as it is.
file(WRITE ${copy}/kept "")
build(result output)
expect(result EQUAL 0)
expect(EXISTS ${copy}/kept)

# Patches for the second module arrive: the next build patches a copy of it, which its target
# compiles from then on, and keeps the first copy (and so all that is compiled from it).
file(WRITE ${WORK_DIR}/patches/juce_other/0001-window.patch "--- a/juce_other.cpp\n+++ b/juce_other.cpp\n@@ -1 +1 @@\n-int window = 1;\n+int window = 2;\n")
build(result output)
expect(result EQUAL 0)
expect_in(${other_copy}/juce_other.cpp "int window = 2;")
expect_compiled("${copy}/juce_fake.cpp;${other_copy}/juce_other.cpp")
expect(EXISTS ${copy}/kept)
file(WRITE ${other_copy}/kept "")

# A source that no patch touches changes in the first installed module: the next build makes its
# copy again, dated now, with the patch applied, and keeps the second module's copy.
install_as_debian(${module}/wrapper/juce_Other.cpp "int other = 2;\n")
build(result output)
expect(result EQUAL 0)
expect(NOT EXISTS ${copy}/kept)
expect(EXISTS ${other_copy}/kept)
expect_in(${copy}/wrapper/juce_Other.cpp "int other = 2;")
expect_in(${copy}/wrapper/juce_Wrapper.cpp "int four = 4;")
file(TIMESTAMP ${copy}/juce_fake.cpp year "%Y" UTC)
expect(NOT year STREQUAL 2020)
file(TIMESTAMP ${copy}/juce_fake.h year "%Y" UTC)
expect(year STREQUAL 2020)

# A line the patch expects around its hunk changes: the patch would fit with fuzz, and is refused.
lines_of_wrapper (wrapper one two three four five sixty seven)
install_as_debian(${module}/wrapper/juce_Wrapper.cpp "${wrapper}")
build(result output)
expect(NOT result EQUAL 0)
string(FIND "${output}" "0001-four.patch" at) # the message names the patch
expect(NOT at EQUAL -1)
expect(NOT EXISTS ${copy})

file(REMOVE_RECURSE ${WORK_DIR})
