#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/SFXPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "platform/ui/UiRect.h"
#include "scenes/GameScenes.h"
#include "scenes/TitleSceneBuilder.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/TestEngine.h"

namespace {

// Looked up on each call because every test builds its own engine; a kept reference would outlive
// it. Call it only while an engine exists.
AudioSystem& Audio() {
    return *Engine::Current().GetSystem<AudioSystem>();
}

struct Loudest {
    const AudioClip* clip = nullptr;
    size_t at = 0;  // the sample with the highest level
    int level = 0;
};

// The strict comparison keeps the first of several equal peaks, and a silent or empty clip gives
// level 0 at sample 0. Working in int matters for -32768, whose absolute value 32768 does not fit
// an int16_t.
Loudest PeakOf(const AudioClip* clip) {
    Loudest l{clip};
    const std::vector<int16_t>& s = clip->samples();
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(static_cast<int>(s[i])) > l.level) {
            l.level = std::abs(static_cast<int>(s[i]));
            l.at = i;
        }
    return l;
}

// Every built sound, split into loops (music) and one-shots (effects).
void LoadAll(std::vector<Loudest>& music, std::vector<Loudest>& effects) {
    // One sound known to exist leads to the directory that holds the others.
    const std::filesystem::path dir =
        std::filesystem::path(Resources::FindFile("sound/click", {".wav"})).parent_path();
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller has to
    // check the sizes of both lists itself.
    ASSERT_FALSE(dir.empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".wav")
            continue;
        // Clips are loaded by resource name without extension, so click.wav is asked for as
        // "sound/click".
        const AudioClip* clip = Audio().LoadClip("sound/" + entry.path().stem().string());
        ASSERT_NE(clip, nullptr) << entry.path();
        (clip->length() > 5.f ? music : effects).push_back(PeakOf(clip));
    }
}

// The loudest recorded sample between two times, in seconds after the sample iFrom.
int LoudestRecorded(size_t iFrom, double from, double to) {
    // The recording has one sample per frame, so at 44100 Hz the time 0.2 s lies 8820 entries
    // after iFrom. A span beyond the end of the recording is cut off, and a span wholly beyond it
    // yields 0, the same as silence.
    const std::vector<int16_t>& rec = Audio().Recording();
    const double fRate = Audio().rate();
    int iLoudest = 0;
    for (size_t i = iFrom + static_cast<size_t>(from * fRate);
         i < std::min(rec.size(), iFrom + static_cast<size_t>(to * fRate)); ++i)
        iLoudest = std::max(iLoudest, std::abs(static_cast<int>(rec[i])));
    return iLoudest;
}

// Seconds from tTap to the recording's first audible sample (above -60 dBFS), and from there
// to half the level of the loudest sample that follows within 0.1 s.
struct Response {
    // Both stay at -1 when nothing audible follows the tap. Since -1 would pass any upper limit,
    // callers must also check that the latency is not negative.
    double latency = -1;
    double attack = -1;
};
Response ResponseAfter(double tTap) {
    const std::vector<int16_t>& rec = Audio().Recording();
    const double fRate = Audio().rate();
    // This counts from the zero of Time::realTime, so tTap must be read from that clock.
    const auto iTap = static_cast<size_t>(tTap * fRate);
    Response r;
    // Full scale is 32768 and -60 dB is a thousandth of it, about 32.8, so 34 is the first level
    // that counts as audible.
    for (size_t i = iTap; i < rec.size(); ++i)
        if (std::abs(static_cast<int>(rec[i])) > 33) {
            r.latency = static_cast<double>(i) / fRate - tTap;
            const size_t iEnd = std::min(rec.size(), i + static_cast<size_t>(0.1 * fRate));
            int iPeak = 0;
            for (size_t k = i; k < iEnd; ++k)
                iPeak = std::max(iPeak, std::abs(static_cast<int>(rec[k])));
            // Doubling the sample avoids the rounding of iPeak / 2: with a peak of 101 a sample of
            // 50 is still too low and 51 is enough. The peak itself lies in the window, so this
            // loop always finds an attack.
            for (size_t k = i; k < iEnd; ++k)
                if (2 * std::abs(static_cast<int>(rec[k])) >= iPeak) {
                    r.attack = static_cast<double>(k - i) / fRate;
                    break;
                }
            break;
        }
    return r;
}

