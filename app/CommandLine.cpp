/*
 * Turns the words of the command line into AppOptions and checks the output files named there.
 * Parse looks each word up in kOptions, takes the following word if the entry wants a value, and
 * calls the entry's read function, which stores the value or gives the reason for refusing it.
 * Rules that join several options wait until the last word is read. CheckOutputs works on the
 * filled options, so it comes after Parse.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/DecimalNumber.h"

namespace fs = std::filesystem;

namespace {
enum class Takes { Nothing, Value, OptionalValue };

struct Option {
    const char* name;
    Takes takes;
    const char* value;  // the value's name in the usage text
    const char* help;   // lines after the first are indented under it
    // Stores the value (empty for a flag, or an absent optional value); answers false with
    // the reason in sWhy.
    bool (*read)(const std::string& sValue, AppOptions& o, std::string& sWhy);
};

// Takes plain digits: from_chars accepts no sign or leading space for an unsigned type, and ptr
// must reach the end, so "12x" is refused because reading stops at the x. A number too large for
// 64 bits arrives as an error in ec, not as a wrapped value. On failure out keeps its old value.
bool ReadWhole(const std::string& s, uint64_t lo, uint64_t hi, uint64_t& out, std::string& sWhy) {
    uint64_t v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) {
        sWhy = "\"" + s + "\" is not a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
        return false;
    }
    out = v;
    return true;
}

bool ReadSeconds(const std::string& s, float& out, std::string& sWhy) {
    double v = 0;
    // The isfinite test also catches NaN, which would slip through both range comparisons. A
    // negative number is refused because a negative fSeconds in AppOptions means that no limit was
    // given.
    if (DecimalNumber::Parse(s, v) != DecimalNumber::Result::Ok || !std::isfinite(v) || v < 0 ||
        v > double(CommandLine::kMaxSeconds)) {
        sWhy = "\"" + s + "\" is not a number of seconds from 0 to " +
               std::to_string(int(CommandLine::kMaxSeconds));
        return false;
    }
    out = float(v);
    return true;
}

// "WxH" in pixels, each side from kMinWindowSide to kMaxWindowSide.
bool ReadWindowSize(const std::string& s, AppOptions& o, std::string& sWhy) {
    // The first x splits the word: "720x1280" gives 720 and 1280, while "720x12x8" leaves "12x8"
    // for the height, which ReadWhole refuses.
    const size_t x = s.find('x');
    uint64_t w = 0, h = 0;
    // The reason for a single side is dropped; the message below quotes the whole size instead.
    std::string ignored;
    if (x == std::string::npos ||
        !ReadWhole(s.substr(0, x), CommandLine::kMinWindowSide, CommandLine::kMaxWindowSide, w,
                   ignored) ||
        !ReadWhole(s.substr(x + 1), CommandLine::kMinWindowSide, CommandLine::kMaxWindowSide, h,
                   ignored)) {
        sWhy = "\"" + s + "\" is not a size WxH with each side from " +
               std::to_string(CommandLine::kMinWindowSide) + " to " +
               std::to_string(CommandLine::kMaxWindowSide) + " pixels";
        return false;
    }
    // Stored only once both sides are good, so a refused size changes neither. The upper bound
    // keeps the casts to int exact.
    o.platform.iWindowWidth = int(w);
    o.platform.iWindowHeight = int(h);
    return true;
}

// The usage text lists the options in this order. The lambdas capture nothing, which lets them
// convert to the plain function pointer in Option; whatever they need must come through their
// parameters.
const std::array kOptions = {
    Option{"--headless", Takes::Nothing, "", "run without a window or audio device",
           [](const std::string&, AppOptions& o, std::string&) {
               o.platform.bHeadless = true;
               return true;
           }},
    Option{"--seed", Takes::Value, "N", "seed of the game's random numbers (default 1)",
           [](const std::string& v, AppOptions& o, std::string& sWhy) {
               return ReadWhole(v, 0, std::numeric_limits<uint64_t>::max(), o.platform.seed, sWhy);
           }},
    Option{"--seconds", Takes::Value, "S",
           "stop after S seconds (headless: simulated at 1/60 s frames)",
           [](const std::string& v, AppOptions& o, std::string& sWhy) {
               return ReadSeconds(v, o.fSeconds, sWhy);
           }},
    Option{"--screenshot", Takes::Value, "FILE",
           "write the frame after --seconds as PNG, then stop",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.sScreenshot = v;
               return true;
           }},
    Option{"--window", Takes::Value, "WxH",
           "window size in pixels (default: portrait, as tall as the screen allows)",
           ReadWindowSize},
    Option{"--renderer", Takes::Value, "KIND",
           "software or accelerated (default: the graphics card's, unless its driver\ndraws "
           "on the processor)",
           [](const std::string& v, AppOptions& o, std::string& sWhy) {
               // Other words are turned away first, so the choice below can take anything but
               // "software" as accelerated.
               if (v != "software" && v != "accelerated") {
                   sWhy = "\"" + v + "\" is not software or accelerated";
                   return false;
               }
               o.platform.renderer =
                   v == "software" ? RendererChoice::Software : RendererChoice::Accelerated;
               return true;
           }},
    Option{"--profile-dir", Takes::Value, "DIR",
           "keep the player's profile in DIR instead of the user's data folder",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.platform.sProfileDir = v;
               return true;
           }},
    Option{"--check-data", Takes::OptionalValue, "[DIR]",
           "check the data files of DIR (default: the shipped ones) and exit",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.bCheckData = true;
               // Empty when no folder was named; the run then checks the shipped data folder.
               o.sCheckDataDir = v;
               return true;
           }},
    Option{"--physics-debug", Takes::Nothing, "",
           "draw the outlines of every collider over the scene",
           [](const std::string&, AppOptions& o, std::string&) {
               o.platform.bPhysicsDebug = true;
               return true;
           }},
    Option{"--autoplay", Takes::Nothing, "",
           "a player in code plays (profile in a scratch folder unless\n--profile-dir); headless "
           "without --seconds it plays to the end",
           [](const std::string&, AppOptions& o, std::string&) {
               o.bAutoplay = true;
               return true;
           }},
    Option{
        "--novice", Takes::Nothing, "",
        "with --autoplay: play as a newcomer (the lowest enemy, once a\nsecond; the first bonus)",
        [](const std::string&, AppOptions& o, std::string&) {
            o.bNovice = true;
            return true;
        }},
    Option{"--matches", Takes::Value, "N", "with --autoplay: stop after N matches (default 1)",
           [](const std::string& v, AppOptions& o, std::string& sWhy) {
               // ReadWhole fills 64 bits, so the count passes through n; kMaxMatches keeps it
               // within an int.
               uint64_t n = 0;
               if (!ReadWhole(v, 1, CommandLine::kMaxMatches, n, sWhy))
                   return false;
               o.iMatches = int(n);
               return true;
           }},
    Option{"--report", Takes::Value, "FILE",
           "write a JSON summary of the run's matches (after each match)",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.sReport = v;
               return true;
           }},
    Option{"--record", Takes::Value, "FILE",
           "write the seed, frame times and pointer events as the run goes",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.sRecord = v;
               return true;
           }},
    Option{"--replay", Takes::Value, "FILE",
           "play a record back (its seed, date and profile; scratch folder);\nexit 3 when it does "
           "not repeat the recorded run",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.sReplay = v;
               return true;
           }},
    Option{"--help", Takes::Nothing, "", "this text",
           [](const std::string&, AppOptions& o, std::string&) {
               o.bHelp = true;
               return true;
           }},
};

// Compares whole words, so "--seconds=5" is unknown and the value has to be a word of its own. The
// short form -h is turned into --help here and has no entry in the table. The pointer leads into
// kOptions and stays valid for the whole run.
const Option* Find(const std::string& sName) {
    const std::string name = sName == "-h" ? "--help" : sName;
    for (const Option& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// A word that begins like an option is never taken as another option's value: "--seed
// --headless" lacks a seed rather than seeding with text.
bool LooksLikeOption(const std::string& s) {
    // A minus before a digit or a point starts a number: "--seconds -5" reaches ReadSeconds, which
    // answers with the allowed range. A lone "-" counts as a value too.
    return s.size() > 1 && s[0] == '-' && !(s[1] >= '0' && s[1] <= '9') && s[1] != '.';
}

// Whether sFile could be created or overwritten, with the reason if not.
bool Writable(const std::string& sFile, std::string& sWhy) {
    std::error_code ec;
    const fs::path file(sFile);
    // Comes before the existence test, since a writable folder also exists and would pass the
    // access check below.
    if (fs::is_directory(file, ec)) {
        sWhy = "is a folder";
        return false;
    }
    if (fs::exists(file, ec)) {
        if (::access(file.c_str(), W_OK) != 0) {
            sWhy = "exists and cannot be written";
            return false;
        }
        return true;
    }
    // A bare name such as "report.json" has an empty parent path, which would not count as a
    // folder; "." stands for the current one.
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(parent, ec)) {
        sWhy = "is in a folder that does not exist (" + parent.string() + ")";
        return false;
    }
    // Creating a file needs both the right to write in the folder and the right to enter it.
    if (::access(parent.c_str(), W_OK | X_OK) != 0) {
        sWhy = "is in a folder that cannot be written (" + parent.string() + ")";
        return false;
    }
    return true;
}

// Gives different spellings of a path one form, so that "out.json" and "./out.json" compare equal.
// The weak variant allows for a file that is not there yet. If it fails, the name is compared as
// typed.
fs::path Canonical(const std::string& sFile) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(sFile, ec), ec);
    return ec ? fs::path(sFile) : p;
}
}  // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, AppOptions& options,
                        std::string& sError) {
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = Find(args[i]);
        if (!option) {
            sError = "unknown option \"" + args[i] + "\"";
            return false;
        }
        std::string value;
        // Decides for both kinds of value. In "--check-data --headless" the second word is no
        // value, so the folder stays empty and --headless is read on the next pass.
        const bool bHasNext = i + 1 < args.size() && !LooksLikeOption(args[i + 1]);
        if (option->takes == Takes::Value) {
            if (!bHasNext) {
                sError = std::string(option->name) + " needs a value (" + option->value + ")";
                return false;
            }
            // Stepping i past the value keeps the loop from looking it up as an option. A repeated
            // option is read again, and its last value stands.
            value = args[++i];
        } else if (option->takes == Takes::OptionalValue && bHasNext) {
            value = args[++i];
        }
        std::string why;
        if (!option->read(value, options, why)) {
            sError = std::string(option->name) + ": " + why;
            return false;
        }
    }
    // Checked after the loop because the words may come in any order: "--novice --autoplay" is as
    // good as the reverse.
    if (options.bAutoplay && !options.sReplay.empty()) {
        sError = "--autoplay and --replay cannot be combined";
        return false;
    }
    if (options.bNovice && !options.bAutoplay) {
        sError = "--novice needs --autoplay";
        return false;
    }
    return true;
}

bool CommandLine::CheckOutputs(const AppOptions& o, std::string& sError) {
    const std::array<std::pair<const char*, const std::string*>, 3> outputs = {{
        {"--screenshot", &o.sScreenshot},
        {"--report", &o.sReport},
        {"--record", &o.sRecord},
    }};
    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto& [name, file] = outputs[i];
        // An empty name means that the output was not asked for.
        if (file->empty())
            continue;
        std::string why;
        if (!Writable(*file, why)) {
            sError = std::string(name) + " " + *file + " " + why;
            return false;
        }
        // Looking only at earlier entries compares each pair once: --report with --screenshot,
        // then --record with both.
        for (size_t j = 0; j < i; ++j)
            if (!outputs[j].second->empty() && Canonical(*outputs[j].second) == Canonical(*file)) {
                sError = std::string(outputs[j].first) + " and " + name + " name the same file";
                return false;
            }
        if (!o.sReplay.empty() && Canonical(o.sReplay) == Canonical(*file)) {
            sError = std::string(name) + " would overwrite the record being replayed";
            return false;
        }
    }
    return true;
}

std::string CommandLine::Usage() {
    constexpr size_t kColumn = 23;
    std::string text = "Usage: crownkeep [options]\n";
    for (const Option& option : kOptions) {
        std::string head = std::string("  ") + option.name;
        if (option.takes != Takes::Nothing)
            head += std::string(" ") + option.value;
        // Pads the head to the help column: "  --headless" has 12 characters and grows to 23. A
        // head of 23 or more would get a single space, so that it and the help text stay apart.
        head.resize(std::max(head.size() + 1, kColumn), ' ');
        text += head;
        for (const char* c = option.help; *c; ++c) {
            text += *c;
            if (*c == '\n')
                text += std::string(kColumn, ' ');
        }
        text += '\n';
    }
    return text;
}
