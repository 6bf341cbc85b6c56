// What the system's binary tools say about a built library or program: its exported symbols
// (nm -D), its run paths (readelf -d) and where the loader finds its libraries (ldd).
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace scriv::binary {

// The lines a command prints on its standard output.
inline std::vector<std::string> OutputLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::array<char, 1024> line{};
    while (std::fgets(line.data(), line.size(), pipe) != nullptr) {
        std::string text = line.data();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(text);
    }
    pclose(pipe);
    return lines;
}

// "T name" for every symbol the file defines in its dynamic symbol table, the version nodes
// of a version script ("A ...") left out.
inline std::set<std::string> DefinedDynamicSymbols(const std::string& file) {
    std::set<std::string> names;
    for (const std::string& line : OutputLines("nm -D --defined-only '" + file + "'")) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name && type != "A") names.insert(type + " " + name);
    }
    return names;
}

// The entries of the file's DT_RPATH and DT_RUNPATH, in order.
inline std::vector<std::string> RunPaths(const std::string& file) {
    std::vector<std::string> paths;
    for (const std::string& line : OutputLines("readelf -d '" + file + "'")) {
        if (line.find("(RPATH)") == std::string::npos &&
            line.find("(RUNPATH)") == std::string::npos)
            continue;
        const size_t open = line.find('[');
        const size_t close = line.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream list(line.substr(open + 1, close - open - 1));
        for (std::string entry; std::getline(list, entry, ':');)
            paths.push_back(entry);
    }
    return paths;
}

// Library name -> the file the loader resolves it to ("not found" when it does not), for
// every library the file needs, directly or through another.
inline std::multimap<std::string, std::string> ResolvedLibraries(const std::string& file) {
    std::multimap<std::string, std::string> found;
    for (const std::string& line : OutputLines("ldd '" + file + "'")) {
        std::istringstream fields(line);
        std::string name, arrow, path;
        if (!(fields >> name >> arrow) || arrow != "=>") continue;
        fields >> path;
        found.emplace(name, path == "not" ? "not found" : path);
    }
    return found;
}

}  // namespace scriv::binary
