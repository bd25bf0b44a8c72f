/*
 * Turns recipe text into a Recipe in one pass: each line is split into a keyword, arguments and
 * options, and the keyword picks the handler that checks the values and stores them. The handlers
 * share m_block, the kind of block opened last, which decides where voice, effect and note lines
 * go. Order in the text matters: 'sound' comes first because tracks need its tempo, and an
 * instrument must stand above the tracks that name it. An error leaves through Fail, which throws
 * with the current m_iLine, so the first fault ends the parse. Rules that need the whole text wait
 * for Finish.
 */
#include "RecipeParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "LevelPlan.h"
#include "RecipeError.h"

namespace {

// Longest effect or loop worth generating; anything longer is a typo.
constexpr double kMaxSeconds = 120.0;
// Upper limit in Hz for both 'freq' and filter cutoff points, whatever rate the recipe asks for.
constexpr double kMaxFreq = 20000.0;

// ParseLine uses these two sets to choose a handler, and the last branch of each handler takes
// whatever is left. A word added here without its own branch would be read as a vibrato in
// ParseVoiceLine, or as a bandpass in ParseEffect.
const std::set<std::string> kVoiceLines = {"freq", "sweep", "fm", "env", "vibrato"};
const std::set<std::string> kEffectLines = {"lowpass", "highpass", "bandpass", "drive", "delay"};

// The set is sorted, so the words come out in alphabetical order, not in the order they were
// written in the code.
std::string Joined(const std::set<std::string>& words) {
    std::string s;
    for (const std::string& w : words) {
        s += (s.empty() ? "" : ", ") + w;
    }
    return s;
}

}  // namespace

// Each call works on its own parser object, so nothing carries over between files. The line
// counter goes up before the line is parsed, which makes reported line numbers start at 1.
Recipe RecipeParser::Parse(const std::string& sText, const std::string& sFile) {
    RecipeParser parser(sFile);
    // Some editors start UTF-8 files with a byte-order mark; it is not part of the first word.
    const std::string kByteOrderMark = "\xEF\xBB\xBF";
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The mark is three bytes long, hence the 3.
    std::istringstream in(sText.rfind(kByteOrderMark, 0) == 0 ? sText.substr(3) : sText);
    std::string sLine;
    while (std::getline(in, sLine)) {
        ++parser.m_iLine;
        parser.ParseLine(sLine);
    }
    parser.Finish();
    // m_recipe is a member, not a local variable, so without the explicit move the whole recipe
    // would be copied.
    return std::move(parser.m_recipe);
}

RecipeParser::RecipeParser(const std::string& sFile) {
    m_recipe.file = sFile;
}

// Reports whatever m_iLine holds at the moment of the call, which is why Finish sets it to the
// line at fault first. Being [[noreturn]], it lets callers use an iterator or value right after
// the check without an else branch.
void RecipeParser::Fail(const std::string& sMessage) const {
    throw RecipeError(m_recipe.file, m_iLine, sMessage);
}

// The first word is the keyword whatever it contains. For example, "layer sine len=0.2 # thump"
// gives the keyword "layer", one argument "sine" and the option len with the value "0.2". A blank
// or comment-only line leaves the keyword empty, which ParseLine takes as nothing to do.
RecipeParser::Line RecipeParser::Split(const std::string& sText) const {
    Line line;
    std::istringstream in(sText);
    std::string sWord;
    while (in >> sWord) {
        // A '#' that starts a word opens a comment; inside a word it is a sharp (F#4).
        if (sWord[0] == '#') {
            break;
        }
        if (line.keyword.empty()) {
            line.keyword = sWord;
            continue;
        }
        const size_t iEq = sWord.find('=');
        // Words on a 'notes' line stay whole even with a '=' in them, because NoteSequenceParser
        // reads them itself.
        if (iEq == std::string::npos || line.keyword == "notes") {
            line.args.push_back(sWord);
            continue;
        }
        // The split is at the first '=', so a later one belongs to the value. "=5" and "len=" are
        // both refused, so a stored option has a key and a value.
        const std::string sKey = sWord.substr(0, iEq);
        if (sKey.empty() || iEq + 1 == sWord.size()) {
            Fail("bad option '" + sWord + "': write key=value");
        }
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // repeated key shows up.
        if (!line.options.emplace(sKey, sWord.substr(iEq + 1)).second) {
            Fail("option '" + sKey + "' given twice");
        }
    }
    return line;
}