// The longest a tap may wait for its sound: one device buffer, the limiter's look-ahead, and a
// millisecond of the sound's own onset.
double MaxLatency() {
    return (Audio().bufferFrames() + static_cast<double>(Mixer::kLookAhead)) / Audio().rate() +
           0.001;
}

}  // namespace

// Lines up the worst case on purpose: for each loop, two of the three loudest effects are timed so
// that their peaks fall on the same frame as the music's peak. The mixer must then get through
// without clipping a sample.
TEST(AudioMixTest, TheLoudestEffectsOnTheLoudestMusicPeakNeverClip) {
    TestEngine t;
    std::vector<Loudest> music, effects;
    LoadAll(music, effects);
    ASSERT_GE(music.size(), 4u);
    ASSERT_GE(effects.size(), 3u);
    std::sort(effects.begin(), effects.end(),
              [](const Loudest& a, const Loudest& b) { return a.level > b.level; });
    // The indexes reach up to 2, which is why at least three effects are required above.
    const std::pair<size_t, size_t> pairs[] = {{0, 1}, {0, 2}, {1, 2}};

    float fWorstRawSum = 0;  // what the plain sum would have reached: the case must be real
    // Levels here are fractions of full scale, so anything above 1 could not be stored in 16 bits.
    for (const Loudest& m : music) {
        SCOPED_TRACE(m.clip->name());
        Mixer mixer(Audio().rate());
        mixer.Start(0, m.clip->samples(), 1.f, true);
        const size_t iLoop = m.clip->samples().size();
        size_t iRendered = 0;
        std::vector<int16_t> out;
        for (auto [ia, ib] : pairs) {
            const Loudest& a = effects[ia];
            const Loudest& b = effects[ib];
            // Both effects' loudest samples land on the music's, on its next pass.
            const size_t iLead = std::max(a.at, b.at);
            size_t iTarget = m.at;
            // The effects can't start in frames already rendered, so the target moves on by whole
            // loops until the lead fits. With a loop of 1000 frames, the music's peak at 100,
            // nothing rendered and a lead of 500, the target becomes 1100 and 600 frames of music
            // come first.
            while (iTarget < iRendered + iLead)
                iTarget += iLoop;
            // Render counts frames while the buffer counts samples, two for each frame, left and
            // right.
            out.resize(2 * (iTarget - iLead - iRendered));
            mixer.Render(out.data(), iTarget - iLead - iRendered);
            mixer.Start(1, a.clip->samples(), 1.f, false, 0, iLead - a.at);
            mixer.Start(2, b.clip->samples(), 1.f, false, 0, iLead - b.at);
            const size_t iTail = static_cast<size_t>(Audio().rate()) / 2;
            out.resize(2 * iTail);
            mixer.Render(out.data(), iTail);
            // Counts the frames this mixer has rendered over all pairs; the next pair's target is
            // worked out from it, so it must match the two Render calls exactly.
            iRendered = iTarget - iLead + iTail;

            // Adds up the same three signals without the mixer. At i equal to iLead the music
            // index comes back to m.at and both effects are at their peaks; outside its own length
            // an effect adds 0.
            for (size_t i = 0; i < iLead + a.clip->samples().size(); ++i) {
                auto at = [&](const Loudest& e, size_t iStart) {
                    const std::vector<int16_t>& s = e.clip->samples();
                    return i >= iStart && i - iStart < s.size() ? s[i - iStart] / 32768.f : 0.f;
                };
                const size_t iMusic = (iTarget - iLead + i) % iLoop;
                const float fSum =
                    m.clip->samples()[iMusic] / 32768.f + at(a, iLead - a.at) + at(b, iLead - b.at);
                fWorstRawSum = std::max(fWorstRawSum, std::abs(fSum));
            }
        }
        EXPECT_EQ(mixer.clippedSamples(), 0u);
    }
    EXPECT_GT(fWorstRawSum, 1.f) << "a plain sum of these would not clip: the test proves nothing";
}

