/*
 * Passes Startup::run the arguments and a function that makes the window.
 */
#include "portwindow.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    return Startup::run(argc, argv, [] { return std::make_unique<PortWindow>(); });
}
