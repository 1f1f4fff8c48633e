/*
 * Runs CliApplication on the arguments after the program's name; its result is the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliApplication.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quorint::CliApplication(std::cout, std::cerr).run(args);
}
