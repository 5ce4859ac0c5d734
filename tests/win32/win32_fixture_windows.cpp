// The shared tests' fixture on Windows itself: what our layer's reset does
// for free, done with the system's own calls.
#include "tests/support/win32_fixture.h"

void StartWin32Test() {}
void EndWin32Test() {}
