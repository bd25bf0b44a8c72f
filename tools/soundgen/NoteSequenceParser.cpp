/*
 * Turns the words of a track's note lines into timed notes appended to that track. The track's
 * running beat count is the write position: ParseNote places notes there and moves it on, and
 * CloseRepeat copies what a bracket enclosed and moves it past the copies. Note length carries
 * over from word to word and line to line, so lines must be fed in order. A malformed word ends in
 * Fail, which throws and leaves the notes already appended in place.
 */
#include "NoteSequenceParser.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "RecipeError.h"

namespace {

constexpr int kMaxRepeat = 256;

// The whole text must be the number, so "1.5a" and an empty text fail. from_chars also reads "inf"
// and "nan", hence the finite check.
bool ParseDouble(const std::string& sText, double& fValue) {
    const char* pEnd = sText.data() + sText.size();
    const auto result = std::from_chars(sText.data(), pEnd, fValue);
    return result.ec == std::errc() && result.ptr == pEnd && std::isfinite(fValue);
}

}  // namespace

// The track is held by reference and must outlive the parser.
NoteSequenceParser::NoteSequenceParser(std::string sFile, Recipe::Track& track, bool bCanHit)
    : m_sFile(std::move(sFile)), m_track(track), m_bCanHit(bCanHit) {}

void NoteSequenceParser::Fail(const std::string& sMessage) const {
    throw RecipeError(m_sFile, m_iLine, sMessage);
}

void NoteSequenceParser::ParseLine(const std::vector<std::string>& words, int iLine) {
    m_iLine = iLine;
    m_lstOpen.clear();
    for (const std::string& sWord : words) {
        // Brackets may touch the notes they enclose: "[C5" and "E5]x2" are fine.
        size_t iBegin = 0;
        while (iBegin < sWord.size() && sWord[iBegin] == '[') {
            // An index rather than a pointer, since the note vector may reallocate before the
            // bracket closes.
            m_lstOpen.push_back({m_track.notes.size(), m_track.beats});
            ++iBegin;
        }
        // Everything from the first ']' goes to CloseRepeat, so "E5]]" is refused; nested repeats
        // need their closings in separate words.
        const size_t iClose = sWord.find(']', iBegin);
        const std::string sNote =
            sWord.substr(iBegin, iClose == std::string::npos ? std::string::npos : iClose - iBegin);
        if (!sNote.empty() && sNote != "|") {
            ParseNote(sNote);
        }
        if (iClose != std::string::npos) {
            CloseRepeat(sWord.substr(iClose));
        }
    }
    if (!m_lstOpen.empty()) {
        Fail("'[' is not closed on this line");
    }
}

void NoteSequenceParser::CloseRepeat(const std::string& sWord) {
    if (m_lstOpen.empty()) {
        Fail("']' without a matching '['");
    }
    int iTimes = 1;
    if (sWord.size() > 1) {
        const char* pBegin = sWord.data() + 2;
        const char* pEnd = sWord.data() + sWord.size();
        const auto result = std::from_chars(pBegin, pEnd, iTimes);
        if (sWord[1] != 'x' || result.ec != std::errc() || result.ptr != pEnd || iTimes < 1 ||
            iTimes > kMaxRepeat) {
            Fail("bad repeat '" + sWord + "': write ']' or ']xN' with N from 1 to " +
                 std::to_string(kMaxRepeat));
        }
    }
    const Open open = m_lstOpen.back();
    m_lstOpen.pop_back();
    // Fixed before the loop appends, so copies are not copied again. For "[C4:1 E4:0.5]x3" opened
    // at beat 4, the span is 1.5: the copies start at 5.5 and 7, and the track ends at 8.5.
    const size_t iLast = m_track.notes.size();
    const double fSpan = m_track.beats - open.beat;
    for (int k = 1; k < iTimes; ++k) {
        for (size_t i = open.firstNote; i < iLast; ++i) {
            Recipe::Note note = m_track.notes[i];
            note.beat += fSpan * k;
            m_track.notes.push_back(note);
        }
    }
    m_track.beats += fSpan * (iTimes - 1);
}

