# The same source builds the same program, byte for byte, whatever the folder
# it is built in.

# No path of the source or build folder reaches the program, through __FILE__
# or the debug information, and so none reaches its build ID, which the linker
# hashes from the whole file. The build folder's map comes last: GCC takes the
# last one that matches, and the build folder may lie inside the source folder.
add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
