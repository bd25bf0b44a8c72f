// soundtable: measures every built sound against the level plan and prints one row each.
//
//   soundtable <recipe-dir> <wav-dir>
//
// Each <name>.snd in recipe-dir says what its sound is for; <wav-dir>/<name>.wav is measured as
// it ships: loudness (loudest 100 ms, K-weighted), true peak, spectral centroid, the share of
// power a phone speaker plays well (300 Hz - 3 kHz) and the harsh share above 5 kHz, the attack
// (time to -6 dB of the peak), the duration, the loudness an effect loses through a phone
// speaker's 400 Hz cut, and for the sounds of a contact how alike they are to the nearest other
// contact sound; then the likeness of every pair of contact sounds. Music is checked for its
// level under the combat effects, for a seamless loop and for no silent breath in it; the biggest
// sound for standing over every other. Any limit missed is listed and the exit status is 1.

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
#include "StateVariableFilter.h"
#include "WavReader.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string name;
    Recipe recipe;
    WavReader::Sound sound;
    std::unique_ptr<SpectrumProfile> spectrum;
    double loudness = 0, truePeak = 0, attack = 0, seconds = 0;
    double speakerLoss = 0;  // dB lost through the speaker's cut
    double likeness = 0;     // to the nearest other contact sound; 0 when not a contact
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

// The loudness a sound loses on a small speaker: through a two-pole high-pass at its cut.
double SpeakerLoss(const std::vector<double>& s, int iRate, double fLoudness) {
    StateVariableFilter filter(StateVariableFilter::Mode::Highpass, 0.7071);
    filter.SetCutoff(LevelPlan::kSpeakerCutHz, iRate);
    std::vector<double> cut(s.size());
    std::transform(s.begin(), s.end(), cut.begin(), [&](double x) { return filter.Process(x); });
    return fLoudness - LoudnessMeter::LoudestWindow(cut, iRate);
}

// Every pair of contact sounds, in percent, so a recipe's nearest neighbours show at a glance.
void PrintLikeness(const std::vector<const Row*>& lstContact) {
    if (lstContact.empty()) {
        return;
    }
    std::printf("\nlikeness of contact sounds, %% (limit %.0f)\n%-18s",
                LevelPlan::kMaxContactLikeness * 100, "");
    for (size_t j = 0; j < lstContact.size(); ++j) {
        std::printf(" %5zu", j + 1);
    }
    std::printf("\n");
    for (size_t i = 0; i < lstContact.size(); ++i) {
        std::printf("%2zu %-15s", i + 1, lstContact[i]->name.c_str());
        for (const Row* other : lstContact) {
            if (other == lstContact[i]) {
                std::printf("     -");
            } else {
                std::printf(" %5.1f", lstContact[i]->spectrum->Similarity(*other->spectrum) * 100);
            }
        }
        std::printf("\n");
    }
}

