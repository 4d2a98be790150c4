// The golden image comparison of the display tests, built into this test program too: the
// avatar discs' frames are checked against images under the same folder by the same rule.
#include "display/support/GoldenImage.cpp"