// Both limits are inclusive. Handlers call this before they index line.args, so that the arguments
// they read exist.
void RecipeParser::ExpectArgs(const Line& line, size_t iMin, size_t iMax,
                              const std::string& sUsage) const {
    if (line.args.size() < iMin || line.args.size() > iMax) {
        Fail("'" + line.keyword + "' takes " + sUsage);
    }
}

// Option looks up only the keys it is asked for, so a misspelt key would be silently ignored if
// the handler did not call this.
void RecipeParser::AllowOptions(const Line& line, const std::set<std::string>& known) const {
    for (const auto& [sKey, sValue] : line.options) {
        if (known.count(sKey) == 0) {
            Fail("unknown option '" + sKey + "' for '" + line.keyword + "'" +
                 (known.empty() ? " (it takes none)" : " (it takes " + Joined(known) + ")"));
        }
    }
}

double RecipeParser::Number(const std::string& sText, const std::string& sWhat, double fMin,
                            double fMax) const {
    double fValue = 0.0;
    const char* pEnd = sText.data() + sText.size();
    const auto result = std::from_chars(sText.data(), pEnd, fValue);
    // from_chars stops at the first character it cannot use, so comparing the end pointer is what
    // rejects "12Hz". It also accepts "inf" and "nan"; a nan would slip through the range test
    // below, since both comparisons are false for it.
    if (result.ec != std::errc() || result.ptr != pEnd || !std::isfinite(fValue)) {
        Fail("'" + sText + "' is not a number (" + sWhat + ")");
    }
    if (fValue < fMin || fValue > fMax) {
        std::ostringstream message;
        message << sWhat << " " << sText << " is out of range " << fMin << " to " << fMax;
        Fail(message.str());
    }
    return fValue;
}

// The default is returned without a range check. Callers use this to tell a missing option from a
// given one: length has the default 0 but a minimum of 0.001, so 0 can only mean that it was not
// written.
double RecipeParser::Option(const Line& line, const std::string& sKey, double fDefault, double fMin,
                            double fMax) const {
    const auto it = line.options.find(sKey);
    return it == line.options.end() ? fDefault : Number(it->second, sKey, fMin, fMax);
}

// The value stays a double; callers that need an integer cast it, and their ranges of at most 1e9
// keep that cast exact.
double RecipeParser::WholeOption(const Line& line, const std::string& sKey, double fDefault,
                                 double fMin, double fMax) const {
    const double fValue = Option(line, sKey, fDefault, fMin, fMax);
    if (fValue != std::floor(fValue)) {
        Fail(sKey + " must be a whole number");
    }
    return fValue;
}

// Reads the arguments from iFirst to the end, so 'fm' can pass 1 to skip its ratio. The caller
// must have checked the argument count, or the contour could be empty. Geometric contours are
// asked for only where the minimum is above zero (freq and cutoff); fm indexes may be 0 and are
// not geometric.
Contour RecipeParser::ContourOf(const Line& line, size_t iFirst, const std::string& sWhat,
                                double fMin, double fMax, bool bGeometric) const {
    std::vector<double> points;
    for (size_t i = iFirst; i < line.args.size(); ++i) {
        points.push_back(Number(line.args[i], sWhat, fMin, fMax));
    }
    return Contour(std::move(points), bGeometric);
}

Recipe::Wave RecipeParser::WaveOf(const std::string& sName) const {
    static const std::map<std::string, Recipe::Wave> kWaves = {
        {"sine", Recipe::Wave::Sine},         {"square", Recipe::Wave::Square},
        {"triangle", Recipe::Wave::Triangle}, {"saw", Recipe::Wave::Saw},
        {"noise", Recipe::Wave::Noise},
    };
    const auto it = kWaves.find(sName);
    if (it == kWaves.end()) {
        Fail("unknown wave '" + sName + "' (use sine, square, triangle, saw or noise)");
    }
    return it->second;
}