// Below the limiter's reach the mixer may only shift the sound: sample i of the clip has to come
// out at frame i + kLookAhead, equal on both sides.
TEST(AudioMixTest, AQuietMixPassesUnchangedOnlyDelayedByTheLookAhead) {
    TestEngine t;
    const AudioClip* clip = Audio().LoadClip("sound/hit0");
    ASSERT_NE(clip, nullptr);
    Mixer mixer(Audio().rate());
    mixer.Start(5, clip->samples(), 1.f, false);
    // The extra frames push out the end of the clip, which the look-ahead still holds back when
    // the last input has been read.
    const size_t iFrames = clip->samples().size() + Mixer::kLookAhead;
    std::vector<int16_t> out(2 * iFrames);
    mixer.Render(out.data(), iFrames);
    int iWorst = 0;
    for (size_t i = 0; i < clip->samples().size(); ++i) {
        iWorst = std::max(iWorst, std::abs(out[2 * (i + Mixer::kLookAhead)] - clip->samples()[i]));
        ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    }
    // One step of 16 bits is allowed for rounding.
    EXPECT_LE(iWorst, 1);
    EXPECT_FALSE(mixer.Playing(5));  // a one-shot frees its channel when it ends
}

// A steady level shows the ramp plainly: it must leave without a jump, and a paused sound must
// come back where it left off.
TEST(AudioMixTest, PausingAndStoppingFadeOverOneBlockInsteadOfCutting) {
    const std::vector<int16_t> steady(20000, 16000);
    constexpr size_t kBlock = 256;
    for (bool bStop : {true, false}) {
        SCOPED_TRACE(bStop ? "stop" : "pause");
        Mixer mixer(44100);
        mixer.Start(3, steady, 1.f, false);
        // Both renders after the stop or pause go into this buffer and overwrite the first one, so
        // the checks below see just the fade and the frames that were held back.
        std::vector<int16_t> out(2 * (kBlock + Mixer::kLookAhead));
        mixer.Render(out.data(), kBlock);
        if (bStop)
            mixer.Stop(3);
        else
            mixer.Pause(3, true);
        mixer.Render(out.data(), kBlock);                          // the fade
        mixer.Render(out.data() + 2 * kBlock, Mixer::kLookAhead);  // and what the limiter held
        int iLargestStep = 0;
        for (size_t i = 2; i < out.size(); i += 2)
            iLargestStep = std::max(iLargestStep, std::abs(out[i] - out[i - 2]));
        // A straight ramp from 16000 to 0 over 256 frames falls by 62.5 a frame. The integer
        // division gives 62, and 2 more are allowed for rounding, so a step of 64 still passes
        // while a hard cut would show as 16000.
        EXPECT_LE(iLargestStep, 16000 / static_cast<int>(kBlock) + 2);
        EXPECT_EQ(out[out.size() - 2], 0);
        // A paused channel still counts as playing, because it keeps its place; a stopped one is
        // free.
        EXPECT_EQ(mixer.Playing(3), !bStop);
        if (!bStop) {
            mixer.Pause(3, false);
            std::vector<int16_t> back(2 * kBlock);
            mixer.Render(back.data(), kBlock);  // the ramp back up
            // The first block holds the ramp, so full level is looked for at the end of the
            // second.
            mixer.Render(back.data(), kBlock);
            EXPECT_EQ(back[back.size() - 2], 16000);
        }
    }
}

TEST(AudioMixTest, OneEffectStartedTwiceAtOnceSoundsOnceAndLaterAgain) {
    TestEngine t;
    Node* node = Node::Create("speaker");
    auto* source = node->AddComponent<AudioSource>();
    const AudioClip* clip = Audio().LoadClip("sound/armorcrash");
    ASSERT_NE(clip, nullptr);
    const int iPeak = PeakOf(clip).level;
    Audio().StartRecording();
    // Later spans are measured from here, so samples already recorded don't matter.
    const auto iFrom = Audio().Recording().size();
    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    t.Seconds(0.2f);
    source->PlayOneShot(clip);  // a hit a moment later is a hit of its own
    t.Seconds(0.1f);
    // The count goes up with every call, including the one that added no sound.
    EXPECT_EQ(Audio().CountPlayed("sound/armorcrash"), 3);
    // Two copies summed in step would reach about twice the peak of one.
    EXPECT_NEAR(LoudestRecorded(iFrom, 0, 0.2), iPeak, 2);
    EXPECT_GT(LoudestRecorded(iFrom, 0.2, 0.3), iPeak / 2);
}

