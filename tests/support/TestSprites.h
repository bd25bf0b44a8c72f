#pragma once
#include <filesystem>

// A throwaway asset root with small flat sprites for drawing tests: "t_red" and "t_blue"
// (50 x 50), "t_split" (40 x 20, left half red, right half blue), "t_tall" (50 x 80 red),
// "t_edge" (50 x 50, red up to x 25.5, clear beyond), "t_big" (720 x 1560 red with a blue
// 80 x 40 patch at x 600, y 400 from the top), "t_png" (10 x 10 green PNG), "t_broken" (a damaged
// SVG), plus data/t_both.xml, data/t_both.txt and data/t_txtonly.txt. Written once per test
// program.
class TestSprites {
public:
    static const std::filesystem::path& Root();
};