// Call this only in a Layer or Instrument block: any other block falls through to
// instruments.back(), which is undefined when there are none. The reference points into a vector,
// so it must not be kept past the next push_back.
Recipe::Voice& RecipeParser::CurrentVoice() {
    return m_block == Block::Layer ? m_recipe.layers.back().voice
                                   : m_recipe.instruments.back().voice;
}

void RecipeParser::ParseLine(const std::string& sText) {
    const Line line = Split(sText);
    if (line.keyword.empty()) {
        return;
    }
    if (line.keyword == "sound") {
        ParseSound(line);
    } else if (line.keyword == "layer") {
        ParseLayer(line);
    } else if (line.keyword == "instrument") {
        ParseInstrument(line);
    } else if (line.keyword == "track") {
        ParseTrack(line);
    } else if (line.keyword == "notes") {
        // ParseTrack creates m_notes before it sets Block::Track, so this test also guarantees
        // that the pointer is not null. Several 'notes' lines in a row go to the same parser and
        // so continue the same track.
        if (m_block != Block::Track) {
            Fail("'notes' belongs under a 'track' line");
        }
        AllowOptions(line, {});
        m_notes->ParseLine(line.args, m_iLine);
    } else if (kVoiceLines.count(line.keyword) != 0) {
        ParseVoiceLine(line);
    } else if (kEffectLines.count(line.keyword) != 0) {
        ParseEffect(line);
    } else {
        Fail("unknown line '" + line.keyword + "'");
    }
}

void RecipeParser::ParseSound(const Line& line) {
    // Master effects leave m_block at None, so the master list has to be tested as well to catch
    // an effect line written before 'sound'.
    if (m_bSawSound || m_block != Block::None || !m_recipe.master.empty()) {
        Fail("'sound' must come once, before everything else");
    }
    m_bSawSound = true;
    ExpectArgs(line, 0, 0, "only options");
    AllowOptions(line, {"rate", "kind", "trim", "contact", "biggest", "yields", "over", "seed",
                        "length", "tempo", "loop"});
    m_recipe.rate = static_cast<int>(WholeOption(line, "rate", 22050, 8000, 48000));
    m_recipe.kind = KindOf(line);
    m_recipe.trimDb = Option(line, "trim", 0.0, -LevelPlan::kMaxTrimDb, LevelPlan::kMaxTrimDb);
    if (auto it = line.options.find("contact"); it != line.options.end()) {
        if (m_recipe.kind != Recipe::Kind::Combat) {
            Fail("only combat sounds mark a contact");
        }
        m_recipe.contact = it->second;
    }
    // A whole number from 0 to 1 can only be 0 or 1, so this reads a flag and refuses anything
    // else.
    m_recipe.biggest = WholeOption(line, "biggest", 0, 0, 1) == 1;
    if (m_recipe.biggest && m_recipe.kind == Recipe::Kind::Music) {
        Fail("music cannot be the biggest sound");
    }
    m_recipe.yields = WholeOption(line, "yields", 0, 0, 1) == 1;
    if (m_recipe.yields && m_recipe.kind != Recipe::Kind::Event) {
        Fail("only event cues yield to other cues");
    }
    if (auto it = line.options.find("over"); it != line.options.end()) {
        if (m_recipe.kind != Recipe::Kind::Music) {
            Fail("only music is an intensity layer over a piece");
        }
        m_recipe.over = it->second;
    }
    m_recipe.seed = static_cast<uint64_t>(WholeOption(line, "seed", 1, 0, 1e9));
    m_recipe.length = Option(line, "length", 0.0, 0.001, kMaxSeconds);
    m_recipe.tempo = Option(line, "tempo", 0.0, 20.0, 600.0);
    m_recipe.loopBeats = Option(line, "loop", 0.0, 0.25, 1000.0);
    // A tempo or loop of 0 means not given. Both have minimums above zero, so a written value
    // cannot be mistaken for that.
    if (m_recipe.loopBeats > 0.0 && m_recipe.tempo <= 0.0) {
        Fail("a loop is counted in beats, so it needs a tempo");
    }
    if (m_recipe.loopBeats > 0.0 && m_recipe.length > 0.0) {
        Fail("give either a length or a loop, not both");
    }
    // Without a tempo the loop is 0 by now, and the max only prevents a division by zero; a given
    // tempo is at least 20 and passes unchanged. For example, 64 beats at tempo 120 last 32
    // seconds and pass, while 300 beats last 150 seconds and fail.
    if (m_recipe.loopBeats * 60.0 / std::max(m_recipe.tempo, 1.0) > kMaxSeconds) {
        Fail("the loop is longer than two minutes");
    }
}