// Renders as a device does, a buffer at a time.
std::vector<int16_t> RenderSeconds(Mixer& mixer, double fSeconds) {
    constexpr size_t kBuffer = 256;
    const auto iFrames = static_cast<size_t>(fSeconds * mixer.rate()) / kBuffer * kBuffer;
    std::vector<int16_t> out(2 * iFrames);
    for (size_t i = 0; i < iFrames; i += kBuffer)
        mixer.Render(out.data() + 2 * i, kBuffer);
    return out;
}

// Steady levels show plainly in the output which sounds play at once.
TEST(AudioMixTest, AtALevelUpTheBonusCueLeadsAndTheOthersWaitTheirTurnOrGo) {
    constexpr int kRate = 44100;
    const std::vector<int16_t> chime(kRate / 2, 2000), fanfare(kRate * 14 / 10, 4000),
        bonus(kRate * 14 / 10, 8000), call(kRate * 3, 8000);
    using Kind = Mixer::Outcome::Kind;
    Mixer mixer(kRate);
    // In one buffer, as a gem that levels the player up starts them.
    EXPECT_EQ(mixer.StartOneShot(4, chime, 1.f, 0, Mixer::Role::YieldingCue, 1).kind,
              Kind::Started);
    const Mixer::Outcome fanfareOut =
        mixer.StartOneShot(5, fanfare, 1.f, 0, Mixer::Role::YieldingCue, 2);
    EXPECT_EQ(fanfareOut.kind, Kind::Waits);
    EXPECT_EQ(fanfareOut.startFrame, chime.size());
    const Mixer::Outcome bonusOut = mixer.StartOneShot(6, bonus, 1.f, 0, Mixer::Role::Cue, 3);
    EXPECT_EQ(bonusOut.kind, Kind::Started);
    EXPECT_EQ(bonusOut.cut, std::vector<int>{4});  // the chime had begun: it goes

    const std::vector<int16_t> out = RenderSeconds(mixer, 3);
    auto at = [&](double fSeconds) { return out[2 * static_cast<size_t>(fSeconds * kRate)]; };
    EXPECT_EQ(at(0.1), 8000);  // the bonus cue alone
    EXPECT_EQ(at(1.3), 8000);
    EXPECT_EQ(at(1.5), 4000);  // then the fanfare, once the bonus cue is over
    EXPECT_EQ(at(2.9), 0);

    // A yielding cue that would wait too long goes.
    mixer.StartOneShot(6, call, 1.f, 0, Mixer::Role::Cue, 3);
    EXPECT_EQ(mixer.StartOneShot(5, fanfare, 1.f, 0, Mixer::Role::YieldingCue, 2).kind,
              Kind::Dropped);
}

TEST(AudioMixTest, EffectsStartedTogetherShareABudgetAndARepeatMerges) {
    constexpr int kRate = 44100;
    const std::vector<int16_t> thud(kRate / 4, 16384);  // peaks at half of full scale
    using Kind = Mixer::Outcome::Kind;
    Mixer mixer(kRate, 256);
    struct Case {
        size_t family;
        size_t delay;
        Kind kind;
        float gain;
    };
    const Case cases[] = {
        {1, 0, Kind::Started, 1.f},     // a clang
        {2, 10, Kind::Started, 0.7f},   // the punch of the same kill fits in what is left
        {1, 40, Kind::Merged, 1.f},     // another clang at once: the same sound
        {3, 60, Kind::Started, 0.25f},  // nothing left: as low as an effect goes
        {4, 80, Kind::Dropped, 0.f},    // a fourth in one buffer
        {1, 2000, Kind::Merged, 1.f},   // still within 50 ms of the first clang
    };
    int iChannel = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const Mixer::Outcome o =
            mixer.StartOneShot(iChannel++, thud, 1.f, c.delay, Mixer::Role::Effect, c.family);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_FLOAT_EQ(o.gain, c.gain);
    }
    RenderSeconds(mixer, 0.1);
    // 60 ms after the first, a clang is a clang of its own again.
    EXPECT_EQ(mixer.StartOneShot(iChannel, thud, 1.f, 0, Mixer::Role::Effect, 1).kind,
              Kind::Started);
}

