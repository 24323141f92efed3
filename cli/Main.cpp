// orvinder-cli: copies definitions between databases from the command line.
#include "Commands.h"

#include <iostream>
#include <unistd.h>

int main(int ArgumentCount, char** ArgumentValues) {
    const std::vector<std::string> Arguments(ArgumentValues + 1, ArgumentValues + ArgumentCount);
    Orvinder::TConsole Console{std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1};
    return Orvinder::RunCommandLine(Arguments, Console);
}
