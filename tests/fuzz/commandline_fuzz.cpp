// Fuzzes the command-line parser: the input, split at NUL bytes, is the list of words after the
// program's name. A parse either succeeds with options in their bounds or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += char(data[i]);
    }
    AppOptions options;
    std::string error;
    if (CommandLine::Parse(words, options, error)) {
        Require(options.fSeconds == -1 ||
                (options.fSeconds >= 0 && options.fSeconds <= CommandLine::kMaxSeconds));
        Require(options.iMatches >= 1 && options.iMatches <= CommandLine::kMaxMatches);
        Require(!(options.bAutoplay && !options.sReplay.empty()));
    } else {
        Require(!error.empty());
    }
    return 0;
}
