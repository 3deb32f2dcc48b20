// Whether the tests are built into the 64-bit program's tree. Both Windows
// trees build the same test sources; the few cases whose answer differs
// between the two programs (the address space, and what a bitmap that fills
// it costs on the disk) choose each program's own contract by this.
#pragma once

constexpr bool sixtyFourBitProgram = sizeof(void*) == 8;
