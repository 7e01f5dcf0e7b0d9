// Writes the template project that every start and File > Close read: a new project exactly as
// the writer saves it, so reading it changes none of the built-in defaults.
// Usage: gen_template <output file>

#include <cstdio>

#include "datafile/data_file.h"
#include "model/new_project.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_template <output file>\n");
        return 2;
    }
    nolv::NewProject();
    if (!nolv::WriteDataFile(argv[1])) {
        std::fprintf(stderr, "gen_template: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
