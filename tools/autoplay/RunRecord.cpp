#include "tools/autoplay/RunRecord.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/ProfileConfig.h"

namespace {
constexpr const char* kMagic = "crownkeep-record";
constexpr int kVersion = 1;

std::string Hex(float f) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%a", double(f));
    return buf;
}

bool ReadFloat(std::istream& in, float& out) {
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && end != word.c_str();
}

char EventLetter(Input::PointerEventType type) {
    switch (type) {
        case Input::PointerEventType::Press:
            return 'P';
        case Input::PointerEventType::Move:
            return 'M';
        case Input::PointerEventType::Release:
            return 'R';
    }
    return '?';
}

bool EventType(const std::string& sLetter, Input::PointerEventType& out) {
    if (sLetter == "P")
        out = Input::PointerEventType::Press;
    else if (sLetter == "M")
        out = Input::PointerEventType::Move;
    else if (sLetter == "R")
        out = Input::PointerEventType::Release;
    else
        return false;
    return true;
}
}  // namespace

RunRecord::Profile RunRecord::Profile::Capture() {
    const ProfileConfig store;
    Profile p;
    p.roundCount = store.RoundCount();
    p.todayDate = store.TodayDateString();
    p.language = store.Language();
    p.bPrivacyAgreed = store.PrivacyAgreed();
    p.bestRecord = store.BestRecord();
    for (size_t id = 0; id < p.bonusLevels.size(); ++id)
        p.bonusLevels[id] = store.GetBonusLevel(static_cast<int>(id));
    return p;
}

void RunRecord::Profile::Apply() const {
    ProfileConfig store;
    store.SetRoundCount(roundCount);
    store.SetTodayDateString(todayDate);
    store.SetLanguage(language);
    store.SetPrivacyAgreed(bPrivacyAgreed);
    store.SetBestRecord(bestRecord);
    for (size_t id = 0; id < bonusLevels.size(); ++id)
        while (store.GetBonusLevel(static_cast<int>(id)) < bonusLevels[id])
            store.AddBonusLevel(static_cast<int>(id));
}

bool RunRecord::Save(const std::string& sFile) const {
    std::ofstream out(sFile, std::ios::binary);
    out << kMagic << ' ' << kVersion << '\n'
        << "seed " << seed << '\n'
        << "date " << date << '\n'
        << "profile RoundCount " << profile.roundCount << '\n'
        << "profile TodayDate " << profile.todayDate << '\n'
        << "profile Language " << profile.language << '\n'
        << "profile PrivacyAgreed " << (profile.bPrivacyAgreed ? 1 : 0) << '\n'
        << "profile BestRecord " << profile.bestRecord << '\n';
    for (size_t id = 0; id < profile.bonusLevels.size(); ++id)
        out << "profile BonusLevel" << id << ' ' << profile.bonusLevels[id] << '\n';

    float seconds = -1;
    int width = -1, height = -1;
    bool bFocused = true;
    long idle = 0;
    auto flushIdle = [&] {
        if (idle > 0)
            out << "frames " << idle << '\n';
        idle = 0;
    };
    for (const Frame& f : frames) {
        if (f.seconds != seconds || f.screenWidth != width || f.screenHeight != height ||
            f.bFocused != bFocused)
            flushIdle();
        if (f.seconds != seconds) {
            seconds = f.seconds;
            out << "dt " << Hex(seconds) << '\n';
        }
        if (f.screenWidth != width || f.screenHeight != height) {
            width = f.screenWidth;
            height = f.screenHeight;
            out << "screen " << width << ' ' << height << '\n';
        }
        if (f.bFocused != bFocused) {
            bFocused = f.bFocused;
            out << "focus " << (bFocused ? 1 : 0) << '\n';
        }
        if (f.events.empty()) {
            ++idle;
            continue;
        }
        flushIdle();
        out << "frame";
        for (const Input::PointerEvent& e : f.events)
            out << ' ' << EventLetter(e.type) << ' ' << Hex(e.position.x) << ' '
                << Hex(e.position.y);
        out << '\n';
    }
    flushIdle();
    out << "end " << frames.size() << '\n';
    out.close();
    return bool(out);
}

