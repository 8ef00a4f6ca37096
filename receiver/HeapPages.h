// The heap that the objects of a stream of units grow, in large pages.
// Each object a unit adds is new memory, and every first touch of a small
// page is a fault, which on a virtual machine costs as much as drawing the
// object. The heap therefore grows in large steps, and what it has grown
// into is marked for the kernel's transparent huge pages: one fault for
// 2 MiB instead of one for each 4 KiB. Where the kernel gives no huge pages
// (or another allocator serves malloc), nothing changes.
#pragma once

// At start-up: the heap grows in steps of kHeapStep from now on.
void GrowHeapInLargeSteps();
// After a batch of units: marks what the heap has grown into since
// start-up when its end has moved since the last mark (then one system
// call, whose cost does not grow with the heap; else none).
void AdviseGrownHeap();

// In quiet time: the memory that the next units will take from the heap,
// kTouchedAhead of it, is faulted in now, so that a burst of units finds
// its pages there and the kernel's clearing of new pages is not done while
// they are drawn.
void TouchHeapAhead();

constexpr unsigned long kTouchedAhead = 16ul << 20;
// What each growth of the heap adds at least, reserved but untouched until
// used.
constexpr unsigned long kHeapStep = 64ul << 20;
