// The layer table of docs/architecture.md read as rules, and every quoted #include of a source
// tree checked against them, so that the table and the tree cannot drift apart.
//
// A row's "Folder" cell names the folders it covers (`hosts/core/`), its "May use" and "Never
// reaches" cells what their files may include: every backticked path there (a folder such as
// `platform/`, or one header such as `include/stylomatch.h`) is a rule; other words (library
// names, `dl`, Qt) are for the reader. A file belongs to the row of the longest folder that
// holds it and may include its own row's folders and what "May use" names, except where a
// longer path of "Never reaches" says otherwise. "May use" starting with "anything" allows all.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scriv::layers {

struct Row {
    std::vector<std::string> folders;  // "hosts/core/"
    std::vector<std::string> mayUse;   // "platform/", "include/stylomatch.h"
    std::vector<std::string> never;
    bool anything = false;
    int line = 0;  // in the document
};

struct Table {
    std::vector<Row> rows;
    std::string error;  // not empty: the document holds no usable table
};

struct Violation {
    std::string file;  // relative to the tree
    int line = 0;
    std::string include;
    std::string rule;
};

// The first table after the "## Layers" heading of the document's text.
Table ParseLayerTable(const std::string& markdown);

// Every #include "..." of every C and C++ file under `tree` (build trees, that is folders with
// a CMakeCache.txt, and hidden folders left out), resolved as the compiler would: beside the
// file, from the top of the tree, from include/, and last from `generated` (the build's
// generated headers, allowed everywhere).
std::vector<Violation> CheckTree(const std::filesystem::path& tree, const Table& table,
                                 const std::filesystem::path& generated = {});

}  // namespace scriv::layers
