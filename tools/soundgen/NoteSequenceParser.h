#pragma once
#include <string>
#include <vector>

#include "Recipe.h"

// Reads the `notes` lines of one track, each line carrying on where the previous one ended.
class NoteSequenceParser {
public:
    // bCanHit: whether the instrument can play `x`, a hit at its own pitch.
    NoteSequenceParser(std::string sFile, Recipe::Track& track, bool bCanHit);

    // Appends the notes of one line's words; throws RecipeError naming iLine.
    void ParseLine(const std::vector<std::string>& words, int iLine);

private:
    void ParseNote(const std::string& sWord);
    double ParseBeats(const std::string& sText) const;
    double ParsePitch(const std::string& sText) const;
    void CloseRepeat(const std::string& sWord);
    [[noreturn]] void Fail(const std::string& sMessage) const;

    std::string m_sFile;
    Recipe::Track& m_track;
    bool m_bCanHit;
    double m_fBeats = 1.0;  // length of the previous note, the default for the next
    int m_iLine = 0;
    struct Open {
        size_t firstNote;
        double beat;
    };
    std::vector<Open> m_lstOpen;  // repeats begun on this line and not yet closed
};
