/*
 * Passes the command line to RunMain and returns its result.
 */
#include "app/wardkeep_app.h"

int main(int argc, char** argv) { return wardkeep::RunMain(argc, argv); }