TEST(AudioMixTest, TheMusicAndNewEffectsStepBackUnderACue) {
    constexpr int kRate = 44100;
    const std::vector<int16_t> music(kRate, 10000), silentCue(kRate / 2, 0), tick(100, 1000);
    Mixer mixer(kRate);
    mixer.Start(0, music, 1.f, true);
    mixer.StartOneShot(4, silentCue, 1.f, 0, Mixer::Role::Cue, 1);
    EXPECT_FLOAT_EQ(mixer.StartOneShot(5, tick, 1.f, 0, Mixer::Role::Effect, 2).gain, 0.63f);
    // The bomb is never lowered to fit, and stands over its own kills the same way.
    const std::vector<int16_t> loud(kRate, 30000), blast(kRate, 8000);
    Mixer full(kRate);
    full.StartOneShot(6, loud, 1.f, 0, Mixer::Role::Effect, 2);
    EXPECT_FLOAT_EQ(full.StartOneShot(4, blast, 1.f, 0, Mixer::Role::Biggest, 3).gain, 1.f);
    Mixer battle(kRate);
    battle.StartOneShot(4, blast, 1.f, 0, Mixer::Role::Biggest, 3);
    EXPECT_FLOAT_EQ(battle.StartOneShot(5, tick, 1.f, 300, Mixer::Role::Effect, 4).gain, 0.63f);
    const std::vector<int16_t> out = RenderSeconds(mixer, 2);
    auto at = [&](double fSeconds) { return out[2 * static_cast<size_t>(fSeconds * kRate)]; };
    EXPECT_NEAR(at(0.4), 6300, 60);  // 4 dB down under the cue
    EXPECT_NEAR(at(1.9), 10000, 60);
    EXPECT_GT(at(0.55), 6300);  // let back gradually, not in a step
    EXPECT_LT(at(0.55), 9000);
}

TEST(AudioMixTest, TheSoundsKindsGiveTheBonusCueTheLeadInTheRealMix) {
    TestEngine t;
    Node* node = Node::Create("speaker");
    auto* source = node->AddComponent<AudioSource>();
    const AudioClip* bonus = Audio().LoadClip("sound/bonusready");
    const AudioClip* fanfare = Audio().LoadClip("sound/levelup");
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(fanfare, nullptr);
    Audio().StartRecording();
    const size_t iFrom = Audio().Recording().size();
    source->PlayOneShot(fanfare);
    source->PlayOneShot(bonus);
    t.Seconds(bonus->length() + 0.1f);
    // The fanfare started first and yields, so what plays is the bonus cue alone.
    const std::vector<int16_t>& rec = Audio().Recording();
    const std::vector<int16_t>& s = bonus->samples();
    size_t iStart = iFrom;
    while (iStart < rec.size() && rec[iStart] == 0)
        ++iStart;
    ASSERT_GT(rec.size(), iStart + s.size());
    size_t iFirst = 0;
    while (s[iFirst] == 0)
        ++iFirst;
    int iWorst = 0;
    for (size_t i = 0; i + iFirst < s.size(); ++i)
        iWorst = std::max(iWorst, std::abs(rec[iStart + i] - s[iFirst + i]));
    EXPECT_LE(iWorst, 2);
}

