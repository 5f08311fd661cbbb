#pragma once
// Model names of the size and colour parameter categories (spcm.edb): each record names one model
// of a leaf category, the category given by its titles joined by "/".

#include <string>
#include <vector>

#include "runtime/data/table_database.h"

namespace rt { class Tree; }

namespace goods {

inline constexpr const char* kModelPath = "一";
inline constexpr const char* kModelName = "二";

struct ModelNameRecord {
    std::string path;  // 一: category titles from the top level down, joined by "/"
    std::string name;  // 二
};

// The titles from the top level down to the item, joined by "/"; "" for no item.
std::string treeItemSlashPath(const rt::Tree& tree, int item);

// True when the model path is the category's path or lies below it ("A/x" under "A", never "AB").
bool modelPathMatches(const std::string& modelPath, const std::string& categoryPath);

// The names of one category in table order. trimmed: paths stored with blanks around them count.
std::vector<std::string> modelNamesOf(rt::TableSession& session, const std::string& modelTablePath,
                                      const std::string& categoryPath, bool trimmed);

// Number of names of the category and of every category below it.
int modelNamesBelow(rt::TableSession& session, const std::string& modelTablePath, const std::string& categoryPath);

bool addModelName(rt::TableSession& session, const std::string& modelTablePath, const ModelNameRecord& record);
// The first record of the category with that name gets the new name.
bool renameModelName(rt::TableSession& session, const std::string& modelTablePath, const std::string& categoryPath,
                     const std::string& oldName, const std::string& newName);
// Every record of the category with that name; the table is packed.
bool deleteModelName(rt::TableSession& session, const std::string& modelTablePath, const std::string& categoryPath,
                     const std::string& name);
// The names of a renamed category and of its sub-categories follow it to the new path.
int moveModelCategory(rt::TableSession& session, const std::string& modelTablePath, const std::string& oldPath,
                      const std::string& newPath);

}  // namespace goods
