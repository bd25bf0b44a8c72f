/*
 * Takes sounds from file to output: LoadClip finds a file and has it decoded, the play calls hand
 * the samples to the Mixer, and the mix leaves through SDL2_mixer's music hook or, without a
 * device, into a recording. The mixer is shared with the device's callback, so playing, pausing
 * and stopping reach it under m_mutex; the clips and the waiting list are not touched by that
 * callback. A channel whose clip is not decoded yet waits in m_waiting until OnPollInput starts
 * it. The mixer keeps pointers to the clips' samples, so these must stay in place while they
 * sound.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Resources.h"

namespace {
constexpr int kRate = 44100;  // twice the sounds' own rate: the conversion is exact
// Small buffers keep a tap's sound within a few milliseconds of the tap. Browsers schedule
// audio coarsely and would stutter on the smallest.
#ifdef __EMSCRIPTEN__
constexpr int kBufferFrames = 512;
#else
constexpr int kBufferFrames = 256;
#endif
// Music starts from silence instead of at full level mid-phrase.
constexpr float kMusicFadeInSeconds = 0.25f;

// Case counts, and a name that is nothing but the extension does not match.
bool IsWav(const std::string& sFile) {
    return sFile.size() > 4 && sFile.compare(sFile.size() - 4, 4, ".wav") == 0;
}
}  // namespace

AudioSystem::AudioSystem(bool bSilent)
    : m_bSilent(bSilent), m_iRate(kRate), m_iBufferFrames(kBufferFrames) {
    if (!m_bSilent) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
            m_bSilent = true;
        } else {
            // The device may pick another rate, the one thing it was allowed to change, so the
            // rate is read back: decoding and the mixer both count in it.
            int iRate = kRate, iChannels = 2;
            Uint16 format = AUDIO_S16SYS;
            Mix_QuerySpec(&iRate, &format, &iChannels);
            m_iRate = iRate;
        }
    }
    m_mixer = std::make_unique<Mixer>(m_iRate, static_cast<size_t>(m_iBufferFrames));
    if (const char* sLog = std::getenv("CROWNKEEP_SOUND_LOG"); sLog && *sLog) {
        m_soundLog.open(sLog);
        if (!m_soundLog)
            Log::Warning(std::string("The sound log '") + sLog + "' cannot be written");
    }
    // Hooked only once the mixer exists, since the callback may run on the audio thread from here
    // on.
    if (!m_bSilent)
        Mix_HookMusic(&AudioSystem::FillDevice, this);
    // Pushed from the highest down because AcquireChannel takes from the back: channel 0 is handed
    // out first, then 1.
    for (int i = kReserved - 1; i >= 0; --i)
        m_freeChannels.push_back(i);
    m_oneShotOwner.assign(Mixer::kChannels, nullptr);
    m_oneShotClip.assign(Mixer::kChannels, nullptr);
}

AudioSystem::~AudioSystem() {
    if (m_soundLog.is_open())
        m_soundLog << "limiter " << m_mixer->limitedFrames() << " of " << m_mixer->renderedFrames()
                   << " frames, clipped " << m_mixer->clippedSamples() << "\n";
    if (!m_bSilent) {
        // Unhooked and closed before the members are destroyed, as the callback reaches the mixer
        // through this object.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::FillDevice(void* pSelf, unsigned char* pStream, int iBytes) {
    auto* self = static_cast<AudioSystem*>(pSelf);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    // A frame is two 16-bit samples, 4 bytes: a stream of 1024 bytes asks for 256 frames.
    self->m_mixer->Render(reinterpret_cast<int16_t*>(pStream),
                          static_cast<size_t>(iBytes) / (2 * sizeof(int16_t)));
}

// Streams the file through SDL's converter into mono 16-bit samples at iRate. A failure comes back
// as a warning with no samples instead of being logged here, since this may run on a worker;
// Decode logs it when it collects the result.
AudioSystem::Decoded AudioSystem::DecodeWav(const std::string& sFile, int iRate) {
    // SDL's converters are not safe to build on two threads at once: decodings take turns.
    static std::mutex s_converting;
    std::lock_guard<std::mutex> lock(s_converting);
    Decoded out;
    SDL_AudioSpec wav;
    Uint8* pBuffer = nullptr;
    Uint32 iLength = 0;
    if (!SDL_LoadWAV(sFile.c_str(), &wav, &pBuffer, &iLength)) {
        out.sWarning = "Sound file '" + sFile + "' could not be read: " + SDL_GetError();
        return out;
    }
    // Converted a piece at a time straight into the samples: a whole-file conversion buffer
    // would hold several times the music piece at once.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, iRate);
    if (!stream) {
        out.sWarning = "Sound file '" + sFile + "' has a format that cannot be played";
        SDL_FreeWAV(pBuffer);
        return out;
    }
    // Bytes of one frame over all its channels, 4 for 16-bit stereo. The lower bounds of 1 here
    // and below keep a malformed header from causing a division by zero.
    const size_t iFrameBytes =
        static_cast<size_t>(std::max<int>(1, wav.channels)) * SDL_AUDIO_BITSIZE(wav.format) / 8;
    const auto iFramesIn = static_cast<double>(iLength / std::max<size_t>(1, iFrameBytes));
    // An estimate that saves regrowing the vector: 22050 frames at 22050 Hz reserve 44100 samples
    // at 44100 Hz, and 1024 to spare. The real length is whatever the converter delivers.
    out.samples.reserve(static_cast<size_t>(iFramesIn * iRate / std::max(1, wav.freq)) + 1024);
    constexpr Uint32 kPiece = 1 << 16;
    std::vector<int16_t> got(kPiece);
    bool bOk = true;
    auto drain = [&] {
        // Zero means the converter has nothing more for now and ends the loop; a negative count is
        // an error, which also ends the feeding loop below through bOk.
        while (int iGot = SDL_AudioStreamGet(stream, got.data(),
                                             static_cast<int>(got.size() * sizeof(int16_t)))) {
            if (iGot < 0) {
                bOk = false;
                return;
            }
            out.samples.insert(out.samples.end(), got.begin(),
                               got.begin() + iGot / static_cast<int>(sizeof(int16_t)));
        }
    };
    // The last piece is whatever remains: 150000 bytes go in as 65536, 65536 and 18928. Draining
    // after each one keeps the converter's own buffer small.
    for (Uint32 at = 0; bOk && at < iLength; at += kPiece) {
        bOk = SDL_AudioStreamPut(stream, pBuffer + at,
                                 static_cast<int>(std::min(kPiece, iLength - at))) == 0;
        drain();
    }
    // The converter holds back some input until it sees what follows; the flush releases that
    // tail, so it has to be drained once more.
    bOk = bOk && SDL_AudioStreamFlush(stream) == 0;
    drain();
    SDL_FreeAudioStream(stream);
    SDL_FreeWAV(pBuffer);
    if (!bOk) {
        // A partly converted sound is dropped whole, so a failed file looks the same to callers
        // whichever step failed: no samples and a warning.
        out.samples.clear();
        out.sWarning = "Sound file '" + sFile + "' could not be converted: " + SDL_GetError();
    }
    return out;
}

AudioSystem::Decoded AudioSystem::DecodeFile(const std::string& sFile) const {
    if (IsWav(sFile))
        return DecodeWav(sFile, m_iRate);
    Decoded out;
    // SDL2_mixer converts to the format of an open device, and there is none here: the clip stays
    // empty, without a warning.
    if (m_bSilent)
        return out;
    // Compressed files (the browser's) through SDL2_mixer, in the device's stereo format.
    Mix_Chunk* chunk = Mix_LoadWAV(sFile.c_str());
    if (!chunk) {
        out.sWarning = "Sound file '" + sFile + "' could not be read: " + Mix_GetError();
        return out;
    }
    const auto* pStereo = reinterpret_cast<const int16_t*>(chunk->abuf);
    out.samples.resize(chunk->alen / (2 * sizeof(int16_t)));
    // The two sides are averaged as int, so the sum cannot overflow: 30000 and 20000 add up to
    // 50000, past the 16-bit range, and give 25000.
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>((pStereo[2 * i] + pStereo[2 * i + 1]) / 2);
    Mix_FreeChunk(chunk);
    return out;
}

// Fills the clip's samples and length, from its worker's result if there is one and otherwise by
// decoding on the calling thread, so either way the caller may be held up.
void AudioSystem::Decode(const AudioClip& clip) const {
    Decoded decoded;
    if (auto it = m_decoding.find(&clip); it != m_decoding.end()) {
        decoded = it->second.get();  // waits for the worker if it is still at it
        // A future gives its result only once; with the entry gone, Decoding reports the clip as
        // done.
        m_decoding.erase(it);
    } else {
        decoded = DecodeFile(clip.file());
    }
    if (!decoded.sWarning.empty())
        Log::Warning(decoded.sWarning);
    clip.m_samples = std::move(decoded.samples);
    // In seconds: 88200 samples at 44100 Hz last 2.
    clip.m_fLength = static_cast<float>(clip.m_samples.size()) / static_cast<float>(m_iRate);
}

bool AudioSystem::DecodeBeside(const AudioClip& clip) {
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare.
    (void)clip;
    return false;
#else
    if (m_bSilent || !IsWav(clip.file()))
        return false;
    try {
        // The worker gets its own copies of the file name and rate, and so touches neither the
        // clip nor the system while the game goes on using them.
        m_decoding.emplace(&clip,
                           std::async(std::launch::async, [file = clip.file(), rate = m_iRate] {
                               // On a busy processor the frames come first.
                               SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
                               return DecodeWav(file, rate);
                           }));
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread to be had: decoded when first needed instead
    }
#endif
}

// The wait of zero seconds only asks and does not block. A finished result that nobody has
// collected yet counts as no longer decoding.
bool AudioSystem::Decoding(const AudioClip& clip) const {
    auto it = m_decoding.find(&clip);
    return it != m_decoding.end() &&
           it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Also true for a clip that was never given to a worker, and for one whose decoding failed: that
// one starts with no samples instead of waiting forever.
bool AudioSystem::Ready(const AudioClip& clip) const {
    return clip.arrived() && !Decoding(clip);
}

void AudioSystem::StartDecoded() {
    // Leaders first: a layer starts in step with its leader only once that plays.
    std::erase_if(m_waiting, [&](const Waiting& w) {
        // Returning true removes the entry, so a sound leaves the list in the same step that
        // starts it.
        if (w.iLeader >= 0 || !Ready(*w.clip))
            return false;
        const std::vector<int16_t>& samples = w.clip->samples();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mixer->Start(w.iChannel, samples, w.fVolume, w.bLoop, w.bLoop ? kMusicFadeInSeconds : 0.f,
                       FramesToNextBuffer());
        // Start resets the voice, so a pause asked for during the wait is applied after it.
        if (w.bPaused)
            m_mixer->Pause(w.iChannel, true);
        return true;
    });
    // The channels left after the first pass, copied because the list changes while the second one
    // runs. If channel 1 has just started and channel 2 follows it, only 2 is listed here, so 2
    // starts in this same call; had 1 still been waiting, 2 would stay.
    std::vector<int> lstWaiting;
    for (const Waiting& w : m_waiting)
        lstWaiting.push_back(w.iChannel);
    std::erase_if(m_waiting, [&](const Waiting& w) {
        if (w.iLeader < 0 || !Ready(*w.clip) ||
            std::find(lstWaiting.begin(), lstWaiting.end(), w.iLeader) != lstWaiting.end())
            return false;
        const std::vector<int16_t>& samples = w.clip->samples();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mixer->StartFollowing(w.iChannel, samples, w.fVolume, w.iLeader);
        return true;
    });
}

// The clip stays owned by m_clips, and entries that hold one are not removed, so the returned
// pointer lasts as long as the system. Null means missing.
const AudioClip* AudioSystem::LoadClip(const std::string& sPath) {
    auto it = m_clips.find(sPath);
    if (it != m_clips.end())
        return it->second.get();
    std::string file = Resources::FindFile(sPath, {".wav", ".ogg"});
    std::unique_ptr<AudioClip> clip;
    if (!file.empty()) {
        clip = std::make_unique<AudioClip>(sPath, file, *this);
        // With a device, a sound that cannot be decoded here is known now and counts as
        // missing; one decoded beside the game that fails is told then and plays nothing.
        if (!m_bSilent && !DecodeBeside(*clip) && clip->samples().empty())
            clip.reset();
    } else {
        // With no file found, the list alone tells a sound still on its way from one that does not
        // exist.
        ReadSoundList();
        if (m_listed.contains(sPath))
            clip = std::make_unique<AudioClip>(sPath, std::string(), *this);  // on its way
    }
    const AudioClip* raw = clip.get();
    m_clips[sPath] = std::move(clip);  // a missing sound is remembered as missing
    return raw;
}

void AudioSystem::SoundArrived(const std::string& sPath) {
    auto it = m_clips.find(sPath);
    if (it == m_clips.end())
        return;  // found when it is first looked up
    if (!it->second) {
        m_clips.erase(it);  // looked up again next time
        return;
    }
    AudioClip& clip = *it->second;
    if (clip.arrived())
        return;
    // The clip object is kept and only given its file, because sources and waiting channels may
    // already point to it.
    clip.m_sFile = Resources::FindFile(sPath, {".wav", ".ogg"});
    if (clip.arrived() && !m_bSilent)
        DecodeBeside(clip);
}

void AudioSystem::Record(const AudioClip& clip, bool bOneShot) {
    // Kept for tests and diagnostics; a long session must not grow it without bound.
    constexpr size_t kMaxLog = 20000;
    // Dropping the older half in one go makes the shift rare: at 20000 entries the first 10000 go.
    // CountPlayed therefore counts only what is still kept.
    if (m_log.size() >= kMaxLog)
        m_log.erase(m_log.begin(), m_log.begin() + kMaxLog / 2);
    m_log.push_back({clip.name(), bOneShot, Time::frame});
}

int AudioSystem::CountPlayed(const std::string& sClip) const {
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                          [&](const Played& p) { return p.sClip == sClip; }));
}

void AudioSystem::StartRecording() {
    if (!m_bSilent)
        return;
    m_bRecording = true;
    // Begun 2 seconds into the game at 44100 Hz, the recording opens with 88200 silent samples.
    // From then on its size is the moment, in game frames, up to which it has been mixed.
    m_recording.clear();
    // The recording's clock is the game's: its first sample is the present moment.
    m_recording.assign(static_cast<size_t>(std::llround(Time::realTime * m_iRate)), 0);
}

size_t AudioSystem::clippedSamples() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mixer->clippedSamples();
}

// Takes no lock, because its callers already hold m_mutex and a std::mutex must not be locked
// twice by one thread.
size_t AudioSystem::FramesToNextBuffer() const {
    if (!m_bRecording)
        return 0;
    // A device picks a new sound up at its next buffer; the recording does the same.
    const auto iNow = static_cast<size_t>(std::llround(Time::realTime * m_iRate));
    const auto iBuffer = static_cast<size_t>(m_iBufferFrames);
    // Rounds up to a whole buffer. With buffers of 256, the present at 1000 and 812 samples
    // recorded, the next boundary is 1024 and the sound is delayed by 212 frames; a present of
    // exactly 1024 is its own boundary.
    const size_t iNext = (iNow + iBuffer - 1) / iBuffer * iBuffer;
    return iNext > m_recording.size() ? iNext - m_recording.size() : 0;
}

void AudioSystem::OnPollInput() {
    // Done before the mixing below, so a sound that has become ready can already be part of the
    // buffers mixed now.
    if (!m_waiting.empty())
        StartDecoded();
    if (!m_bRecording)
        return;
    const auto iNow = static_cast<size_t>(std::llround(Time::realTime * m_iRate));
    const auto iBuffer = static_cast<size_t>(m_iBufferFrames);
    std::vector<int16_t> stereo(2 * iBuffer);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only whole buffers are mixed and the rest is left for a later call: from 812 samples with
    // the present at 1100, one buffer of 256 brings it to 1068, and the next would pass the
    // present.
    while (m_recording.size() + iBuffer <= iNow) {
        m_mixer->Render(stereo.data(), iBuffer);
        // Render writes the same sample to both sides, so the left one is the whole mix.
        for (size_t i = 0; i < iBuffer; ++i)
            m_recording.push_back(stereo[2 * i]);
    }
}

int AudioSystem::AcquireChannel() {
    // The play calls take -1 as a channel that plays nothing.
    if (m_freeChannels.empty())
        return -1;
    int c = m_freeChannels.back();
    m_freeChannels.pop_back();
    return c;
}

void AudioSystem::ReleaseChannel(int iChannel) {
    // A source that never got a channel passes -1, which is ignored. A channel must come back only
    // once: listed twice, it would be handed to two sources.
    if (iChannel >= 0 && iChannel < kReserved)
        m_freeChannels.push_back(iChannel);
}

void AudioSystem::PlayOnChannel(int iChannel, const AudioClip& clip, bool bLoop, float fVolume) {
    // Recorded before any check, so a silent run or a source without a channel still counts as
    // having played the clip.
    Record(clip, false);
    if (iChannel < 0 || !Hearing())
        return;
    // A new play replaces one still waiting on this channel; left in the list, the old one would
    // start later over the new.
    std::erase_if(m_waiting, [&](const Waiting& w) { return w.iChannel == iChannel; });
    if (!Ready(clip)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mixer->Stop(iChannel);  // what played before gives way at once, as it would
        m_waiting.push_back({iChannel, &clip, bLoop, fVolume, false, -1});
        return;
    }
    const std::vector<int16_t>& samples = clip.samples();  // decoded outside the mixer's lock
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->Start(iChannel, samples, fVolume, bLoop, bLoop ? kMusicFadeInSeconds : 0.f,
                   FramesToNextBuffer());
}

void AudioSystem::PlayFollowing(int iChannel, const AudioClip& clip, int iLeader, float fVolume) {
    Record(clip, false);
    if (iChannel < 0 || iLeader < 0 || !Hearing())
        return;
    std::erase_if(m_waiting, [&](const Waiting& w) { return w.iChannel == iChannel; });
    // A leader that is still waiting has no position to take up yet, so the layer waits with it
    // even if its own clip is ready.
    if (!Ready(clip) || ChannelWaiting(iLeader)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mixer->Stop(iChannel);
        m_waiting.push_back({iChannel, &clip, true, fVolume, false, iLeader});
        return;
    }
    const std::vector<int16_t>& samples = clip.samples();  // decoded outside the mixer's lock
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->StartFollowing(iChannel, samples, fVolume, iLeader);
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClip& clip, float fVolume) {
    Record(clip, true);
    // A one-shot whose file has not arrived is dropped, not queued: sounding long after its cause
    // would be wrong.
    if (!Hearing() || !clip.arrived())
        return;
    const std::vector<int16_t>& samples = clip.samples();  // decoded outside the mixer's lock
    // Looked up before the lock, since the first call reads the list from disk and would hold up
    // the device's callback.
    const Mixer::Role role = RoleOf(clip.name());
    std::lock_guard<std::mutex> lock(m_mutex);
    // Searching from kReserved up leaves the first channels to sources and their clips.
    const int c = m_mixer->IdleChannel(kReserved);
    if (c < 0)
        return;  // every channel is busy: the newest effect is the one that gives way
    // The same effect twice at once (one ball hitting three soldiers, a helmet and its
    // armour breaking together) would only be the one sound louder: it sounds once.
    const Mixer::Outcome out =
        m_mixer->StartOneShot(c, samples, fVolume, FramesToNextBuffer(), role, clip.family());
    using Kind = Mixer::Outcome::Kind;
    // A merged or dropped effect never took the channel, so its owner is not entered.
    if (out.kind == Kind::Started || out.kind == Kind::Waits) {
        m_oneShotOwner[static_cast<size_t>(c)] = &source;
        m_oneShotClip[static_cast<size_t>(c)] = &clip;
    }
    if (!m_soundLog.is_open())
        return;
    // Indexed by the value of Kind, so the words must stay in the order of that enum.
    static const char* const kWhat[] = {"started", "waits", "merged", "dropped"};
    LogSound(out.startFrame, clip.name(), kWhat[static_cast<int>(out.kind)], out.gain);
    // Only yielding cues are cut or moved, and these began as one-shots, so their channels have a
    // clip entered here.
    for (int iCut : out.cut)
        LogSound(m_mixer->renderedFrames(), m_oneShotClip[static_cast<size_t>(iCut)]->name(), "cut",
                 0.f);
    for (int iMoved : out.moved)
        LogSound(m_mixer->StartFrame(iMoved), m_oneShotClip[static_cast<size_t>(iMoved)]->name(),
                 "moved", 0.f);
}

void AudioSystem::LogSound(size_t iFrame, const std::string& sName, const char* sWhat,
                           float fGain) {
    // Frames of the output: the limiter's look-ahead delays everything by as much.
    m_soundLog << iFrame + Mixer::kLookAhead << ' ' << sName << ' ' << sWhat << ' ' << fGain
               << '\n';
}

void AudioSystem::ReadSoundList() {
    if (m_bListRead)
        return;
    // Set before reading, so a missing list is not searched for again on every lookup.
    m_bListRead = true;
    // A missing list leaves every sound an effect; a line it cannot read is told.
    const std::string sFile = Resources::FindFile("sound/kinds", {".txt"});
    std::ifstream in(sFile);
    std::string sLine;
    // An empty name ends the loop before its first line. Words missing from a line leave their
    // strings empty, so a blank line is reported as well.
    for (int iLine = 1; !sFile.empty() && std::getline(in, sLine); ++iLine) {
        std::istringstream words(sLine);
        std::string sSound, sKind, sYields;
        words >> sSound >> sKind >> sYields;
        // A line "x event yields" makes "sound/x" a YieldingCue, and "x event" alone a Cue.
        if (sKind == "event")
            m_roles["sound/" + sSound] =
                sYields == "yields" ? Mixer::Role::YieldingCue : Mixer::Role::Cue;
        else if (sKind == "combat" && sYields == "biggest")
            m_roles["sound/" + sSound] = Mixer::Role::Biggest;
        else if (sKind != "ui" && sKind != "combat" && sKind != "music") {
            // The kinds ui, combat and music pass without a role of their own, and RoleOf then
            // answers Effect. A line of any other kind is skipped, so its sound is not listed
            // either.
            Log::Warning(sFile + ":" + std::to_string(iLine) +
                         ": not 'name kind [yields|biggest]'");
            continue;
        }
        m_listed.insert("sound/" + sSound);
    }
}

Mixer::Role AudioSystem::RoleOf(const std::string& sName) {
    ReadSoundList();
    auto it = m_roles.find(sName);
    return it == m_roles.end() ? Mixer::Role::Effect : it->second;
}

// False for a channel that still waits for its clip, since the mixer knows nothing of it yet;
// ChannelWaiting answers for those.
bool AudioSystem::ChannelPlaying(int iChannel) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mixer->Playing(iChannel);
}

bool AudioSystem::ChannelWaiting(int iChannel) const {
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const Waiting& w) { return w.iChannel == iChannel; });
}

void AudioSystem::SetChannelVolume(int iChannel, float fVolume) {
    // A waiting entry carries its own volume to its start, so it is updated beside the mixer's;
    // otherwise the sound would come in at the old level.
    for (Waiting& w : m_waiting)
        if (w.iChannel == iChannel)
            w.fVolume = fVolume;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->SetGain(iChannel, fVolume);
}

void AudioSystem::PauseChannel(int iChannel, bool bPause) {
    // Noted in the waiting entry too, because the voice is reset when it starts and a pause set
    // only in the mixer would be lost.
    for (Waiting& w : m_waiting)
        if (w.iChannel == iChannel)
            w.bPaused = bPause;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->Pause(iChannel, bPause);
}

void AudioSystem::HaltChannel(int iChannel) {
    // The waiting start goes as well, or StartDecoded would later play a sound that was already
    // halted.
    std::erase_if(m_waiting, [&](const Waiting& w) { return w.iChannel == iChannel; });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->Stop(iChannel);
}

// An entry outlasts its sound until the channel's next one-shot or this call. Owners are only
// compared by address, never read through, so a source has to call this before it goes: another
// object at the same address would pass for the owner.
void AudioSystem::HaltOneShotsOf(const AudioSource& source) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t c = 0; c < m_oneShotOwner.size(); ++c)
        if (m_oneShotOwner[c] == &source) {
            m_mixer->Stop(static_cast<int>(c));
            m_oneShotOwner[c] = nullptr;
        }
}