TEST(AudioMixTest, AnIntensityLayerJoinsTheMusicInStep) {
    constexpr int kRate = 44100;
    std::vector<int16_t> piece(4000), layer(1000);
    for (size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<int16_t>((i % 1000) * 10);
    std::copy(piece.begin(), piece.begin() + 1000, layer.begin());
    Mixer mixer(kRate);
    mixer.Start(0, piece, 1.f, true);
    RenderSeconds(mixer, 0.1);  // the piece is well into a repeat when the layer joins
    mixer.StartFollowing(1, layer, 1.f, 0);
    const std::vector<int16_t> out = RenderSeconds(mixer, 0.5);
    const size_t iRendered = static_cast<size_t>(0.1 * kRate) / 256 * 256;
    int iWorst = 0;
    for (size_t k = out.size() / 2 - 4000; k < out.size() / 2; ++k) {
        const size_t iMixed = iRendered + k - Mixer::kLookAhead;
        iWorst = std::max(iWorst, std::abs(out[2 * k] - 2 * piece[iMixed % piece.size()]));
    }
    EXPECT_LE(iWorst, 2);  // the layer doubles the piece sample for sample
}

TEST(AudioMixTest, TheMatchMusicsLayerFollowsTheWavesAndAChargeAndTheTitleHasNone) {
    TestEngine t;
    GameScenes::BuildPersistentServices();
    SFXPlayer* sfx = SFXPlayer::Instance();
    ASSERT_NE(sfx, nullptr);
    sfx->PlayMusic("bg0");
    ASSERT_NE(sfx->layerSource->clip(), nullptr);
    EXPECT_TRUE(sfx->layerSource->isPlaying());
    EXPECT_EQ(sfx->layerSource->volume(), 0.f);  // a match starts on the piece alone
    const std::pair<int, float> waves[] = {{0, 0.f}, {3, 0.f}, {4, 0.55f}, {7, 0.8f}, {9, 1.f}};
    for (auto [iWave, fShare] : waves) {
        sfx->FollowWave(iWave, 10);
        EXPECT_FLOAT_EQ(sfx->layerSource->volume(), fShare) << "wave " << iWave;
    }
    sfx->FollowWave(4, 10);
    sfx->MusicSting();
    EXPECT_FLOAT_EQ(sfx->layerSource->volume(), 1.f);
    t.Seconds(4.5f);
    EXPECT_FLOAT_EQ(sfx->layerSource->volume(), 0.55f);
    sfx->MusicFadeOut();  // the match ends: the layer fades with the piece
    t.Seconds(0.5f);
    EXPECT_LT(sfx->layerSource->volume(), 0.55f * sfx->musicSource->volume() + 1e-4f);
    sfx->PlayMusic("login");
    EXPECT_EQ(sfx->layerSource->clip(), nullptr);
    EXPECT_FALSE(sfx->layerSource->isPlaying());
}

// The piece with its layer at full, less the piece alone, is the layer, sample for sample.
TEST(AudioMixTest, TheLastWaveHearsTheLayerInStepWithThePiece) {
    auto record = [](bool bLayer) {
        TestEngine t;
        GameScenes::BuildPersistentServices();
        SFXPlayer* sfx = SFXPlayer::Instance();
        Audio().StartRecording();
        sfx->PlayMusic("bg0");
        sfx->FollowWave(bLayer ? 9 : 0, 10);
        const size_t iFrom = Audio().Recording().size();
        t.Seconds(1.5f);
        return std::vector<int16_t>(Audio().Recording().begin() + static_cast<long>(iFrom),
                                    Audio().Recording().end());
    };
    const std::vector<int16_t> with = record(true), without = record(false);
    TestEngine t;
    const AudioClip* layer = Audio().LoadClip("sound/bg0_drive");
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(std::min(with.size(), without.size()), static_cast<size_t>(Audio().rate()));
    // Past the fade-in, within the layer's first repeat; the piece starts within a buffer.
    double fBest = 0;
    for (size_t iStart = 0; iStart < 2 * static_cast<size_t>(Audio().bufferFrames()); ++iStart) {
        double fDot = 0, fA = 0, fB = 0;
        for (size_t i = Audio().rate() / 2; i < static_cast<size_t>(Audio().rate()); ++i) {
            const double d = with[iStart + i] - without[iStart + i];
            const double l = layer->samples()[i];
            fDot += d * l;
            fA += d * d;
            fB += l * l;
        }
        ASSERT_GT(fA, 0.0) << "the layer is not heard";
        fBest = std::max(fBest, fDot / std::sqrt(fA * fB));
    }
    EXPECT_GT(fBest, 0.95);
}

TEST(AudioMixTest, MusicFadesInWhereItsFileStartsLoud) {
    TestEngine t;
    const AudioClip* music = Audio().LoadClip("sound/login");
    ASSERT_NE(music, nullptr);
    // The loop's tail rings on over its first samples: started bare, it would click.
    ASSERT_GT(std::abs(static_cast<int>(music->samples()[0])), 300);
    Audio().StartRecording();
    // Read before the channel starts, so the first window begins at the music's very first
    // samples.
    const double tStart = Time::realTime;
    Audio().PlayOnChannel(0, *music, true, 1.f);
    t.Seconds(0.5f);
    const auto iStart = static_cast<size_t>(tStart * Audio().rate());
    EXPECT_LT(LoudestRecorded(iStart, 0, 0.002), 40);  // under -58 dBFS: no click
    // Without this a channel that never played would pass the check for silence too.
    EXPECT_GT(LoudestRecorded(iStart, 0.3, 0.5), 1000);
}

TEST(AudioLatencyTest, TheStartButtonsClickSoundsWithinABufferOfTheTap) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // stored values.
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                        ("crownkeep_audio_test_" + std::to_string(getpid()));
    KeyValueStore::SetDirectory(prefs.string());
    KeyValueStore::Close();
    KeyValueStore::SetInt("PrivacyAgreed", 1);
    Scenes::Register("TitleScene", [] { TitleSceneBuilder::Build(); });
    Scenes::Register("GameScene", [] {});
    {
        // The inner block ends the engine before the store is closed and its directory removed.
        TestEngine t;
        t.LoadSceneNow("TitleScene");
        t.Frames(2);
        SFXPlayer::Instance()->musicSource->SetVolume(0);  // only the click is heard
        Audio().StartRecording();
        t.Frames(3);
        Node* start = nullptr;
        for (const auto& obj : Engine::Current().Objects())
            if (obj->name == "StartButton")
                start = obj.get();
        ASSERT_NE(start, nullptr);
        t.Tap(start->GetComponent<UiRect>()->GetScreenRect().center());
        // The tap is handled in this frame, and the time is read after it; the six frames that
        // follow give the click time to reach the recording.
        t.Frames(1);
        const double tTap = Time::realTime;
        t.Frames(6);
        ASSERT_EQ(Audio().CountPlayed("sound/click"), 1);
        const Response r = ResponseAfter(tTap);
        // Also fails when no sound was found, since the latency is then -1.
        EXPECT_GE(r.latency, 0);
        EXPECT_LE(r.latency, MaxLatency());
        EXPECT_LE(r.attack, 0.005);
    }
    KeyValueStore::Close();
    std::filesystem::remove_all(prefs);
}

