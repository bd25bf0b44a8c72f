/*
 * Builds a small asset folder under the system's temp directory on the first call to Root() and
 * hands back the same path afterwards. The function's static Folder owns it: the files are written
 * while that static is initialised, and its destructor deletes them at normal program exit.
 */
#include "tests/support/TestSprites.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The viewBox matches the size, so one drawing unit is one pixel: 40 by 20 gives viewBox "0 0 40
// 20".
std::string FlatSvg(int w, int h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">" + body + "</svg>";
}

// The folder lives as long as the test program and goes with it.
struct Folder {
    std::filesystem::path dir;
    explicit Folder(std::filesystem::path d) : dir(std::move(d)) {}
    ~Folder() {
        // With an error code remove_all reports most failures without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

const std::filesystem::path& TestSprites::Root() {
    static const Folder folder = [] {
        // The process id keeps test programs running side by side out of each other's folder.
        auto dir = std::filesystem::temp_directory_path() /
                   ("crownkeep_test_assets_" + std::to_string(getpid()));
        auto sprites = dir / "sprites";
        Write(sprites / "t_red.svg",
              FlatSvg(50, 50, "<rect width=\"50\" height=\"50\" fill=\"#ff0000\"/>"));
        Write(sprites / "t_blue.svg",
              FlatSvg(50, 50, "<rect width=\"50\" height=\"50\" fill=\"#0000ff\"/>"));
        Write(sprites / "t_split.svg",
              FlatSvg(40, 20,
                      "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                      "<rect x=\"20\" width=\"20\" height=\"20\" fill=\"#0000ff\"/>"));
        // The edge at 25.5 cuts pixel column 25 in half.
        Write(sprites / "t_edge.svg",
              FlatSvg(50, 50, "<rect width=\"25.5\" height=\"50\" fill=\"#ff0000\"/>"));
        Write(sprites / "t_big.svg",
              FlatSvg(720, 1560,
                      "<rect width=\"720\" height=\"1560\" fill=\"#ff0000\"/>"
                      "<rect x=\"600\" y=\"400\" width=\"80\" height=\"40\" fill=\"#0000ff\"/>"));
        Write(sprites / "t_tall.svg",
              FlatSvg(50, 80, "<rect width=\"50\" height=\"80\" fill=\"#ff0000\"/>"));
        Write(sprites / "t_broken.svg", "<svg width=\"40\" height=\"<<<\x01\x02 not an image");
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 255, 0, 255));
        // The SVG writes above have already created the sprites folder, which IMG_SavePNG does not
        // do itself.
        IMG_SavePNG(png, (sprites / "t_png.png").string().c_str());
        SDL_FreeSurface(png);
        Write(dir / "data" / "t_both.xml", "<xml/>");
        Write(dir / "data" / "t_both.txt", "text");
        Write(dir / "data" / "t_txtonly.txt", "only text");
        // Built in place as the static; a copied temporary would delete the folder as it died.
        return Folder(dir);
    }();
    return folder.dir;
}
