#pragma once
// The number of allocations the test program has made so far (AllocationCount.cpp replaces the
// global allocation functions of the avatar tests' program to count them).

#include <cstddef>

namespace match3::counting {

size_t AllocationCount();

}  // namespace match3::counting
