/*
 * Passes the command line to RunApp, whose result becomes the exit code.
 */
#include "App.h"

int main(int argc, char** argv) {
    return tb::RunApp(argc, argv);
}
