# Mends for faults in the JUCE 7.0.5 that Debian ships, without touching Debian's files.
#
# Every folder cmake/juce-patches/<module>/ holds patches (applied in name order with `patch -p1`
# inside the module's folder) for one JUCE module. At configure time that module is copied into
# the build tree, the patches are applied to the copy, and every JUCE target made from the module
# compiles the copy's sources instead of Debian's. A hunk applies only where its context matches
# exactly (`--fuzz=0`): a changed module refuses a patch instead of taking it at a guessed place.
#
# The copy is stamped with the hash of every file of the installed module, of every patch and of
# this file, and is made again only when that stamp changes, so a reconfigure does not rebuild
# what it compiles. The module's files and folders are configure dependencies, so a change to the
# installed module reconfigures by itself. The folders are what tells: dpkg installs a file with the time it had
# when the package was built, often older than the build tree, but moving it into place dates its
# folder now. A remade copy's top-level sources, which are what gets compiled, are dated now, so
# everything compiled from the copy is compiled again. Its other files keep the installed times:
# a header reached both through the copy and through Debian's path counts as one file for g++'s
# #pragma once only while the two have the same contents and time.
#
# BRIMTAL_JUCE_MODULE_SOURCES lists the module sources JUCE targets compile (the patched copies in
# place of the originals), for settings that address JUCE's own sources. BRIMTAL_JUCE_PATCHES_DIR,
# when set, is read instead of cmake/juce-patches (the test of this file uses patches of its own).

# Every folder and file below `folder` (itself included) in `paths`, and in `stamp` one line per
# file: its path below `folder` and the SHA-256 of its bytes.
function(brimtal_hash_folder folder paths_var stamp_var)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
    list(SORT entries)
    set(paths ${folder})
    set(stamp "")
    foreach(entry ${entries})
        list(APPEND paths ${folder}/${entry})
        if(NOT IS_DIRECTORY ${folder}/${entry})
            file(SHA256 ${folder}/${entry} hash)
            string(APPEND stamp "${entry} ${hash}\n")
        endif()
    endforeach()
    set(${paths_var} ${paths} PARENT_SCOPE)
    set(${stamp_var} "${stamp}" PARENT_SCOPE)
endfunction()

function(brimtal_patch_juce_modules)
    set(patch_root ${CMAKE_SOURCE_DIR}/cmake/juce-patches)
    if(BRIMTAL_JUCE_PATCHES_DIR)
        set(patch_root ${BRIMTAL_JUCE_PATCHES_DIR})
    endif()
    set(copy_root ${CMAKE_BINARY_DIR}/juce-patched)
    find_program(BRIMTAL_PATCH patch REQUIRED)

    file(GLOB module_sources ${JUCE_MODULES_DIR}/juce_*/juce_*.cpp)
    file(GLOB modules LIST_DIRECTORIES true RELATIVE ${patch_root} ${patch_root}/juce_*)
    get_property(juce_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    # A module's folder of patches added or removed reconfigures too (it changes the folder's time).
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_root})

    foreach(module ${modules})
        set(original ${JUCE_MODULES_DIR}/${module})
        set(copy ${copy_root}/${module})
        file(GLOB patches ${patch_root}/${module}/*.patch)
        list(SORT patches)

        # What the copy is made from: every file of the installed module, every patch and the way
        # it is made (this file). A patch added to or removed from its folder reconfigures as well.
        brimtal_hash_folder(${original} module_paths stamp)
        file(SHA256 ${CMAKE_CURRENT_FUNCTION_LIST_FILE} hash)
        string(APPEND stamp "made by ${hash}\n")
        foreach(patch ${patches})
            file(SHA256 ${patch} hash)
            get_filename_component(name ${patch} NAME)
            string(APPEND stamp "patch ${name} ${hash}\n")
        endforeach()
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     ${module_paths} ${patch_root}/${module} ${patches})

        set(stamp_file ${copy_root}/${module}.stamp)
        set(previous "")
        if(EXISTS ${stamp_file})
            file(READ ${stamp_file} previous)
        endif()

        if(NOT previous STREQUAL stamp OR NOT EXISTS ${copy})
            file(REMOVE_RECURSE ${copy} ${stamp_file})
            file(COPY ${original} DESTINATION ${copy_root})
            foreach(patch ${patches})
                execute_process(COMMAND ${BRIMTAL_PATCH} -p1 --fuzz=0 --batch --forward --quiet -i ${patch}
                                WORKING_DIRECTORY ${copy}
                                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
                if(failed)
                    file(REMOVE_RECURSE ${copy})
                    message(FATAL_ERROR "JUCE patch ${patch} does not apply to ${original}:\n${output}")
                endif()
                get_filename_component(name ${patch} NAME)
                message(STATUS "Brimtal: JUCE ${module} patched with ${name}")
            endforeach()
            # file(COPY) keeps the installed files' times, which may be older than what was
            # compiled from the last copy.
            file(GLOB compiled_sources ${copy}/juce_*.cpp ${copy}/juce_*.mm)
            file(TOUCH_NOCREATE ${compiled_sources})
            file(WRITE ${stamp_file} "${stamp}")
        endif()

        # The module's own target and the targets JUCE derives from it (the plug-in wrappers).
        foreach(target ${juce_targets})
            if(target STREQUAL module OR target MATCHES "^${module}_")
                get_target_property(sources ${target} INTERFACE_SOURCES)
                if(sources)
                    string(REPLACE "${original}/" "${copy}/" sources "${sources}")
                    set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
                endif()
            endif()
        endforeach()

        file(GLOB copied_sources ${copy}/juce_*.cpp)
        list(FILTER module_sources EXCLUDE REGEX "^${original}/")
        list(APPEND module_sources ${copied_sources})
    endforeach()

    set(BRIMTAL_JUCE_MODULE_SOURCES ${module_sources} PARENT_SCOPE)
endfunction()
