// Writes the template project that every start and File > Close read after the settings file:
// a new project as the writer saves it, less the settings that the settings file owns, so
// reading it changes none of the built-in defaults and none of the saved ones.
// Usage: gen_template <output file>

#include <cstdio>

#include "datafile/data_file.h"
#include "model/new_project.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_template <output file>\n");
        return 2;
    }
    nolv::NewProject();
    if (!nolv::WriteFileAtomic(argv[1], nolv::Utf8ToCp1252(nolv::WriteTemplateText()))) {
        std::fprintf(stderr, "gen_template: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
