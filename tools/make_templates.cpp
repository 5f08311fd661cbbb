// Writes the template folder ys/ from the table definitions in code. The build runs it after
// linking the program, so the templates that first-run setup copies always match the code.
//
// Each area adds its tables with its own add...TemplateTables() call, all made by
// app::addEveryAreaTemplateTables().
#include <cstdio>
#include <string>

#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/template_tables.h"
#include "runtime/data/file_ops.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shopdesk_templates OUTPUT_FOLDER\n");
        return 2;
    }
    app::addEveryAreaTemplateTables();

    const std::string folder = argv[1];
    // A fresh folder each time, so a table dropped from the code leaves the templates too.
    if (rt::isFolder(folder) && !rt::deleteFolderTree(folder)) {
        std::fprintf(stderr, "shopdesk_templates: cannot clear %s\n", folder.c_str());
        return 1;
    }
    const auto source = app::builtInPasswordSource();
    const std::string password = app::decipherPiece(source.pieces.at(1), source.key);
    std::string error;
    if (!common::writeTemplateFolder(folder, password, &error)) {
        std::fprintf(stderr, "shopdesk_templates: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
