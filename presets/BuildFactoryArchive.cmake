# Builds the factory preset archive: a ZIP whose entries are "Presets/", then for each pack its
# folder entry "Presets/<PACK>/" followed by the pack's files (the tar walk is depth-first).
# Run with -DSOURCE=<folder of pack folders> -DSTAGING=<scratch folder> -DARCHIVE=<zip file>.

file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING}/Presets)
file(GLOB packs LIST_DIRECTORIES true ${SOURCE}/*)
foreach(pack ${packs})
    if(IS_DIRECTORY ${pack})
        file(COPY ${pack} DESTINATION ${STAGING}/Presets)
    endif()
endforeach()

file(REMOVE ${ARCHIVE})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip "--mtime=2026-01-01 00:00:00" Presets
    WORKING_DIRECTORY ${STAGING}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not build the factory preset archive ${ARCHIVE}")
endif()
