// The program's start-up, callable from main and from tests.
#pragma once

int TavoMain(int argc, char** argv);
