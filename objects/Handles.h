// Selection handles: 8 x 8 squares in the handle colour round given centres.
#pragma once

struct HandleCentre {
  long long x, y;
};

// On each target: sets GXcopy and the handle colour (and line width 1 when
// asked) on its GC, then fills the squares in the order given.
void FillHandles(const HandleCentre* centres, int count, bool set_line_width);
