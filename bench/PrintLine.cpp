// The yardstick for a command-line program's start: a C++ program that prints one line.
#include <iostream>

int main()
{
    std::cout << "Tarvex\n";
    return 0;
}
