#pragma once

// Programmer errors in the use of the platform (not bad data or input, which get a log line
// and safe behaviour): a debug build stops at the call with the condition and why, so the
// fault shows where it is made; a release build carries on as each call site allows.
#ifdef NDEBUG
#define CK_ASSERT(condition, why) ((void)0)
#else
#define CK_ASSERT(condition, why) \
    ((condition) ? (void)0 : Assert::Fail(#condition, why, __FILE__, __LINE__))
#endif

class Assert {
public:
    [[noreturn]] static void Fail(const char* sCondition, const char* sWhy, const char* sFile,
                                  int iLine);
};
