# Read by cpack before it makes a package: the archives take their times from
# SOURCE_DATE_EPOCH, the one the build folder was configured with unless the
# packager's environment sets its own.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_NITEIRU_SOURCE_DATE_EPOCH})
endif()
