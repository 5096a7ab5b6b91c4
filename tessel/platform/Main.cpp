// The process entry where the C library hands over the arguments as they are.
#include "tessel/platform/MainLoop.h"

int main(int argc, char* argv[])
{
    return tessel::runMainLoop(std::vector<std::string>(argv, argv + argc));
}