Recipe::Kind RecipeParser::KindOf(const Line& line) const {
    static const std::map<std::string, Recipe::Kind> kKinds = {{"ui", Recipe::Kind::Ui},
                                                               {"combat", Recipe::Kind::Combat},
                                                               {"event", Recipe::Kind::Event},
                                                               {"music", Recipe::Kind::Music}};
    auto it = line.options.find("kind");
    if (it == line.options.end()) {
        Fail("say what the sound is for, which sets its loudness: kind=ui|combat|event|music");
    }
    auto kind = kKinds.find(it->second);
    if (kind == kKinds.end()) {
        Fail("unknown kind '" + it->second + "': ui, combat, event or music");
    }
    return kind->second;
}

void RecipeParser::ParseLayer(const Line& line) {
    ExpectArgs(line, 1, 1, "a wave: layer <wave> len=<seconds>");
    AllowOptions(line, {"at", "len", "gain", "duty", "seed"});
    Recipe::Layer layer;
    layer.line = m_iLine;
    layer.voice.wave = WaveOf(line.args[0]);
    layer.start = Option(line, "at", 0.0, 0.0, kMaxSeconds);
    // Option would quietly return its default of 0 for a missing len, so presence is tested
    // separately.
    if (line.options.count("len") == 0) {
        Fail("a layer needs len=<seconds>, how long it is held before its release");
    }
    layer.length = Option(line, "len", 0.0, 0.0005, kMaxSeconds);
    layer.voice.gain = Option(line, "gain", 1.0, 0.0, 4.0);
    // The test is on presence, not value, because the default duty is stored for every wave.
    if (line.options.count("duty") != 0 && layer.voice.wave != Recipe::Wave::Square) {
        Fail("duty is for square waves only");
    }
    layer.voice.duty = Option(line, "duty", 0.5, 0.05, 0.95);
    // The default seed is the layer's position counted from 1, so the third layer gets 3.
    // Synthesizer mixes it with the recipe's seed, which gives layers different noise by default.
    // Inserting a layer higher up shifts the default seeds of those below it and so changes their
    // noise; an explicit seed stays put.
    layer.seed = static_cast<uint64_t>(
        WholeOption(line, "seed", static_cast<double>(m_recipe.layers.size() + 1), 0, 1e9));
    m_recipe.layers.push_back(std::move(layer));
    m_block = Block::Layer;
    // The check for repeated voice lines is per voice, so it starts afresh with each new block.
    m_lstVoiceLines.clear();
}

void RecipeParser::ParseInstrument(const Line& line) {
    ExpectArgs(line, 2, 2, "a name and a wave: instrument <name> <wave>");
    AllowOptions(line, {"gain", "duty"});
    // Names must be unique because ParseTrack takes the first match, which would leave a second
    // instrument of the same name out of reach.
    for (const Recipe::Instrument& other : m_recipe.instruments) {
        if (other.name == line.args[0]) {
            Fail("instrument '" + line.args[0] + "' is already defined on line " +
                 std::to_string(other.line));
        }
    }
    Recipe::Instrument instrument;
    instrument.name = line.args[0];
    instrument.line = m_iLine;
    instrument.voice.wave = WaveOf(line.args[1]);
    instrument.voice.gain = Option(line, "gain", 1.0, 0.0, 4.0);
    if (line.options.count("duty") != 0 && instrument.voice.wave != Recipe::Wave::Square) {
        Fail("duty is for square waves only");
    }
    instrument.voice.duty = Option(line, "duty", 0.5, 0.05, 0.95);
    m_recipe.instruments.push_back(std::move(instrument));
    m_block = Block::Instrument;
    m_lstVoiceLines.clear();
}

