#include "sampleworld/sampleworld.h"

#include <exception>
#include <iostream>

// sample_world DIR: writes the synthetic game directory, the maps of every
// variant and the diff sets into DIR.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "Usage: sample_world DIR\n";
        return 2;
    }
    try {
        writeSampleWorld(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