void NoteSequenceParser::ParseNote(const std::string& sWord) {
    std::string sPitch = sWord;
    double fGain = 1.0;
    // The gain is cut off before the length, so a word reads pitch:length*gain; "C4*0.5:2" fails
    // because "0.5:2" is no number.
    const size_t iStar = sPitch.find('*');
    if (iStar != std::string::npos) {
        if (!ParseDouble(sPitch.substr(iStar + 1), fGain) || fGain < 0.0 || fGain > 4.0) {
            Fail("bad note gain in '" + sWord + "': write *G with G from 0 to 4");
        }
        sPitch.resize(iStar);
    }
    const size_t iColon = sPitch.find(':');
    if (iColon != std::string::npos) {
        // Set before the rest check, so "r:2" also makes 2 beats the default for the next note.
        m_fBeats = ParseBeats(sPitch.substr(iColon + 1));
        sPitch.resize(iColon);
    }
    if (sPitch == "r") {
        m_track.beats += m_fBeats;
        return;
    }
    std::vector<double> lstFreq;
    if (sPitch == "x") {
        if (!m_bCanHit) {
            Fail("'x' plays the instrument's own pitch, but it has no freq line");
        }
        lstFreq.push_back(0.0);
    } else {
        size_t iFrom = 0;
        // The <= lets an empty last piece reach ParsePitch, so "C4+" is refused instead of passing
        // as C4.
        while (iFrom <= sPitch.size()) {
            const size_t iPlus = sPitch.find('+', iFrom);
            const size_t iTo = iPlus == std::string::npos ? sPitch.size() : iPlus;
            lstFreq.push_back(ParsePitch(sPitch.substr(iFrom, iTo - iFrom)));
            iFrom = iTo + 1;
        }
    }
    // Chord notes share one start beat; the position advances once, after them all.
    for (double fFreq : lstFreq) {
        m_track.notes.push_back({m_track.beats, m_fBeats, fFreq, fGain});
    }
    m_track.beats += m_fBeats;
}

double NoteSequenceParser::ParseBeats(const std::string& sText) const {
    double fBeats = 0.0;
    const size_t iSlash = sText.find('/');
    bool bOk = false;
    if (iSlash == std::string::npos) {
        bOk = ParseDouble(sText, fBeats);
    } else {
        double fOver = 0.0;
        // The divisor is checked before the division, and the range check below sees the quotient:
        // "512/2" passes as 256.
        bOk = ParseDouble(sText.substr(0, iSlash), fBeats) &&
              ParseDouble(sText.substr(iSlash + 1), fOver) && fOver > 0.0;
        if (bOk) {
            fBeats /= fOver;
        }
    }
    if (!bOk || fBeats <= 0.0 || fBeats > 256.0) {
        Fail("bad note length '" + sText + "': write beats such as 1, 0.5 or 1/3");
    }
    return fBeats;
}

double NoteSequenceParser::ParsePitch(const std::string& sText) const {
    // Scientific pitch names: C4 is middle C, A4 is 440 Hz.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    size_t i = 0;
    int iSemitone = 0;
    if (i < sText.size() && sText[i] >= 'A' && sText[i] <= 'G') {
        iSemitone = kSemitone[sText[i] - 'A'];
        ++i;
        if (i < sText.size() && (sText[i] == '#' || sText[i] == 'b')) {
            iSemitone += sText[i] == '#' ? 1 : -1;
            ++i;
        }
        int iOctave = 0;
        const char* pEnd = sText.data() + sText.size();
        const auto result = std::from_chars(sText.data() + i, pEnd, iOctave);
        if (result.ec == std::errc() && result.ptr == pEnd && iOctave >= 0 && iOctave <= 8) {
            // Octaves turn over at C: A4 gives 12 * 5 + 9 = 69, hence 440 Hz, and Cb4 gives 59,
            // the same as B3.
            const int iMidi = 12 * (iOctave + 1) + iSemitone;
            return 440.0 * std::exp2((iMidi - 69) / 12.0);
        }
    }
    Fail("bad note '" + sText +
         "': write a pitch such as C4, F#5 or Bb3, 'x' for a hit or 'r' "
         "for a rest");
}
