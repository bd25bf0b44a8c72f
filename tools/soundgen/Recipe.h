#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Contour.h"

// One parsed .snd file: plain data, times in seconds, frequencies in Hz, gains linear.
// Blocks keep their line numbers for the checks that can only run once the file is read.
struct Recipe {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class EffectKind { Lowpass, Highpass, Bandpass, Drive, Delay };
    // What the sound is for; each kind has its own loudness target (LevelPlan).
    enum class Kind { Ui, Combat, Event, Music };

    struct Effect {
        EffectKind kind = EffectKind::Lowpass;
        Contour cutoff;         // filters: cutoff over the life of what they process
        double q = 0.707;       // filters: resonance
        double amount = 1.0;    // drive: input gain into the soft clipper
        double time = 0.0;      // delay: seconds between echoes
        double feedback = 0.0;  // delay: each echo's level relative to the one before
        double mix = 0.0;       // delay: level of the first echo against the dry signal
    };

    struct Envelope {
        double attack = 0.003;
        double decay = 0.0;
        double sustain = 1.0;
        double release = 0.01;
    };

    struct Vibrato {
        double rate = 0.0;   // Hz
        double depth = 0.0;  // semitones, peak
        double delay = 0.0;  // seconds before it fades in
    };

    // What one sounding note or layer is made of.
    struct Voice {
        Wave wave = Wave::Sine;
        double gain = 1.0;
        double duty = 0.5;  // square waves only
        Contour freq;       // empty: white noise, or the note's pitch for instruments
        double sweepSemitones = 0.0;
        double sweepTime = 0.0;
        double fmRatio = 0.0;  // 0: no frequency modulation
        Contour fmIndex;
        Envelope env;
        Vibrato vibrato;
        std::vector<Effect> effects;
    };

    // A voice sounding once, at a fixed time.
    struct Layer {
        Voice voice;
        double start = 0.0;
        double length = 0.0;  // gate time; the envelope's release follows it
        uint64_t seed = 0;
        int line = 0;
    };

    struct Instrument {
        std::string name;
        Voice voice;
        int line = 0;
    };

    struct Note {
        double beat = 0.0;   // start, in beats from the top of the sound
        double beats = 1.0;  // gate length in beats
        double freq = 0.0;   // 0: the instrument's own pitch (a drum hit)
        double gain = 1.0;
    };

    struct Track {
        size_t instrument = 0;  // index into instruments
        double gain = 1.0;
        double beats = 0.0;  // length of the whole sequence
        std::vector<Note> notes;
        int line = 0;
    };

    std::string file;  // as named in messages
    int rate = 22050;
    Kind kind = Kind::Combat;
    double trimDb = 0.0;   // against the kind's loudness target
    std::string contact;   // combat: what kind of contact it marks ("ground", "wood" ...)
    bool biggest = false;  // the one sound that stands over its kind (the bomb)
    bool yields = false;   // an event cue that gives way to the others in the mix
    std::string over;      // music: the piece this is an intensity layer of
    uint64_t seed = 1;
    double length = 0.0;     // 0: as long as the voices ring
    double tempo = 0.0;      // beats per minute; needed by tracks
    double loopBeats = 0.0;  // 0: not a loop
    std::vector<Effect> master;
    std::vector<Layer> layers;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
};
