// The golden image comparison of the display tests, built into this test program too: the
// canvas's frames are checked by the same rule.
#include "display/support/GoldenImage.cpp"
