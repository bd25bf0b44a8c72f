#pragma once
#include <initializer_list>
#include <string>

// Fills composite format strings of the kind the language files use: "{0}" is replaced by
// the argument at that index, "{1:D2}" by an integer argument padded with zeros to two
// digits. Missing arguments leave their placeholder as it stands.
class TextFormat {
public:
    class Arg {
    public:
        Arg(int iValue) : m_bNumber(true), m_iValue(iValue) {}
        Arg(const char* sText) : m_sText(sText) {}
        Arg(std::string sText) : m_sText(std::move(sText)) {}
        std::string Render(int iDigits) const;

    private:
        bool m_bNumber = false;
        int m_iValue = 0;
        std::string m_sText;
    };

    static std::string Format(const std::string& sFormat, std::initializer_list<Arg> args);
    // "{0}:{1:D2}": minutes (unpadded, may pass 59) and seconds of a whole number of seconds.
    static std::string MinutesSeconds(int iSeconds);
};
