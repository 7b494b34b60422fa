#pragma once

// The folders of the build a test program belongs to: its helper programs, the
// source tree (and so the data set) and the game's programs. Each test file of
// a test program includes this header first; the values are defined in a file
// generated for each build tree.

namespace tarsune::testing::folders {

extern const char* const programs;
extern const char* const source;
extern const char* const binaries;

} // namespace tarsune::testing::folders

#define TEST_PROGRAMS_DIR (::tarsune::testing::folders::programs)
#define TARSUNE_SOURCE_DIR (::tarsune::testing::folders::source)
#define TARSUNE_BINARIES_DIR (::tarsune::testing::folders::binaries)
