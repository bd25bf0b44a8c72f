#pragma once
#include <functional>
#include <memory>

class Engine;

// The game in a web page: the browser calls back once per displayed frame, and nothing may
// block between those calls. Headless runs (a self-played match in a test) tick simulated
// 1/60 s frames as fast as the page allows, so they repeat the native program's run.
class BrowserLoop {
public:
    // Takes the engine, hands it to the page's frame callback and returns at once. The game
    // stops when it asks to quit or after fSeconds (negative: never); then finish runs (its
    // answer is whether the run went well) and the page hears of the end.
    static void Start(std::unique_ptr<Engine> engine, bool bHeadless, float fSeconds,
                      std::function<bool()> finish);
};
