#include "DesignCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr);
}