void RecipeParser::ParseTrack(const Line& line) {
    ExpectArgs(line, 1, 1, "an instrument name: track <instrument>");
    AllowOptions(line, {"gain"});
    if (m_recipe.tempo <= 0.0) {
        Fail("tracks are counted in beats: give 'sound tempo=<bpm>' first");
    }
    Recipe::Track track;
    track.line = m_iLine;
    track.gain = Option(line, "gain", 1.0, 0.0, 4.0);
    // The track stores an index, not a pointer, so it stays valid when later instruments make the
    // vector grow. Reaching the end means that no name matched.
    size_t i = 0;
    while (i < m_recipe.instruments.size() && m_recipe.instruments[i].name != line.args[0]) {
        ++i;
    }
    if (i == m_recipe.instruments.size()) {
        Fail("no instrument named '" + line.args[0] + "' is defined above");
    }
    track.instrument = i;
    const Recipe::Voice& voice = m_recipe.instruments[i].voice;
    // Decided when the track opens, and final by then: voice lines go only to the newest layer or
    // instrument, so a 'freq' line for this instrument has to stand above the track.
    const bool bCanHit = voice.wave == Recipe::Wave::Noise || !voice.freq.Empty();
    // The old note parser works on an element of m_recipe.tracks, and push_back may move those
    // elements. It is therefore dropped first, and the new one is created only once the track is
    // in its final place in the vector.
    m_notes.reset();
    m_recipe.tracks.push_back(std::move(track));
    m_notes = std::make_unique<NoteSequenceParser>(m_recipe.file, m_recipe.tracks.back(), bCanHit);
    m_block = Block::Track;
}

void RecipeParser::ParseVoiceLine(const Line& line) {
    if (m_block != Block::Layer && m_block != Block::Instrument) {
        Fail("'" + line.keyword + "' belongs under a 'layer' or 'instrument' line");
    }
    // insert returns false in second for a word already in the set, so a second 'env' in one block
    // is an error instead of replacing the first.
    if (!m_lstVoiceLines.insert(line.keyword).second) {
        Fail("'" + line.keyword + "' is given twice for this voice");
    }
    Recipe::Voice& voice = CurrentVoice();
    if (line.keyword == "freq") {
        ExpectArgs(line, 1, 16, "1 to 16 frequencies in Hz");
        AllowOptions(line, {});
        voice.freq = ContourOf(line, 0, "freq", 1.0, kMaxFreq, true);
    } else if (line.keyword == "sweep") {
        ExpectArgs(line, 2, 2, "semitones and seconds: sweep <semitones> <seconds>");
        AllowOptions(line, {});
        voice.sweepSemitones = Number(line.args[0], "sweep semitones", -96.0, 96.0);
        voice.sweepTime = Number(line.args[1], "sweep time", 0.0005, kMaxSeconds);
    } else if (line.keyword == "fm") {
        // The upper limit of 17 is the ratio plus up to 16 indexes.
        ExpectArgs(line, 2, 17, "a ratio and 1 to 16 indexes: fm <ratio> <index>...");
        AllowOptions(line, {});
        if (voice.wave == Recipe::Wave::Noise) {
            Fail("noise has no phase to modulate; fm is for the other waves");
        }
        voice.fmRatio = Number(line.args[0], "fm ratio", 0.01, 32.0);
        voice.fmIndex = ContourOf(line, 1, "fm index", 0.0, 50.0, false);
    } else if (line.keyword == "env") {
        ExpectArgs(line, 4, 4, "attack, decay, sustain and release: env <a> <d> <s> <r>");
        AllowOptions(line, {});
        voice.env.attack = Number(line.args[0], "attack", 0.0, kMaxSeconds);
        voice.env.decay = Number(line.args[1], "decay", 0.0, kMaxSeconds);
        voice.env.sustain = Number(line.args[2], "sustain", 0.0, 1.0);
        voice.env.release = Number(line.args[3], "release", 0.0, kMaxSeconds);
    } else {
        ExpectArgs(line, 2, 2, "a rate and a depth: vibrato <hz> <semitones> [delay=<s>]");
        AllowOptions(line, {"delay"});
        voice.vibrato.rate = Number(line.args[0], "vibrato rate", 0.01, 50.0);
        voice.vibrato.depth = Number(line.args[1], "vibrato depth", 0.0, 24.0);
        voice.vibrato.delay = Option(line, "delay", 0.0, 0.0, kMaxSeconds);
    }
}

