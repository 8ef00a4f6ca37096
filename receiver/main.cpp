/*
 * Entry point: hands argc and argv to TavoMain and returns its status.
 */
#include "receiver/Startup.h"

int main(int argc, char** argv) { return TavoMain(argc, argv); }
