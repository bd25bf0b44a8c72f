#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NoteSequenceParser.h"
#include "Recipe.h"

// Reads the text of a .snd file into a Recipe, checking every value as it goes.
class RecipeParser {
public:
    // Throws RecipeError naming sFile and the line at fault.
    static Recipe Parse(const std::string& sText, const std::string& sFile);

private:
    enum class Block { None, Layer, Instrument, Track };

    // One line split into words, with key=value options apart from plain arguments.
    struct Line {
        std::string keyword;
        std::vector<std::string> args;
        std::map<std::string, std::string> options;
    };

    explicit RecipeParser(const std::string& sFile);
    void ParseLine(const std::string& sText);
    void Finish();

    void ParseSound(const Line& line);
    void ParseLayer(const Line& line);
    void ParseInstrument(const Line& line);
    void ParseTrack(const Line& line);
    void ParseVoiceLine(const Line& line);
    void ParseEffect(const Line& line);

    Line Split(const std::string& sText) const;
    void ExpectArgs(const Line& line, size_t iMin, size_t iMax, const std::string& sUsage) const;
    void AllowOptions(const Line& line, const std::set<std::string>& known) const;
    double Number(const std::string& sText, const std::string& sWhat, double fMin,
                  double fMax) const;
    double Option(const Line& line, const std::string& sKey, double fDefault, double fMin,
                  double fMax) const;
    double WholeOption(const Line& line, const std::string& sKey, double fDefault, double fMin,
                       double fMax) const;
    Contour ContourOf(const Line& line, size_t iFirst, const std::string& sWhat, double fMin,
                      double fMax, bool bGeometric) const;
    Recipe::Kind KindOf(const Line& line) const;
    Recipe::Wave WaveOf(const std::string& sName) const;
    Recipe::Voice& CurrentVoice();
    [[noreturn]] void Fail(const std::string& sMessage) const;

    Recipe m_recipe;
    int m_iLine = 0;
    Block m_block = Block::None;
    bool m_bSawSound = false;
    std::set<std::string> m_lstVoiceLines;  // voice lines already given in the current block
    std::unique_ptr<NoteSequenceParser> m_notes;
};