// Effects are appended in the order written, and unlike voice lines the same one may appear more
// than once. Inside a track they are refused, because a track has no voice of its own to hold
// them.
void RecipeParser::ParseEffect(const Line& line) {
    if (m_block == Block::Track) {
        Fail("effects for the whole sound go before the first layer, instrument or track");
    }
    Recipe::Effect effect;
    if (line.keyword == "drive") {
        ExpectArgs(line, 1, 1, "an amount: drive <amount>");
        AllowOptions(line, {});
        effect.kind = Recipe::EffectKind::Drive;
        effect.amount = Number(line.args[0], "drive", 0.1, 50.0);
    } else if (line.keyword == "delay") {
        ExpectArgs(line, 3, 3, "time, feedback and mix: delay <seconds> <feedback> <mix>");
        AllowOptions(line, {});
        effect.kind = Recipe::EffectKind::Delay;
        effect.time = Number(line.args[0], "delay time", 0.001, 2.0);
        effect.feedback = Number(line.args[1], "delay feedback", 0.0, 0.95);
        effect.mix = Number(line.args[2], "delay mix", 0.0, 1.5);
    } else {
        ExpectArgs(line, 1, 16, "1 to 16 cutoffs in Hz, and q=<resonance>");
        AllowOptions(line, {"q"});
        effect.kind = line.keyword == "lowpass"    ? Recipe::EffectKind::Lowpass
                      : line.keyword == "highpass" ? Recipe::EffectKind::Highpass
                                                   : Recipe::EffectKind::Bandpass;
        effect.cutoff = ContourOf(line, 0, "cutoff", 10.0, kMaxFreq, true);
        effect.q = Option(line, "q", 0.707, 0.1, 30.0);
    }
    // Before any block has opened, the effect belongs to the whole sound; afterwards it belongs to
    // the newest layer or instrument.
    if (m_block == Block::None) {
        m_recipe.master.push_back(std::move(effect));
    } else {
        CurrentVoice().effects.push_back(std::move(effect));
    }
}

// Runs once after the last line, for rules no single line can settle. Each check points m_iLine at
// the most useful line before failing, since the counter otherwise still stands at the end of the
// text.
void RecipeParser::Finish() {
    if (!m_bSawSound) {
        m_iLine = 1;
        Fail("start with a 'sound kind=...' line: the kind sets how loud the sound is made");
    }
    if (m_recipe.kind == Recipe::Kind::Music && m_recipe.loopBeats <= 0.0) {
        m_iLine = 1;
        Fail("music loops: give it a tempo and a loop");
    }
    // Only layers are checked here: Synthesizer renders them with a note frequency of 0, so a
    // pitched wave has to bring its own, whereas each note of a track passes its frequency along.
    for (const Recipe::Layer& layer : m_recipe.layers) {
        if (layer.voice.wave != Recipe::Wave::Noise && layer.voice.freq.Empty()) {
            m_iLine = layer.line;
            Fail("this layer needs a 'freq' line");
        }
    }
    // Beats are compared with a small tolerance because lengths such as thirds of a beat do not
    // add up exactly in floating point. Without a loop, tracks may differ in length.
    for (const Recipe::Track& track : m_recipe.tracks) {
        // A track that does not fill its loop exactly is a miscounted bar, not a choice: a part
        // that stops early ends with rests.
        if (m_recipe.loopBeats > 0.0 && std::abs(track.beats - m_recipe.loopBeats) > 1e-6) {
            m_iLine = track.line;
            std::ostringstream message;
            message << "this track runs " << track.beats << " beats, but the loop is "
                    << m_recipe.loopBeats;
            Fail(message.str());
        }
    }
    // Instruments alone do not count, because they sound only through a track.
    if (m_recipe.layers.empty() && m_recipe.tracks.empty()) {
        m_iLine = std::max(m_iLine, 1);
        Fail("nothing to play: add a 'layer' or a 'track'");
    }
}
