#pragma once
// The count of every allocation a program made through the global allocation functions, which
// CountingAllocator.cpp replaces (malloc and free behind the count): a measurement reads it
// around a stretch of work. Link that file into a program to use it.

namespace gemvale_bench {

long long& AllocationCount();

}  // namespace gemvale_bench
