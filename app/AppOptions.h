#pragma once
#include <string>

#include "platform/Platform.h"

// What the command line asked for.
struct AppOptions {
    PlatformOptions platform;
    float fSeconds = -1;  // headless: simulated seconds to run; window: real seconds
    std::string sScreenshot;
    bool bHelp = false;
    bool bCheckData = false;
    std::string sCheckDataDir;
    bool bAutoplay = false;
    bool bNovice = false;
    bool bNewcomer = false;
    bool bBuyUpgrades = false;
    int iMatches = 1;
    std::string sReport;
    std::string sRecord;
    std::string sReplay;
    std::string sLog;
};
