#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

void Assert::Fail(const char* sCondition, const char* sWhy, const char* sFile, int iLine) {
    std::fprintf(stderr, "%s:%d: programmer error: %s (%s)\n", sFile, iLine, sWhy, sCondition);
    std::fflush(stderr);
    std::abort();
}
