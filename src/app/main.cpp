/*
 * Passes the command line to RunApp and returns its result.
 */
#include "app/desktop/App.h"

int main(int argc, char** argv) { return vantrell::RunApp(argc, argv); }