TEST(AudioLatencyTest, AThrowsWhooshSoundsWithinABufferOfTheTap) {
    MatchFixture match;
    SFXPlayer::Instance()->musicSource->SetVolume(0);
    Audio().StartRecording();
    match.t.Frames(3);
    match.TapWorld({0, 3.5f});
    match.t.Frames(1);
    const double tTap = Time::realTime;
    match.t.Frames(6);
    ASSERT_EQ(match.SoundCount("throw"), 1);
    const Response r = ResponseAfter(tTap);
    EXPECT_GE(r.latency, 0);
    EXPECT_LE(r.latency, MaxLatency());
    EXPECT_LE(r.attack, 0.005);
}

// With a device, sounds decode beside the game: a loop started before its clip is ready
// plays once it is, with the very samples the silent backend decodes; a channel halted
// while it waits stays quiet.
TEST(AudioDeviceTest, ALoopStartedWhileItsClipDecodesPlaysOnceItIsReady) {
    // The engine's own AudioSystem supplies the reference samples; the second one, built here, is
    // the one under test.
    TestEngine t;
    const AudioClip* reference = Audio().LoadClip("sound/login");
    ASSERT_NE(reference, nullptr);
    // SDL reads the hint when it opens audio, so it has to be set before the AudioSystem is
    // constructed.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioSystem device(false);
    if (device.silent())
        GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    const AudioClip* music = device.LoadClip("sound/login");
    ASSERT_NE(music, nullptr);
    device.PlayOnChannel(0, *music, true, 1.f);
    device.PlayOnChannel(1, *music, true, 1.f);
    device.HaltChannel(1);
    // Decoding runs beside this thread and may already be done, so either state is right here.
    EXPECT_TRUE(device.ChannelWaiting(0) || device.ChannelPlaying(0));
    EXPECT_FALSE(device.ChannelWaiting(1) || device.ChannelPlaying(1));
    EXPECT_EQ(music->samples(), reference->samples());  // waits for the worker
    // The waiting loop is started from this call, which is why the clip has to be ready before it.
    device.OnPollInput();
    EXPECT_FALSE(device.ChannelWaiting(0));
    EXPECT_TRUE(device.ChannelPlaying(0));
    EXPECT_FALSE(device.ChannelPlaying(1));
    // A start that was halted before it sounded is counted as well.
    EXPECT_EQ(device.CountPlayed("sound/login"), 2);
}

