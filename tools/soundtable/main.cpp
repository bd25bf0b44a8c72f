// soundtable: measures every built sound against the level plan and prints one row each.
//
//   soundtable <recipe-dir> <wav-dir>
//
// Each <name>.snd in recipe-dir says what its sound is for; <wav-dir>/<name>.wav is measured as
// it ships: loudness (loudest 100 ms, K-weighted), true peak, spectral centroid, the share of
// power a phone speaker plays well (300 Hz - 3 kHz) and the harsh share above 5 kHz, the attack
// (time to -6 dB of the peak), the duration, and for the sounds of a contact how alike they are
// to the nearest sound of another contact. Music is checked for its level under the combat
// effects and for a seamless loop. Any limit missed is listed and the exit status is 1.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "LoudnessMeter.h"
#include "RecipeParser.h"
#include "SpectrumProfile.h"
#include "WavReader.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string name;
    Recipe recipe;
    WavReader::Sound sound;
    std::unique_ptr<SpectrumProfile> spectrum;
    double loudness = 0, truePeak = 0, attack = 0, seconds = 0;
    double likeness = 0;  // to the nearest sound of another contact; 0 when not a contact
    std::string likest;
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The step from the last sample back to the first, against the largest step inside the
// sound: a loop that jumps further than the sound ever does on its own clicks.
bool SeamlessLoop(const std::vector<double>& s) {
    double fLargest = 0.0;
    for (size_t i = 1; i < s.size(); ++i) {
        fLargest = std::max(fLargest, std::abs(s[i] - s[i - 1]));
    }
    return s.size() > 1 && std::abs(s.front() - s.back()) <= fLargest;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Run(const fs::path& recipeDir, const fs::path& wavDir) {
    std::vector<fs::path> lstRecipe;
    for (const fs::directory_entry& entry : fs::directory_iterator(recipeDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".snd") {
            lstRecipe.push_back(entry.path());
        }
    }
    std::sort(lstRecipe.begin(), lstRecipe.end());
    if (lstRecipe.empty()) {
        std::fprintf(stderr, "soundtable: no .snd recipes in %s\n", recipeDir.string().c_str());
        return 1;
    }

    std::vector<std::string> lstFault;
    std::vector<Row> lstRow;
    for (const fs::path& path : lstRecipe) {
        Row row;
        row.name = path.stem().string();
        try {
            row.recipe = RecipeParser::Parse(ReadFile(path), path.string());
            row.sound = WavReader::Read((wavDir / (row.name + ".wav")).string());
        } catch (const std::exception& error) {
            lstFault.push_back(error.what());
            continue;
        }
        const std::vector<double>& s = row.sound.samples;
        row.loudness = LoudnessMeter::LoudestWindow(s, row.sound.rate);
        row.truePeak = LoudnessMeter::TruePeak(s);
        row.attack = LoudnessMeter::AttackSeconds(s, row.sound.rate);
        row.seconds = static_cast<double>(s.size()) / row.sound.rate;
        row.spectrum = std::make_unique<SpectrumProfile>(s, row.sound.rate);
        lstRow.push_back(std::move(row));
    }
    for (Row& a : lstRow) {
        for (const Row& b : lstRow) {
            if (a.recipe.contact.empty() || b.recipe.contact.empty() ||
                a.recipe.contact == b.recipe.contact) {
                continue;
            }
            const double fLike = a.spectrum->Similarity(*b.spectrum);
            if (fLike > a.likeness) {
                a.likeness = fLike;
                a.likest = b.name;
            }
        }
    }
    std::vector<double> lstCombat;
    for (const Row& row : lstRow) {
        if (row.recipe.kind == Recipe::Kind::Combat) {
            lstCombat.push_back(row.loudness);
        }
    }
    const double fCombat = Median(lstCombat);

    std::printf("%-15s %-6s %6s %6s %6s %7s %5s %5s %6s %-18s %s\n", "sound", "kind", "secs",
                "LUFS", "tpeak", "centre", "mid", ">5k", "attack", "likest or margin",
                "limits missed");
    std::printf("%-15s %-6s %6s %6s %6s %7s %5s %5s %6s\n", "", "", "s", "", "dBFS", "Hz", "%", "%",
                "ms");
    for (const Row& row : lstRow) {
        const Recipe::Kind kind = row.recipe.kind;
        const double fMid = row.spectrum->Share(300.0, 3000.0);
        const double fHigh = row.spectrum->Share(5000.0, 1e9);
        std::vector<std::string> lstMiss;
        char sText[160];
        if (kind == Recipe::Kind::Music) {
            const double fUnder = fCombat - row.loudness;
            if (fUnder < 8.0 || fUnder > 10.0) {
                std::snprintf(sText, sizeof sText, "%.1f dB under combat, not 8-10", fUnder);
                lstMiss.push_back(sText);
            }
            if (!SeamlessLoop(row.sound.samples)) {
                lstMiss.push_back("the loop clicks");
            }
        } else {
            const double fTarget = LevelPlan::TargetLufs(kind);
            if (std::abs(row.loudness - fTarget) > LevelPlan::kToleranceDb) {
                std::snprintf(sText, sizeof sText, "loudness %+.1f dB off %.0f",
                              row.loudness - fTarget, fTarget);
                lstMiss.push_back(sText);
            }
            if (fHigh >= LevelPlan::kMaxShareAbove5k) {
                lstMiss.push_back("harsh above 5 kHz");
            }
            if (row.seconds > LevelPlan::MaxSeconds(kind)) {
                std::snprintf(sText, sizeof sText, "longer than %.1f s",
                              LevelPlan::MaxSeconds(kind));
                lstMiss.push_back(sText);
            }
            if ((kind == Recipe::Kind::Ui || kind == Recipe::Kind::Combat) &&
                row.attack > LevelPlan::kMaxAttackSeconds) {
                lstMiss.push_back("slow attack");
            }
        }
        if (row.truePeak > LevelPlan::kMaxTruePeakDb) {
            lstMiss.push_back("true peak over -3");
        }
        if (kind == Recipe::Kind::Combat && fMid < LevelPlan::kMinMidShare) {
            lstMiss.push_back("too little 300 Hz-3 kHz");
        }
        if (!row.recipe.contact.empty()) {
            if (row.likeness > LevelPlan::kMaxContactLikeness) {
                lstMiss.push_back("like " + row.likest);
            }
        }
        // The contact's nearest neighbour, or for music its margin under the combat effects.
        std::string sLike;
        if (!row.recipe.contact.empty()) {
            sLike = row.recipe.contact + ": " + row.likest + " " +
                    std::to_string(static_cast<int>(row.likeness * 100)) + "%";
        } else if (kind == Recipe::Kind::Music) {
            std::snprintf(sText, sizeof sText, "%.1f dB under combat", fCombat - row.loudness);
            sLike = sText;
        }
        std::string sMissed;
        for (const std::string& m : lstMiss) {
            sMissed += (sMissed.empty() ? "" : "; ") + m;
        }
        std::printf("%-15s %-6s %6.2f %6.1f %6.1f %7.0f %5.0f %5.0f %6.1f %-18s %s\n",
                    row.name.c_str(), LevelPlan::Name(kind), row.seconds, row.loudness,
                    row.truePeak, row.spectrum->Centroid(), fMid * 100, fHigh * 100,
                    row.attack * 1000, sLike.c_str(), sMissed.c_str());
        if (!lstMiss.empty()) {
            lstFault.push_back(row.name + ": " + sMissed);
        }
    }
    std::printf(
        "combat median %.1f LUFS; targets: ui %.0f, combat %.0f, event %.0f (each +-%.0f), "
        "music %.0f; true peak <= %.0f dBFS\n",
        fCombat, LevelPlan::TargetLufs(Recipe::Kind::Ui),
        LevelPlan::TargetLufs(Recipe::Kind::Combat), LevelPlan::TargetLufs(Recipe::Kind::Event),
        LevelPlan::kToleranceDb, LevelPlan::TargetLufs(Recipe::Kind::Music),
        LevelPlan::kMaxTruePeakDb);
    for (const std::string& fault : lstFault) {
        std::fprintf(stderr, "soundtable: %s\n", fault.c_str());
    }
    return lstFault.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundtable <recipe-dir> <wav-dir>\n");
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundtable: error: %s\n", error.what());
        return 1;
    }
}
