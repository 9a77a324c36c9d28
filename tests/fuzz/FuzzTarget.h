#pragma once

#include <cstddef>
#include <cstdint>

// The one entry point every target defines: libFuzzer calls it when a target is built for
// fuzzing; ReplayMain.cpp calls it with each stored input for the tests.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Fuzz targets never report findings by returning: a crash, a sanitizer report or an abort
// is the finding. This stops a target when an invariant it checks does not hold.
void fuzzCheck(bool holds, const char *what);
