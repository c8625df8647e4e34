# The same source builds the same program and package, byte for byte, whatever
# the folder it is built in and whenever it is built.
#
# One time stands for every time stamp: SOURCE_DATE_EPOCH when the environment
# sets it, otherwise the last commit's time.
set(NITEIRU_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT NITEIRU_SOURCE_DATE_EPOCH AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE NITEIRU_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
        # A commit, an amend or a checkout changes that time, and is written
        # in HEAD's log: the next build configures again and takes it, as a
        # fresh build of the same source would.
        foreach(name logs/HEAD HEAD)
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${name}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE git_file
                OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
            if(git_file)
                get_filename_component(git_file "${git_file}" ABSOLUTE
                    BASE_DIR ${PROJECT_SOURCE_DIR})
            endif()
            if(git_file AND EXISTS "${git_file}")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_file}")
            endif()
        endforeach()
    endif()
endif()
if(NOT NITEIRU_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # No git, or a source folder unpacked from an archive, which keeps the
    # files' times: the changelog's then.
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/data/changelog NITEIRU_SOURCE_DATE_EPOCH "%s" UTC)
endif()
message(STATUS "Time stamps from SOURCE_DATE_EPOCH=${NITEIRU_SOURCE_DATE_EPOCH}")

# Custom commands run with it too, as the build does not see the configure
# step's environment: rcc would otherwise stamp each resource it builds in with
# its file's modification time, i.e. when it was checked out or generated.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NITEIRU_SOURCE_DATE_EPOCH}")

# No path of the source or build folder reaches the program, through __FILE__
# or the debug information, and so none reaches its build ID, which the linker
# hashes from the whole file. The build folder's map comes last: GCC takes the
# last one that matches, and the build folder may lie inside the source folder.
add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
