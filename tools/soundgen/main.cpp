// soundgen: synthesises the game's sound effects and music from text recipes at build time, so
// the repository carries no recorded audio.
//
//   soundgen [--stats] <recipe-dir> <out-dir>
//
// Every <name>.snd in recipe-dir becomes <out-dir>/<name>.wav (16-bit PCM mono), and
// <out-dir>/kinds.txt lists each sound's kind ("name kind [yields]") for the mixer. All
// recipes are read and checked before anything is written; a malformed one stops the run with
// "file:line: what is wrong" and a non-zero exit. The same recipe always gives the same bytes:
// noise comes from seeded generators. --stats prints duration, peak and RMS of each file.
// The sound table (tools/soundtable) measures the results against the level plan.
//
// Recipe format
// -------------
// One statement per line; indentation is only for the reader. A '#' that starts a word opens a
// comment (inside a word it is a sharp: F#4). Words are plain arguments or key=value options.
//
//   sound kind=<ui|combat|event|music> trim=0 contact=<word> biggest=0 yields=0 over=<piece>
//         rate=22050 seed=1 length=<s> tempo=<bpm> loop=<beats>
//       First. kind: what the sound is for; it sets the loudness the sound is scaled to
//       (LevelPlan), and a sound that would then peak over the limit stops the run. trim: dB
//       off the kind's target, within the tolerance. contact: for combat sounds, the kind of
//       contact it marks, which the sound table keeps distinct from the other contacts.
//       biggest=1: the one sound made 3 dB over its kind's target (the bomb). yields=1: an
//       event cue that gives way to the others in the game's mix (kinds.txt). over=<piece>:
//       music that is an intensity layer of the piece, made 8 dB under the music. rate:
//       samples per second. seed: varies every noise. length: cut (with a short fade) to this
//       many seconds; by default a sound lasts as long as anything in it rings. tempo: beats
//       per minute, needed by tracks. loop: the sound is exactly this many beats long and
//       whatever rings past the end is folded back onto the start, so it loops seamlessly.
//
//   layer <wave> len=<s> at=0 gain=1 duty=0.5 seed=<n>
//       A voice sounding once: starts at `at`, is held for `len`, then releases. Waves: sine,
//       square (duty: share of the cycle spent high), triangle, saw, noise. gain applies after
//       the voice's effects, so it never changes how hard a drive bites.
//
//   instrument <name> <wave> gain=1 duty=0.5
//       A voice that tracks play; the notes give its pitch and hold time.
//
//   track <instrument> gain=1
//   notes <note> <note> ...
//       A sequence played by one instrument, running on over as many notes lines as needed.
//       A note is PITCH[:BEATS][*GAIN]. PITCH is a name such as C4 (middle C), F#5 or Bb3,
//       several joined by '+' for a chord (C4+E4+G4), 'x' for a hit at the instrument's own
//       freq (drums), or 'r' for a rest. BEATS (1, 0.5, 1/3 ...) is the hold time and carries
//       over to the following notes; GAIN scales that one note. '[' ... ']x4' repeats what it
//       encloses (on one line, nesting allowed); '|' is a bar line for the reader. In a loop
//       every track must fill the loop exactly (a part that stops early ends with rests), which
//       catches a miscounted bar.
//
// Voice lines, under a layer or an instrument (each at most once):
//   freq <hz> [<hz> ...]        pitch: the points spread evenly over the voice's life (hold plus
//                               release) and glide between. For noise it is the rate of random
//                               steps (a low rate rumbles); without freq noise is white.
//   sweep <semitones> <s>       the pitch starts this far off and glides home within <s>
//   fm <ratio> <index> [...]    phase modulation by a sine at ratio x the pitch; the index
//                               (brightness) moves through its points like freq. Bells, metal.
//   env <a> <d> <s> <r>         attack, decay and release in seconds, sustain level 0..1
//                               (default 0.003 0 1 0.01)
//   vibrato <hz> <semitones> delay=0
//
// Effects, run in the order written. Under a layer or an instrument they shape that voice;
// before the first layer, instrument or track they shape the whole mix:
//   lowpass <hz> [<hz> ...] q=0.707    two-pole filters; the cutoff moves through its points
//   highpass <hz> [...] q=0.707        over the voice's life (or the whole sound's)
//   bandpass <hz> [...] q=0.707
//   drive <amount>                     soft clipping; more is dirtier
//   delay <s> <feedback> <mix>         echoes <s> apart; each is feedback x the one before, the
//                                      first at mix x the dry level

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "Recipe.h"
#include "RecipeError.h"
#include "RecipeParser.h"
#include "Synthesizer.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    fs::path output;
    Recipe recipe;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Decibels(double fLevel) {
    return fLevel > 0.0 ? 20.0 * std::log10(fLevel) : -200.0;
}

