#include "keysweep/keysweep.h"

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char* argv[])
{
    return keysweepMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                        [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}
