#include "tests/layers/include_layers.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace scriv::layers {
namespace {

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// "| a | b |" into {"a", "b"}.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '|') return cells;
    t = t.substr(1);
    if (!t.empty() && t.back() == '|') t.pop_back();
    std::stringstream in(t);
    std::string cell;
    while (std::getline(in, cell, '|'))
        cells.push_back(Trim(cell));
    return cells;
}

// The backticked paths of a cell; a path whose last part has no dot is a folder and ends in '/'.
std::vector<std::string> Paths(const std::string& cell) {
    static const std::regex kCode("`([^`]+)`");
    static const std::regex kPath("[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/?");
    std::vector<std::string> paths;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), kCode);
         it != std::sregex_iterator(); ++it) {
        std::string p = (*it)[1];
        if (p.find('/') == std::string::npos || !std::regex_match(p, kPath)) continue;
        if (p.rfind("../", 0) == 0) continue;
        const std::string last = p.substr(p.find_last_of('/', p.size() - 2) + 1);
        if (p.back() != '/' && last.find('.') == std::string::npos) p += '/';
        paths.push_back(p);
    }
    return paths;
}

bool Covers(const std::string& rule, const std::string& path) {
    return rule.back() == '/' ? path.rfind(rule, 0) == 0 : path == rule;
}

// The longest rule of `rules` that covers `path`; its length, 0 for none.
size_t Longest(const std::vector<std::string>& rules, const std::string& path,
               std::string* which = nullptr) {
    size_t best = 0;
    for (const std::string& r : rules)
        if (Covers(r, path) && r.size() > best) {
            best = r.size();
            if (which) *which = r;
        }
    return best;
}

bool IsSource(const fs::path& p) {
    static const std::vector<std::string> kExt = {".h", ".hpp", ".c", ".cc", ".cpp", ".cxx"};
    return std::find(kExt.begin(), kExt.end(), p.extension().string()) != kExt.end();
}

std::vector<fs::path> SourceFiles(const fs::path& tree) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(tree, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_directory(ec)) {
            if (p.filename().string().rfind('.', 0) == 0 || fs::exists(p / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && IsSource(p)) files.push_back(p.lexically_relative(tree));
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The tree-relative path the include names; empty when it names none (`generated` set: a
// generated header).
std::string Resolve(const fs::path& tree, const fs::path& file, const std::string& name,
                    const fs::path& generatedDir, bool& generated) {
    generated = false;
    const fs::path candidates[] = {file.parent_path() / name, fs::path(name),
                                   fs::path("include") / name};
    for (const fs::path& c : candidates) {
        const fs::path rel = c.lexically_normal();
        if (rel.empty() || *rel.begin() == "..") continue;
        if (IsFile(tree / rel)) return rel.generic_string();
    }
    if (!generatedDir.empty() && IsFile(generatedDir / name)) generated = true;
    return {};
}

const Row* RowOf(const Table& table, const std::string& file) {
    const Row* best = nullptr;
    size_t length = 0;
    for (const Row& row : table.rows) {
        const size_t l = Longest(row.folders, file);
        if (l > length) {
            length = l;
            best = &row;
        }
    }
    return best;
}

std::string FirstFolder(const Row& row) {
    return row.folders.empty() ? "?" : row.folders.front();
}

}  // namespace

Table ParseLayerTable(const std::string& markdown) {
    Table table;
    std::stringstream in(markdown);
    std::string line;
    int number = 0;
    bool inSection = false;
    int folderCol = -1, mayCol = -1, neverCol = -1;
    bool header = false, started = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("## ", 0) == 0) {
            if (started) break;
            inSection = Trim(line.substr(3)) == "Layers";
            continue;
        }
        if (!inSection) continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells.empty()) {
            if (started) break;
            continue;
        }
        if (!header) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "Folder") folderCol = int(i);
                if (cells[i] == "May use") mayCol = int(i);
                if (cells[i] == "Never reaches") neverCol = int(i);
            }
            header = true;
            started = true;
            continue;
        }
        if (cells[0].find_first_not_of("-: ") == std::string::npos) continue;  // the rule line
        if (folderCol < 0 || mayCol < 0 || neverCol < 0) break;
        const size_t need = size_t(std::max({folderCol, mayCol, neverCol}));
        if (cells.size() <= need) {
            table.error = "line " + std::to_string(number) + ": a row with too few cells";
            return table;
        }
        Row row;
        row.line = number;
        for (const std::string& p : Paths(cells[folderCol]))
            if (p.back() == '/') row.folders.push_back(p);
        row.mayUse = Paths(cells[mayCol]);
        row.never = Paths(cells[neverCol]);
        row.anything = Lower(cells[mayCol]).rfind("anything", 0) == 0;
        if (row.folders.empty()) {
            table.error = "line " + std::to_string(number) + ": a row that names no folder";
            return table;
        }
        table.rows.push_back(row);
    }
    if (folderCol < 0 || mayCol < 0 || neverCol < 0)
        table.error = "no table with the columns Folder, May use and Never reaches under ## Layers";
    else if (table.rows.empty())
        table.error = "the layer table has no rows";
    return table;
}

std::vector<Violation> CheckTree(const fs::path& tree, const Table& table,
                                 const fs::path& generatedDir) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> found;
    for (const fs::path& rel : SourceFiles(tree)) {
        const std::string file = rel.generic_string();
        const Row* row = RowOf(table, file);
        std::ifstream in(tree / rel);
        std::string line;
        int number = 0;
        bool reported = false;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string name = m[1];
            if (!row) {
                if (!reported)
                    found.push_back({file, number, name,
                                     "no row of the layer table covers this folder: add one "
                                     "(Folder, May use, Never reaches)"});
                reported = true;
                continue;
            }
            bool generated = false;
            const std::string target = Resolve(tree, rel, name, generatedDir, generated);
            if (target.empty()) {
                if (!generated)
                    found.push_back({file, number, name,
                                     "names no header of the tree (spell it from the top of "
                                     "the tree, or beside the file)"});
                continue;
            }
            if (row->anything) continue;
            std::string allowedBy, deniedBy;
            const size_t own = Longest(row->folders, target, &allowedBy);
            std::string mayRule;
            const size_t may = Longest(row->mayUse, target, &mayRule);
            if (may > own) allowedBy = mayRule;
            const size_t allowed = std::max(own, may);
            const size_t denied = Longest(row->never, target, &deniedBy);
            const std::string where = "`" + FirstFolder(*row) + "` (docs/architecture.md line " +
                                      std::to_string(row->line) + ")";
            if (denied > 0 && denied >= allowed)
                found.push_back({file, number, name,
                                 target + ": " + where + " never reaches `" + deniedBy + "`"});
            else if (allowed == 0)
                found.push_back(
                    {file, number, name, target + ": not among what " + where + " may use"});
        }
    }
    return found;
}

}  // namespace scriv::layers
