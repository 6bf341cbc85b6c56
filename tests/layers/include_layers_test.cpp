// Every #include "..." of the tree against the layer table of docs/architecture.md, the build
// giving no target but the tests the whole tree, and the check itself on small trees of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/layers/include_layers.h"

namespace fs = std::filesystem;
using scriv::layers::CheckTree;
using scriv::layers::ParseLayerTable;
using scriv::layers::Table;
using scriv::layers::Violation;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(const std::vector<Violation>& found) {
    std::string out;
    for (const Violation& v : found)
        out += v.file + ":" + std::to_string(v.line) + ": #include \"" + v.include +
               "\": " + v.rule + "\n";
    return out;
}

TEST(IncludeLayersTest, EveryIncludeOfTheTreeKeepsTheLayerTable) {
    const fs::path tree = SCRIV_SOURCE_DIR;
    const Table table = ParseLayerTable(ReadFile(tree / "docs/architecture.md"));
    ASSERT_EQ(table.error, "");
    const std::vector<Violation> found =
        CheckTree(tree, table, fs::path(SCRIV_BUILD_DIR) / "generated");
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// The build keeps the table too: outside the tests no target takes the whole tree as an include
// root (cmake/IncludeRoots.cmake gives each the folders it may use).
TEST(IncludeLayersTest, NoTargetButTheTestsTakesTheWholeTreeAsIncludeRoot) {
    const fs::path tree = SCRIV_SOURCE_DIR;
    const std::regex call(R"(target_include_directories\s*\(([^)]*)\))");
    const std::regex wholeTree(R"(\$\{(CMAKE|PROJECT)_SOURCE_DIR\}(?=[\s>")]|$))");
    std::string found;
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(tree); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path rel = it->path().lexically_relative(tree);
        if (it->is_directory() && (rel.filename().string().rfind('.', 0) == 0 ||
                                   fs::exists(it->path() / "CMakeCache.txt") || rel == "tests")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() != "CMakeLists.txt" && it->path().extension() != ".cmake")
            continue;
        ++files;
        const std::string text = ReadFile(it->path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call);
             m != std::sregex_iterator(); ++m)
            if (std::regex_search((*m)[1].str(), wholeTree))
                found += rel.generic_string() + ": " + (*m)[0].str() + "\n";
    }
    EXPECT_GT(files, 10);
    EXPECT_EQ(found, "");
}

// The rows the tree's own folders need are there, with the rules that matter most.
TEST(IncludeLayersTest, TheDocumentsTableHasItsRows) {
    const Table table =
        ParseLayerTable(ReadFile(fs::path(SCRIV_SOURCE_DIR) / "docs/architecture.md"));
    ASSERT_EQ(table.error, "");
    auto row = [&table](const std::string& folder) -> const scriv::layers::Row* {
        for (const auto& r : table.rows)
            for (const auto& f : r.folders)
                if (f == folder) return &r;
        return nullptr;
    };
    for (const char* folder : {"engine/", "trajectory/", "platform/", "framework/", "applet/",
                               "hosts/core/", "hosts/handheld/", "hosts/desktop/",
                               "signature_file/", "tools/", "tests/", "bench/", "include/"})
        EXPECT_NE(row(folder), nullptr) << folder;
    ASSERT_NE(row("engine/"), nullptr);
    EXPECT_EQ(row("engine/")->mayUse, std::vector<std::string>{"include/stylomatch.h"});
    ASSERT_NE(row("tests/"), nullptr);
    EXPECT_TRUE(row("tests/")->anything);
    ASSERT_NE(row("bench/"), nullptr);
    EXPECT_FALSE(row("bench/")->anything);
}

// A small tree with its own table.
class SmallTree : public ::testing::Test {
  protected:
    void SetUp() override {
        m_tree = fs::temp_directory_path() /
                 ("include_layers_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_tree);
        Write("low/low.h", "#pragma once\n");
        Write("low/detail/inner.h", "#pragma once\n");
        Write("mid/mid.h", "#pragma once\n#include \"low/low.h\"\n");
        Write("include/api.h", "#pragma once\n");
        Write("build/CMakeCache.txt", "");
        Write("build/stray.cpp", "#include \"top/anything.h\"\n");
        m_table = ParseLayerTable(
            "# Doc\n\n## Layers\n\n"
            "| Folder | Builds | May use | Never reaches |\n"
            "|---|---|---|---|\n"
            "| `low/` | a library | POSIX | everything else |\n"
            "| `mid/` | a library | `low/`, `include/api.h` | `low/detail/` |\n"
            "| `tests/` | tests | anything | — |\n"
            "\n## Next\n\n| Folder | May use | Never reaches |\n|---|---|---|\n| `x/` | `y/` | "
            "|\n");
        ASSERT_EQ(m_table.error, "");
        ASSERT_EQ(m_table.rows.size(), 3u);
    }
    void TearDown() override { fs::remove_all(m_tree); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((m_tree / rel).parent_path());
        std::ofstream(m_tree / rel) << text;
    }
    std::vector<Violation> Check() { return CheckTree(m_tree, m_table); }

    fs::path m_tree;
    Table m_table;
};

TEST_F(SmallTree, AllowedIncludesPass) {
    Write("mid/mid.cpp",
          "#include \"mid/mid.h\"\n#include \"mid.h\"\n#include \"api.h\"\n#include <vector>\n");
    Write("tests/t.cpp", "#include \"low/detail/inner.h\"\n#include \"mid/mid.h\"\n");
    const std::vector<Violation> found = Check();
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// Each broken rule is reported with the file, the line and the rule.
TEST_F(SmallTree, EachBrokenRuleIsReported) {
    struct Case {
        const char* file;
        const char* text;
        int line;
        const char* ruleStart;
    };
    const Case cases[] = {
        {"low/up.cpp", "#include \"low/low.h\"\n#include \"mid/mid.h\"\n", 2,
         "mid/mid.h: not among what `low/` (docs/architecture.md line 7) may use"},
        {"low/rel.cpp", "#include \"../mid/mid.h\"\n", 1,
         "mid/mid.h: not among what `low/` (docs/architecture.md line 7) may use"},
        {"mid/deep.cpp", "\n#include \"low/detail/inner.h\"\n", 2,
         "low/detail/inner.h: `mid/` (docs/architecture.md line 8) never reaches `low/detail/`"},
        {"mid/missing.cpp", "#include \"low/gone.h\"\n", 1, "names no header of the tree"},
        {"new/thing.cpp", "#include \"low/low.h\"\n", 1, "no row of the layer table covers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        const std::vector<Violation> found = Check();
        ASSERT_EQ(found.size(), 1u) << Describe(found);
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_EQ(found[0].line, c.line);
        EXPECT_EQ(found[0].rule.rfind(c.ruleStart, 0), 0u) << found[0].rule;
        fs::remove(m_tree / c.file);
    }
}

TEST(IncludeLayersParseTest, ADocumentWithoutTheTableIsAnError) {
    EXPECT_NE(ParseLayerTable("# Doc\n\nNo table.\n").error, "");
    EXPECT_NE(ParseLayerTable("## Layers\n\n| Folder | Builds |\n|---|---|\n| `a/` | x |\n").error,
              "");
    EXPECT_NE(ParseLayerTable("## Layers\n\n| Folder | May use | Never reaches |\n|---|---|---|\n"
                              "| no folder | `a/` | |\n")
                  .error,
              "");
}

}  // namespace