// How far the quietest 200 ms of a loop, the seam included, falls under its median 200 ms: a
// silent breath marks every repeat.
double LoopDipDb(const std::vector<double>& s, int iRate) {
    const auto iWindow = static_cast<size_t>(0.2 * iRate);
    if (s.size() < 2 * iWindow) {
        return 0.0;
    }
    std::vector<double> lstLevel;
    double fSum = 0.0;
    for (size_t i = 0; i < iWindow; ++i) {
        fSum += s[i] * s[i];
    }
    for (size_t i = 0; i < s.size(); ++i) {
        lstLevel.push_back(10.0 * std::log10(fSum / static_cast<double>(iWindow) + 1e-12));
        const double fIn = s[(i + iWindow) % s.size()];
        fSum = std::max(0.0, fSum + fIn * fIn - s[i] * s[i]);
    }
    const double fQuietest = *std::min_element(lstLevel.begin(), lstLevel.end());
    return Median(lstLevel) - fQuietest;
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
        if (row.recipe.kind != Recipe::Kind::Music) {
            row.speakerLoss = SpeakerLoss(s, row.sound.rate, row.loudness);
        }
        lstRow.push_back(std::move(row));
    }
    std::vector<const Row*> lstContact;
    const Row* pBiggest = nullptr;
    int iBiggest = 0;
    for (const Row& row : lstRow) {
        if (!row.recipe.contact.empty()) {
            lstContact.push_back(&row);
        }
        if (row.recipe.biggest) {
            pBiggest = &row;
            ++iBiggest;
        }
    }
    if (iBiggest > 1) {
        lstFault.push_back("more than one sound says it is the biggest");
    }
    for (Row& a : lstRow) {
        for (const Row* pB : lstContact) {
            const Row& b = *pB;
            if (a.recipe.contact.empty() || &a == &b) {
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

    std::printf("%-15s %-6s %6s %6s %6s %7s %5s %5s %6s %5s %-22s %s\n", "sound", "kind", "secs",
                "LUFS", "tpeak", "centre", "mid", ">5k", "attack", "hp400", "likest or margin",
                "limits missed");
    std::printf("%-15s %-6s %6s %6s %6s %7s %5s %5s %6s %5s\n", "", "", "s", "", "dBFS", "Hz", "%",
                "%", "ms", "dB");
    for (const Row& row : lstRow) {
        const Recipe::Kind kind = row.recipe.kind;
        const double fMid = row.spectrum->Share(300.0, 3000.0);
        const double fHigh = row.spectrum->Share(5000.0, 1e9);
        std::vector<std::string> lstMiss;
        char sText[160];
        std::string sLayer;  // for a layer: its piece and the level of both together
        if (kind == Recipe::Kind::Music) {
            // A layer is measured as it is heard: over its piece, at its full level.
            const Row* pPiece = row.recipe.over.empty() ? &row : nullptr;
            for (const Row& other : lstRow) {
                if (!row.recipe.over.empty() && other.name == row.recipe.over &&
                    other.recipe.kind == Recipe::Kind::Music && other.recipe.over.empty()) {
                    pPiece = &other;
                }
            }
            // Beats rarely come to whole samples: a layer may be a sample off per repeat, which
            // the mixer takes up by following the piece's position.
            const size_t iLayer = row.sound.samples.size();
            const size_t iPiece = pPiece ? pPiece->sound.samples.size() : 0;
            const size_t iRepeats = (iPiece + iLayer / 2) / iLayer;
            const size_t iOff =
                std::max(iPiece, iRepeats * iLayer) - std::min(iPiece, iRepeats * iLayer);
            if (!pPiece || pPiece->sound.rate != row.sound.rate || iRepeats == 0 ||
                iOff > iRepeats) {
                lstMiss.push_back("not a layer whose length divides its piece's");
                pPiece = &row;
            }
            double fHeard = row.loudness;
            if (pPiece != &row) {
                std::vector<double> sum = pPiece->sound.samples;
                for (size_t i = 0; i < sum.size(); ++i) {
                    sum[i] += row.sound.samples[i % iLayer];
                }
                fHeard = LoudnessMeter::LoudestWindow(sum, row.sound.rate);
            }
            const double fUnder = fCombat - fHeard;
            if (pPiece != &row) {
                std::snprintf(sText, sizeof sText, "over %s: %.1f dB under", pPiece->name.c_str(),
                              fUnder);
                sLayer = sText;
            }
            if (fUnder < 8.0 || fUnder > 10.0) {
                std::snprintf(sText, sizeof sText, "%.1f dB under combat, not 8-10", fUnder);
                lstMiss.push_back(sText);
            }
            if (!SeamlessLoop(row.sound.samples)) {
                lstMiss.push_back("the loop clicks");
            }
            if (const double fDip = LoopDipDb(row.sound.samples, row.sound.rate);
                row.recipe.over.empty() && fDip > LevelPlan::kMaxMusicDipDb) {
                std::snprintf(sText, sizeof sText, "a breath %.1f dB under its level", fDip);
                lstMiss.push_back(sText);
            }
        } else {
            const double fTarget = LevelPlan::RecipeTargetLufs(row.recipe) - row.recipe.trimDb;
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
            if (row.speakerLoss > LevelPlan::kMaxSpeakerLossDb) {
                std::snprintf(sText, sizeof sText, "loses %.1f dB through %.0f Hz", row.speakerLoss,
                              LevelPlan::kSpeakerCutHz);
                lstMiss.push_back(sText);
            }
        }
        if (pBiggest && &row != pBiggest && kind != Recipe::Kind::Music &&
            row.loudness >= pBiggest->loudness) {
            lstMiss.push_back("as loud as " + pBiggest->name + ", the biggest");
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
            std::snprintf(sText, sizeof sText, "%s: %s %.1f%%", row.recipe.contact.c_str(),
                          row.likest.c_str(), row.likeness * 100);
            sLike = sText;
        } else if (!sLayer.empty()) {
            sLike = sLayer;
        } else if (kind == Recipe::Kind::Music) {
            std::snprintf(sText, sizeof sText, "%.1f dB under combat", fCombat - row.loudness);
            sLike = sText;
        }
        std::string sMissed;
        for (const std::string& m : lstMiss) {
            sMissed += (sMissed.empty() ? "" : "; ") + m;
        }
        std::printf("%-15s %-6s %6.2f %6.1f %6.1f %7.0f %5.1f %5.1f %6.1f %5.1f %-22s %s\n",
                    row.name.c_str(), LevelPlan::Name(kind), row.seconds, row.loudness,
                    row.truePeak, row.spectrum->Centroid(), fMid * 100, fHigh * 100,
                    row.attack * 1000, row.speakerLoss, sLike.c_str(), sMissed.c_str());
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
    PrintLikeness(lstContact);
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
