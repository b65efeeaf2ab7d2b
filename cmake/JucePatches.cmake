# Mends for faults in the JUCE 7.0.5 that Debian ships, without touching Debian's files.
#
# Every folder cmake/juce-patches/<module>/ holds patches (applied in name order with `patch -p1`
# inside the module's folder) for one JUCE module. At configure time that module is copied into
# the build tree, the patches are applied to the copy, and every JUCE target made from the module
# compiles the copy's sources instead of Debian's. The copy is made again only when the patches or
# the installed module change, so a reconfigure does not rebuild what it compiles.
#
# BRIMTAL_JUCE_MODULE_SOURCES lists the module sources JUCE targets compile (the patched copies in
# place of the originals), for settings that address JUCE's own sources.

function(brimtal_patch_juce_modules)
    set(patch_root ${CMAKE_SOURCE_DIR}/cmake/juce-patches)
    set(copy_root ${CMAKE_BINARY_DIR}/juce-patched)
    find_program(BRIMTAL_PATCH patch REQUIRED)

    file(GLOB module_sources ${JUCE_MODULES_DIR}/juce_*/juce_*.cpp)
    file(GLOB modules LIST_DIRECTORIES true RELATIVE ${patch_root} ${patch_root}/juce_*)
    get_property(juce_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)

    foreach(module ${modules})
        set(original ${JUCE_MODULES_DIR}/${module})
        set(copy ${copy_root}/${module})
        file(GLOB patches ${patch_root}/${module}/*.patch)
        list(SORT patches)
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})

        # What the copy was made from: the installed module's header and every patch.
        file(SHA256 ${original}/${module}.h stamp)
        foreach(patch ${patches})
            file(SHA256 ${patch} hash)
            string(APPEND stamp ";${hash}")
        endforeach()
        set(stamp_file ${copy_root}/${module}.stamp)
        set(previous "")
        if(EXISTS ${stamp_file})
            file(READ ${stamp_file} previous)
        endif()

        if(NOT previous STREQUAL stamp OR NOT EXISTS ${copy})
            file(REMOVE_RECURSE ${copy} ${stamp_file})
            file(COPY ${original} DESTINATION ${copy_root})
            foreach(patch ${patches})
                execute_process(COMMAND ${BRIMTAL_PATCH} -p1 --batch --forward --quiet -i ${patch}
                                WORKING_DIRECTORY ${copy}
                                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
                if(failed)
                    file(REMOVE_RECURSE ${copy})
                    message(FATAL_ERROR "JUCE patch ${patch} does not apply to ${original}:\n${output}")
                endif()
                get_filename_component(name ${patch} NAME)
                message(STATUS "Brimtal: JUCE ${module} patched with ${name}")
            endforeach()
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