void PrintStats(const std::string& sName, const std::vector<double>& samples, int iRate) {
    double fPeak = 0.0;
    double fSquares = 0.0;
    for (double s : samples) {
        fPeak = std::max(fPeak, std::abs(s));
        fSquares += s * s;
    }
    const double fRms =
        std::sqrt(fSquares / static_cast<double>(std::max<size_t>(1, samples.size())));
    std::printf("%-16s %5d Hz %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", sName.c_str(), iRate,
                static_cast<double>(samples.size()) / iRate, Decibels(fPeak), Decibels(fRms));
}

int Run(bool bStats, const fs::path& recipeDir, const fs::path& outDir) {
    if (!fs::is_directory(recipeDir)) {
        std::fprintf(stderr, "soundgen: %s is not a directory\n", recipeDir.string().c_str());
        return 1;
    }
    std::vector<fs::path> lstRecipe;
    for (const fs::directory_entry& entry : fs::directory_iterator(recipeDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".snd") {
            lstRecipe.push_back(entry.path());
        }
    }
    if (lstRecipe.empty()) {
        std::fprintf(stderr, "soundgen: no .snd recipes in %s\n", recipeDir.string().c_str());
        return 1;
    }
    std::sort(lstRecipe.begin(), lstRecipe.end());

    // Check every recipe before writing anything, and report all the broken ones at once.
    std::vector<Job> lstJob;
    int iErrors = 0;
    for (const fs::path& path : lstRecipe) {
        try {
            Recipe recipe = RecipeParser::Parse(ReadFile(path), path.string());
            lstJob.push_back({outDir / (path.stem().string() + ".wav"), std::move(recipe)});
        } catch (const std::exception& error) {
            std::fprintf(stderr, "soundgen: error: %s\n", error.what());
            ++iErrors;
        }
    }
    if (iErrors > 0) {
        std::fprintf(stderr, "soundgen: %d malformed recipe(s); nothing written\n", iErrors);
        return 1;
    }

    // Rendering can still find a fault (a recipe that comes out silent); all of it happens
    // before the first file is written.
    std::vector<std::vector<double>> lstSamples;
    for (const Job& job : lstJob) {
        try {
            lstSamples.push_back(Synthesizer::Render(job.recipe));
        } catch (const RecipeError& error) {
            std::fprintf(stderr, "soundgen: error: %s\n", error.what());
            ++iErrors;
        }
    }
    if (iErrors > 0) {
        std::fprintf(stderr, "soundgen: %d recipe(s) cannot meet their level; nothing written\n",
                     iErrors);
        return 1;
    }
    fs::create_directories(outDir);
    for (size_t i = 0; i < lstJob.size(); ++i) {
        const Job& job = lstJob[i];
        WavWriter::Write(job.output.string(), lstSamples[i], job.recipe.rate);
        if (bStats) {
            PrintStats(job.output.stem().string(), lstSamples[i], job.recipe.rate);
        }
    }
    // What each sound is for, which the game's mixer reads to give cues their turn.
    std::ofstream kinds(outDir / "kinds.txt");
    for (const Job& job : lstJob) {
        kinds << job.output.stem().string() << ' ' << LevelPlan::Name(job.recipe.kind)
              << (job.recipe.yields ? " yields" : "") << (job.recipe.biggest ? " biggest" : "")
              << '\n';
    }
    if (!kinds) {
        std::fprintf(stderr, "soundgen: %s cannot be written\n",
                     (outDir / "kinds.txt").string().c_str());
        return 1;
    }
    std::printf("soundgen: wrote %zu sounds to %s\n", lstJob.size(), outDir.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> lstArg(argv + 1, argv + argc);
    const bool bStats = !lstArg.empty() && lstArg.front() == "--stats";
    if (bStats) {
        lstArg.erase(lstArg.begin());
    }
    if (lstArg.size() != 2) {
        std::fprintf(stderr, "usage: soundgen [--stats] <recipe-dir> <out-dir>\n");
        return 2;
    }
    try {
        return Run(bStats, lstArg[0], lstArg[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: error: %s\n", error.what());
        return 1;
    }
}
