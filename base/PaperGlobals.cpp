/*
 * Starts at a 594 x 842-point document; paper values are 0 until the prologue.
 */
#include "base/PaperGlobals.h"

uint16_t DocumentWidth = 594;
uint16_t DocumentHeight = 842;
int PaperHeight = 0;
int PaperWidth = 0;
unsigned char Landscape = 0;