// The page fetches the sounds after the title. A sound the sound list names loads before its
// file is there: on a channel it waits, as an effect it is silent, and once its file arrives
// the waiting channel plays it. A name the list lacks is missing until a file of that name
// arrives. Heard through the recording, then through a device, which decodes beside the game.
TEST(AudioDeviceTest, ASoundOnItsWayWaitsAndPlaysOnceItArrives) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("crownkeep_late_sounds_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "sound");
    std::ofstream(root / "sound" / "kinds.txt") << "late music\nlatehit combat\n";
    const std::string sMusic = Resources::FindFile("sound/login", {".wav"});
    const std::string sHit = Resources::FindFile("sound/armorcrash", {".wav"});
    ASSERT_FALSE(sMusic.empty() || sHit.empty());
    Resources::SetRoots(root.string());
    for (const bool bDevice : {false, true}) {
        SCOPED_TRACE(bDevice ? "device" : "recording");
        for (const char* sName : {"late", "latehit", "unlisted"})
            std::filesystem::remove(root / "sound" / (std::string(sName) + ".wav"));
        TestEngine t;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::unique_ptr<AudioSystem> device;
        if (bDevice) {
            device = std::make_unique<AudioSystem>(false);
            if (device->silent())
                GTEST_SKIP() << "no audio device, not even SDL's dummy one";
        } else {
            Audio().StartRecording();
        }
        AudioSystem& audio = bDevice ? *device : Audio();
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                t.Frames(1);
                if (bDevice)
                    device->OnPollInput();
            }
        };
        const AudioClip* music = audio.LoadClip("sound/late");
        const AudioClip* hit = audio.LoadClip("sound/latehit");
        ASSERT_TRUE(music && hit);
        EXPECT_FALSE(music->arrived());
        EXPECT_EQ(audio.LoadClip("sound/unlisted"), nullptr);
        EXPECT_EQ(audio.clipCount(), 2u);

        Node* node = Node::Create("speaker");
        auto* source = node->AddComponent<AudioSource>();
        audio.PlayOnChannel(0, *music, true, 1.f);
        audio.PlayOneShot(*source, *hit, 1.f);
        frames(10);
        EXPECT_TRUE(audio.ChannelWaiting(0));
        EXPECT_FALSE(audio.ChannelPlaying(0));
        EXPECT_TRUE(music->samples().empty());
        if (!bDevice) {
            EXPECT_EQ(LoudestRecorded(0, 0, Time::realTime), 0);
        }

        std::filesystem::copy_file(sMusic, root / "sound" / "late.wav");
        std::filesystem::copy_file(sHit, root / "sound" / "latehit.wav");
        std::filesystem::copy_file(sHit, root / "sound" / "unlisted.wav");
        for (const char* sName : {"sound/late", "sound/latehit", "sound/unlisted"})
            audio.SoundArrived(sName);
        EXPECT_FALSE(music->samples().empty());  // waits for a device's worker
        EXPECT_FALSE(hit->samples().empty());
        frames(1);
        EXPECT_FALSE(audio.ChannelWaiting(0));
        EXPECT_TRUE(audio.ChannelPlaying(0));
        EXPECT_NE(audio.LoadClip("sound/unlisted"), nullptr);
        if (!bDevice) {
            const auto iHeard = Audio().Recording().size();
            frames(30);
            EXPECT_GT(LoudestRecorded(iHeard, 0.3, 0.5), 1000);
        }
    }
    Resources::SetRoots("");
    std::filesystem::remove_all(root);
}
