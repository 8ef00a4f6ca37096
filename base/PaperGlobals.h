// The paper size of PostScript output. The prologue sets PaperHeight,
// PaperWidth and Landscape; every fragment prints y as PaperHeight - y.
#pragma once
#include <cstdint>

extern uint16_t DocumentWidth;   // points; 594
extern uint16_t DocumentHeight;  // points; 842
extern int PaperHeight;          // 792 or 842 once the prologue is written
extern int PaperWidth;           // 612 or 594 once the prologue is written
extern unsigned char Landscape;  // 1 when the document is at least as wide as high
