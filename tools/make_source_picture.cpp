// Writes the built-in picture block to the file named on the command line.

#include "source_picture_generator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

// The exit status is 2 for a wrong argument count, 1 when the file can't be opened or written, and
// 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        // An empty argument list leaves argv[0] null, so a fixed name stands in.
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "make_source_picture") << " OUTPUT_FILE\n";
        return 2;
    }
    const char* path = argv[1];

    const std::vector<std::uint8_t> block = niteiru::tools::generateSourcePictureBlock();

    // Without binary mode, Windows would expand each 0x0A byte in the block.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "make_source_picture: cannot open " << path
                  << " for writing: " << std::strerror(errno) << '\n';
        return 1;
    }
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size()));
    // Closing flushes the buffer, so a late write failure shows in the test below.
    out.close();
    if (!out) {
        std::cerr << "make_source_picture: writing " << path << " failed\n";
        return 1;
    }
    std::cout << "wrote " << block.size() << " bytes to " << path << '\n';
    return 0;
}
