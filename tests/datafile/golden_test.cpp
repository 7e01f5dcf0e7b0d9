#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "datafile/data_file.h"
#include "model/new_project.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace nolv {
namespace {

// The tag, \GEN and \PIPE lines of a text.
std::string GenAndPipe(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first || line.rfind("\"\\GEN\"", 0) == 0 || line.rfind("\"\\PIPE\"", 0) == 0)
            out += line + "\n";
        first = false;
    }
    return out;
}

// A new project's general and line sections, exactly as the writer must produce them. The
// golden file was made by the writer and checked by hand against the keyword tables; when a
// default changes on purpose, regenerate it with NOLV_UPDATE_GOLDEN=1.
TEST(DataFileGolden, NewProjectGeneralAndPipeSections) {
    NewProject();
    const std::string got = GenAndPipe(Utf8ToCp1252(WriteDataText()));
    const std::string path = std::string(NOLV_TEST_DATA) + "/datafile/new_project_gen_pipe.hnx";
    if (std::getenv("NOLV_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << got;
        GTEST_SKIP() << "golden file written";
    }
    std::string want;
    ASSERT_TRUE(ReadFileBytes(path, want)) << path;
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace nolv
