#pragma once
// The headline figures of the benchmarks, gathered in bench.json beside the programs (or the
// file CROWNKEEP_BENCH_JSON names) as a list of
// {"name", "value", "unit", "anchor", "anchor_value", "ratio"}, so that a change's effect can
// be compared run to run. Each figure replaces the one of the same name; the others stay.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace BenchFigures {
inline std::filesystem::path File() {
    if (const char* env = std::getenv("CROWNKEEP_BENCH_JSON"))
        return env;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench.json";
}

// Prints the figure beside its anchor and stores it. The ratio is the figure's to its anchor,
// unless the figure is itself a ratio of a measure to the anchor (give it then).
inline void Record(const std::string& sName, double value, const std::string& sUnit,
                   const std::string& sAnchor, double anchorValue, double ratio = -1) {
    if (ratio < 0)
        ratio = anchorValue != 0 ? value / anchorValue : 0;
    std::printf("%-36s %10.2f %-3s  anchor %-32s %10.2f  ratio %.2f\n", sName.c_str(), value,
                sUnit.c_str(), sAnchor.c_str(), anchorValue, ratio);
    char line[512];
    std::snprintf(line, sizeof line,
                  "  {\"name\": \"%s\", \"value\": %.4g, \"unit\": \"%s\", \"anchor\": \"%s\", "
                  "\"anchor_value\": %.4g, \"ratio\": %.4g}",
                  sName.c_str(), value, sUnit.c_str(), sAnchor.c_str(), anchorValue, ratio);
    // One object a line: the others are kept by their name.
    std::vector<std::string> kept;
    std::ifstream in(File());
    const std::string own = "{\"name\": \"" + sName + "\"";
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && l.back() == ',')
            l.pop_back();
        if (l.find("{\"name\"") != std::string::npos && l.find(own) == std::string::npos)
            kept.push_back(l);
    }
    in.close();
    kept.emplace_back(line);
    const std::filesystem::path tmp = File().string() + "." + std::to_string(getpid());
    {
        std::ofstream out(tmp);
        out << "[\n";
        for (size_t i = 0; i < kept.size(); ++i)
            out << kept[i] << (i + 1 < kept.size() ? ",\n" : "\n");
        out << "]\n";
    }
    std::filesystem::rename(tmp, File());
}
}  // namespace BenchFigures