bool RunRecord::Load(const std::string& sFile, std::string& sError) {
    std::ifstream in(sFile, std::ios::binary);
    if (!in) {
        sError = "cannot open the file";
        return false;
    }
    *this = RunRecord{};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& sWhy) {
        sError = "line " + std::to_string(lineNo) + ": " + sWhy;
        return false;
    };
    Frame current;
    bool bEnded = false, bHasSeed = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (bEnded)
            return fail("text after the end line");
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (lineNo == 1) {
            int version = 0;
            if (key != kMagic || !(words >> version) || version != kVersion)
                return fail("not a crownkeep record of version " + std::to_string(kVersion));
        } else if (key == "seed") {
            bHasSeed = bool(words >> seed);
            if (!bHasSeed)
                return fail("the seed is not a number");
        } else if (key == "date") {
            words >> date;
        } else if (key == "profile") {
            std::string name;
            words >> name;
            std::string value;
            std::getline(words >> std::ws, value);
            char* end = nullptr;
            const long number = std::strtol(value.c_str(), &end, 10);
            const bool bNumber = !value.empty() && end && *end == '\0';
            if (name == "TodayDate") {
                profile.todayDate = value;
            } else if (!bNumber) {
                return fail("profile value of " + name + " is not a number");
            } else if (name == "RoundCount") {
                profile.roundCount = int(number);
            } else if (name == "Language") {
                profile.language = int(number);
            } else if (name == "PrivacyAgreed") {
                profile.bPrivacyAgreed = number == 1;
            } else if (name == "BestRecord") {
                profile.bestRecord = int(number);
            } else if (name.rfind("BonusLevel", 0) == 0) {
                const int id = std::atoi(name.c_str() + 10);
                if (id < 0 || id >= int(profile.bonusLevels.size()))
                    return fail("unknown bonus " + name);
                profile.bonusLevels[size_t(id)] = int(number);
            } else {
                return fail("unknown profile key " + name);
            }
        } else if (key == "dt") {
            if (!ReadFloat(words, current.seconds) || !(current.seconds >= 0))
                return fail("bad frame time");
        } else if (key == "screen") {
            if (!(words >> current.screenWidth >> current.screenHeight) ||
                current.screenWidth <= 0 || current.screenHeight <= 0)
                return fail("bad screen size");
        } else if (key == "focus") {
            int focused = -1;
            if (!(words >> focused) || (focused != 0 && focused != 1))
                return fail("bad focus (0 or 1)");
            current.bFocused = focused == 1;
        } else if (key == "frames") {
            long count = 0;
            if (!(words >> count) || count <= 0)
                return fail("bad frame count");
            current.events.clear();
            frames.insert(frames.end(), size_t(count), current);
        } else if (key == "frame") {
            current.events.clear();
            std::string letter;
            while (words >> letter) {
                Input::PointerEvent e{};
                if (!EventType(letter, e.type) || !ReadFloat(words, e.position.x) ||
                    !ReadFloat(words, e.position.y))
                    return fail("bad pointer event");
                current.events.push_back(e);
            }
            if (current.events.empty())
                return fail("a frame line without events");
            frames.push_back(current);
            current.events.clear();
        } else if (key == "end") {
            size_t count = 0;
            if (!(words >> count) || count != frames.size())
                return fail("the end line counts " + std::to_string(count) + " frames, the file " +
                            std::to_string(frames.size()));
            bEnded = true;
        } else if (!key.empty()) {
            return fail("unknown line \"" + key + "\"");
        }
    }
    if (lineNo == 0)
        return fail("empty file");
    if (!bHasSeed)
        return fail("no seed");
    if (!bEnded)
        return fail("the file ends before its end line (cut short?)");
    return true;
}
