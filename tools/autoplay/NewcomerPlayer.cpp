/*
 * Turns the newcomer model's figures into single decisions: which target, how long until the tap,
 * how far off the thumb lands. All the randomness comes from m_random, so a seed repeats its play
 * when the methods are called in the same order with the same arguments. Choose returns a pointer
 * into the caller's vector, which must outlive its use.
 */
#include "tools/autoplay/NewcomerPlayer.h"

#include <algorithm>
#include <cmath>

NewcomerPlayer::NewcomerPlayer(uint64_t seed) : m_random(seed) {}

const TargetTracker::Target* NewcomerPlayer::Choose(
    const std::vector<TargetTracker::Target>& targets, bool bAlarmed, bool bGemHint) {
    const TargetTracker::Target* highest = nullptr;
    std::vector<const TargetTracker::Target*> eyeCatching;
    for (const TargetTracker::Target& t : targets) {
        if (t.bRising)
            continue;
        if (t.kind == TargetTracker::Kind::Soldier &&
            (!highest || t.position.y > highest->position.y))
            highest = &t;
        if (!bGemHint || t.kind == TargetTracker::Kind::Gem)
            eyeCatching.push_back(&t);
    }
    // This path draws no random number, so the generator stays where it was.
    if (bAlarmed && highest)
        return highest;
    if (eyeCatching.empty()) {
        // The hint names gems and none is there: anything in view, as without a hint.
        if (bGemHint)
            return Choose(targets, bAlarmed, false);
        return nullptr;
    }
    std::uniform_int_distribution<size_t> pick(0, eyeCatching.size() - 1);
    return eyeCatching[pick(m_random)];
}

float NewcomerPlayer::ReactionSeconds(int iChoices) {
    std::normal_distribution<float> spread(0.f, kReactSpreadSeconds);
    // One choice gives a mean of 0.25 + 0.15 * log2(2) + 0.3 = 0.7 s, three choices 0.85 s.
    const float mean = kPerceiveSeconds +
                       kChoiceSecondsPerBit * std::log2(float(std::max(iChoices, 0) + 1)) +
                       kMoveSeconds;
    // Nobody answers faster than seeing allows.
    return std::max(kPerceiveSeconds, mean + spread(m_random));
}

float NewcomerPlayer::ReadingSeconds(int iWords) {
    return float(std::max(iWords, 1)) / kWordsPerSecond + ReactionSeconds(1);
}

Vec2 NewcomerPlayer::AimError(int iScreenWidth) {
    // On a screen 1080 pixels wide this is 2.5 * 1080 / 64, about 42 pixels.
    const float sigma = kAimErrorMm * float(iScreenWidth) / kScreenWidthMm;
    std::normal_distribution<float> off(0.f, sigma);
    const float x = off(m_random);
    return {x, off(m_random)};
}

bool NewcomerPlayer::Notices() {
    return std::bernoulli_distribution(kNoticeChance)(m_random);
}

Vec2 NewcomerPlayer::FieldPoint(int iWidth, int iHeight) {
    std::uniform_real_distribution<float> across(0.1f, 0.9f), upDown(0.25f, 0.75f);
    const float x = across(m_random) * float(iWidth);
    return {x, upDown(m_random) * float(iHeight)};
}

bool NewcomerPlayer::TapsEarly() {
    return std::bernoulli_distribution(kEarlyTapChance)(m_random);
}
