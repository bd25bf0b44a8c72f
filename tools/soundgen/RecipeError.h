#pragma once
#include <stdexcept>
#include <string>

// A recipe that cannot be turned into sound, with the place in the file to look at.
class RecipeError : public std::runtime_error {
public:
    RecipeError(const std::string& sFile, int iLine, const std::string& sMessage)
        : std::runtime_error(Printable(sFile + ":" + std::to_string(iLine) + ": " + sMessage)) {}

private:
    // A damaged file can put any bytes into the words quoted back; keep the terminal sane.
    static std::string Printable(std::string sText) {
        constexpr size_t kMaxLength = 300;
        if (sText.size() > kMaxLength) {
            sText.resize(kMaxLength);
            sText += "...";
        }
        for (char& c : sText) {
            if (c < 0x20 || c > 0x7E) {
                c = '?';
            }
        }
        return sText;
    }
};
