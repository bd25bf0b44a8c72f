/*
 * Turns the command line into AppOptions and refuses what cannot work before a run begins. Parse
 * looks each option up in kOptions, hands the row's reader its value and collects the names given;
 * CheckCombinations then tests those names against kCombinations. CheckOutputs is a separate step
 * on the filled options, since it needs the file system. Each check stops at the first fault and
 * leaves one message for the user.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/DecimalNumber.h"
#include "platform/services/OutputFile.h"

namespace fs = std::filesystem;

namespace {
// Decides whether Parse consumes the next word: Value demands one, OptionalValue takes one if it
// does not look like an option, and Nothing leaves it to be read as an option itself.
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

// A value as a message shows it: quoted, and cut when long, so a pasted file cannot flood the
// terminal.
std::string Quote(const std::string& s) {
    constexpr size_t kShown = 60;
    if (s.size() <= kShown)
        return "\"" + s + "\"";
    return "\"" + s.substr(0, kShown) + "...\" (" + std::to_string(s.size()) + " characters)";
}

// Reads decimal digits only, within lo to hi inclusive; out keeps its old value when the text is
// refused.
bool ReadWhole(const std::string& s, uint64_t lo, uint64_t hi, uint64_t& out, std::string& sWhy) {
    uint64_t v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // For an unsigned type from_chars takes no leading space or sign and stops at the first
    // character it cannot use, so "12x" is caught by ptr falling short of end, and "-5" or a
    // number beyond 64 bits by ec.
    if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) {
        sWhy = Quote(s) + " is not a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
        return false;
    }
    out = v;
    return true;
}

bool ReadSeconds(const std::string& s, float& out, std::string& sWhy) {
    double v = 0;
    // NaN would pass both range comparisons, hence the isfinite test. Negative times are refused,
    // which leaves the field's default of -1 to mean that no time was given.
    if (DecimalNumber::Parse(s, v) != DecimalNumber::Result::Ok || !std::isfinite(v) || v < 0 ||
        v > double(CommandLine::kMaxSeconds)) {
        sWhy = Quote(s) + " is not a number of seconds from 0 to " +
               std::to_string(int(CommandLine::kMaxSeconds));
        return false;
    }
    out = float(v);
    return true;
}

// "WxH" in pixels, each side from kMinWindowSide to kMaxWindowSide.
bool ReadWindowSize(const std::string& s, AppOptions& o, std::string& sWhy) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "1080x19x20" fails because
    // "19x20" is not a whole number.
    const size_t x = s.find('x');
    uint64_t w = 0, h = 0;
    std::string ignored;
    if (x == std::string::npos ||
        !ReadWhole(s.substr(0, x), CommandLine::kMinWindowSide, CommandLine::kMaxWindowSide, w,
                   ignored) ||
        !ReadWhole(s.substr(x + 1), CommandLine::kMinWindowSide, CommandLine::kMaxWindowSide, h,
                   ignored)) {
        sWhy = Quote(s) + " is not a size WxH with each side from " +
               std::to_string(CommandLine::kMinWindowSide) + " to " +
               std::to_string(CommandLine::kMaxWindowSide) + " pixels";
        return false;
    }
    // Stored only after both sides passed, so a bad height never leaves a new width behind.
    o.platform.iWindowWidth = int(w);
    o.platform.iWindowHeight = int(h);
    return true;
}

// Usage prints the rows in this order. A new option needs a row here, plus one in kCombinations if
// it depends on another or clashes with one.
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
               if (v != "software" && v != "accelerated") {
                   sWhy = Quote(v) + " is not software or accelerated";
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
               // An absent DIR arrives as an empty string, so this flag is what records that the
               // check was asked for.
               o.bCheckData = true;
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
    Option{"--newcomer", Takes::Nothing, "",
           "with --autoplay: play as a first-time player (a human's reaction\ntime and aim, "
           "knowing only what the screen says)",
           [](const std::string&, AppOptions& o, std::string&) {
               o.bNewcomer = true;
               return true;
           }},
    Option{"--buy-upgrades", Takes::Nothing, "",
           "with --autoplay: between matches, spend the coins on the Upgrades\nscreen (the "
           "cheapest next level it can pay for, until none)",
           [](const std::string&, AppOptions& o, std::string&) {
               o.bBuyUpgrades = true;
               return true;
           }},
    Option{"--matches", Takes::Value, "N", "with --autoplay: stop after N matches (default 1)",
           [](const std::string& v, AppOptions& o, std::string& sWhy) {
               uint64_t n = 0;
               // The upper bound of 100000 also makes the narrowing to int below lossless.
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
    Option{"--log", Takes::Value, "FILE",
           "write the game's log to FILE (warnings and errors also go to\nstandard error)",
           [](const std::string& v, AppOptions& o, std::string&) {
               o.sLog = v;
               return true;
           }},
    Option{"--help", Takes::Nothing, "", "this text",
           [](const std::string&, AppOptions& o, std::string&) {
               o.bHelp = true;
               return true;
           }},
};

// Options that do nothing in some company, refused in one place once every word is read: an
// option that needs another, or one that the other makes moot.
struct Combination {
    const char* option;
    const char* other;
    bool bNeeds;      // option needs other; else the two exclude each other
    const char* why;  // said after the refusal
};

// Rows are tried from the top and the first broken one is reported: "--novice --replay FILE" is
// told that --novice needs --autoplay.
const std::array kCombinations = {
    Combination{"--matches", "--autoplay", true, "it counts the player in code's matches"},
    Combination{"--novice", "--autoplay", true, "it says how the player in code plays"},
    Combination{"--newcomer", "--autoplay", true, "it says how the player in code plays"},
    Combination{"--newcomer", "--novice", false, "they are two ways of playing"},
    Combination{"--buy-upgrades", "--autoplay", true, "the player in code does the buying"},
    Combination{"--autoplay", "--replay", false, "a replay plays its record's input"},
    Combination{"--seed", "--replay", false, "a replay takes its record's seed"},
    Combination{"--window", "--replay", false, "a replay takes its record's screen size"},
    Combination{"--profile-dir", "--replay", false, "a replay starts from its record's profile"},
    Combination{"--window", "--headless", false, "a headless run opens no window"},
    Combination{"--renderer", "--headless", false, "a headless run opens no window"},
};

// --check-data checks and exits: every other option would be ignored.
constexpr const char* kAlone = "--check-data";

bool CheckCombinations(const std::vector<std::string>& given, std::string& sError) {
    auto has = [&](const char* name) {
        return std::find(given.begin(), given.end(), name) != given.end();
    };
    if (has(kAlone) && given.size() > 1) {
        // Parse lets no name in twice, so if the first is --check-data the second must be
        // something else.
        const std::string& other = given.front() == kAlone ? given[1] : given.front();
        sError = other + " cannot be combined with " + kAlone + ", which only checks the data";
        return false;
    }
    for (const Combination& c : kCombinations) {
        // Skips a row that is satisfied. With bNeeds true that is when other was given; with
        // bNeeds false, when it was not. For example, --seed with --replay compares true with
        // true, does not skip, and is refused.
        if (!has(c.option) || has(c.other) != !c.bNeeds)
            continue;
        sError = std::string(c.option) + (c.bNeeds ? " needs " : " cannot be combined with ") +
                 c.other + " (" + c.why + ")";
        return false;
    }
    return true;
}

// Matches whole names only, so "--seed=5" is unknown. -h becomes --help first, and thus the two
// together count as a repeat.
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
    // A digit or a point after the dash marks a number: "-5" after --seed is taken as its value
    // and refused by ReadWhole with the allowed range, a clearer answer than a missing value. A
    // lone "-" also passes as a value.
    return s.size() > 1 && s[0] == '-' && !(s[1] >= '0' && s[1] <= '9') && s[1] != '.';
}

// Gives two spellings of a path one form, so "out/../a.json" and "a.json" compare equal. The weak
// variant is needed because an output file may not exist yet; on an error the path is compared as
// typed.
fs::path Canonical(const std::string& sFile) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(sFile, ec), ec);
    return ec ? fs::path(sFile) : p;
}
}  // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, AppOptions& options,
                        std::string& sError) {
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = Find(args[i]);
        if (!option) {
            sError = "unknown option " + Quote(args[i]);
            return false;
        }
        // Which of two values was meant cannot be known.
        if (std::find(given.begin(), given.end(), option->name) != given.end()) {
            sError = std::string(option->name) + " is given twice";
            return false;
        }
        given.emplace_back(option->name);
        std::string value;
        // Worked out for flags too but used only where a value is possible: in "--headless 5" the
        // 5 stays for the next round and is refused as an unknown option.
        const bool bHasNext = i + 1 < args.size() && !LooksLikeOption(args[i + 1]);
        if (option->takes == Takes::Value) {
            if (!bHasNext) {
                sError = std::string(option->name) + " needs a value (" + option->value + ")";
                return false;
            }
            value = args[++i];
        } else if (option->takes == Takes::OptionalValue && bHasNext) {
            value = args[++i];
        }
        std::string why;
        // The reader gives only the reason; the option's name is put before it here, as in
        // --matches: "0" is not a whole number from 1 to 100000.
        if (!option->read(value, options, why)) {
            sError = std::string(option->name) + ": " + why;
            return false;
        }
    }
    // Left until every word is read, so the order of the options makes no difference.
    return CheckCombinations(given, sError);
}

bool CommandLine::CheckOutputs(const AppOptions& o, std::string& sError) {
    std::error_code ec;
    const std::string& profile = o.platform.sProfileDir;
    // A profile folder that does not exist yet is accepted; only something else standing in its
    // place is refused.
    if (!profile.empty() && fs::exists(profile, ec) && !fs::is_directory(profile, ec)) {
        sError = "--profile-dir " + Quote(profile) + " is not a folder";
        return false;
    }
    const std::array<std::pair<const char*, const std::string*>, 4> outputs = {{
        {"--screenshot", &o.sScreenshot},
        {"--report", &o.sReport},
        {"--record", &o.sRecord},
        {"--log", &o.sLog},
    }};
    // Filled by Check as the loop goes. The entry of an output not asked for keeps its initial
    // value and means nothing, so the pair test below looks at emptiness first.
    std::array<OutputFile::Kind, outputs.size()> kinds{};
    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto& [name, file] = outputs[i];
        if (file->empty())
            continue;
        std::string why;
        if (!OutputFile::Check(*file, kinds[i], why)) {
            sError = std::string(name) + " " + Quote(*file) + " " + why;
            return false;
        }
        // Comparing with earlier outputs only meets each pair once: --record is held against
        // --screenshot and --report, and --log against all three.
        for (size_t j = 0; j < i; ++j) {
            // Two outputs of the Standard kind clash even under differently spelt paths, which the
            // path comparison would miss.
            const bool bBothOut =
                kinds[i] == OutputFile::Kind::Standard && kinds[j] == OutputFile::Kind::Standard;
            if (!outputs[j].second->empty() &&
                (bBothOut || Canonical(*outputs[j].second) == Canonical(*file))) {
                sError = std::string(outputs[j].first) + " and " + name + " name the same file";
                return false;
            }
        }
        // Compared in canonical form, so "./run.rec" is recognised as the "run.rec" given to
        // --replay.
        if (!o.sReplay.empty() && Canonical(o.sReplay) == Canonical(*file)) {
            sError = std::string(name) + " would overwrite the record being replayed";
            return false;
        }
    }
    return true;
}

std::string CommandLine::Usage() {
    // Width of the name column. The longest head, "  --check-data [DIR]", is 20 characters, so all
    // the help texts start level.
    constexpr size_t kColumn = 23;
    std::string text = "Usage: crownkeep [options]\n";
    for (const Option& option : kOptions) {
        std::string head = std::string("  ") + option.name;
        if (option.takes != Takes::Nothing)
            head += std::string(" ") + option.value;
        // Pads to the column but adds at least one space: "  --seed N" grows from 10 to 23
        // characters, while a head of 30 would become 31 and push its help to the right.
        head.resize(std::max(head.size() + 1, kColumn), ' ');
        text += head;
        // Copied one character at a time so that each line break in a help text is followed by 23
        // spaces, which keeps the next line under the first.
        for (const char* c = option.help; *c; ++c) {
            text += *c;
            if (*c == '\n')
                text += std::string(kColumn, ' ');
        }
        text += '\n';
    }
    return text;
}
