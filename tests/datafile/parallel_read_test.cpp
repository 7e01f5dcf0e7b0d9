#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/project_filler.h"
#include "model/new_project.h"
#include "model/project.h"
#include "platform/host.h"
#include "platform/worker_pool.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

// A project whose \PIPE section (400 lines, every field set) is large enough to be read in
// parts on helper threads.
const std::string& LargeProjectText() {
    static const std::string text = [] {
        NewProject();
        test::FillProject(3);
        LoadKindCount(Kind::Pipe, 400);
        test::Filler f(7);
        for (size_t i = 1; i <= 400; ++i) f.Fill(gPipe[i]);
        return WriteDataText();
    }();
    return text;
}

// The place of the line of a pipe record with that keyword, without its line end.
std::pair<size_t, size_t> PipeLine(const std::string& text, int record, const std::string& keyword) {
    const std::string head = "\"\\PIPE\"," + std::to_string(record) + ",\"" + keyword + "\",";
    const size_t at = text.find(head);
    EXPECT_NE(at, std::string::npos) << head;
    return {at, text.find('\r', at)};
}

void ReplaceLine(std::string& text, int record, const std::string& keyword, const std::string& line) {
    const auto [at, end] = PipeLine(text, record, keyword);
    text.replace(at, end - at, line);
}

struct ReadResult {
    bool ok = false;
    std::string project;   // the project as written after the read
    std::vector<std::string> messages;
    std::string runLog;
};

ReadResult ReadOn(int32_t threads, const std::string& path, bool running) {
    SetWorkerThreads(threads);
    SetSpreadSmallWork(true);
    NewProject();
    ScriptedHost h;
    ScopedHost scope(h);
    h.script.assign(3, MsgAnswer::No);  // two more rounds of bad lines, then abandoned
    gRunLog.clear();
    gRunning = running ? -1 : 0;
    ReadResult r;
    r.ok = ReadDataFile(false, path);
    gRunning = 0;
    r.project = WriteDataText();
    for (const auto& m : h.messages) r.messages.push_back(m.text);
    r.runLog = gRunLog;
    SetWorkerThreads(0);
    SetSpreadSmallWork(false);
    return r;
}

// Record lines read in parts on several threads give exactly what one thread reading line by
// line gives: the records, every message in its order, the result; also when a line in the
// middle of the section is damaged, whatever the damage does to the lines after it.
TEST(ParallelRead, SameAsOneThread) {
    struct Case {
        const char* name;
        void (*edit)(std::string&);
        bool running;  // messages to the run log instead of boxes
    };
    const Case cases[] = {
        {"plain", [](std::string&) {}, false},
        {"unknown keyword",
         [](std::string& t) { ReplaceLine(t, 150, "LEN", "\"\\PIPE\",150,\"LENX\",5,\"m\""); }, false},
        {"extra item", [](std::string& t) { ReplaceLine(t, 150, "LEN", "\"\\PIPE\",150,\"LEN\",5,\"m\",7"); },
         false},
        {"item short, the next line's head read as its item",
         [](std::string& t) { ReplaceLine(t, 150, "TEMP", "\"\\PIPE\",150,\"TEMP\",1,2,3"); }, false},
        {"number out of range fails the read",
         [](std::string& t) { ReplaceLine(t, 260, "FT", "\"\\PIPE\",260,\"FT\",99999,0"); }, false},
        {"record met again",
         [](std::string& t) { ReplaceLine(t, 200, "BEND", "\"\\PIPE\",120,\"BEND\",3"); }, false},
        {"record beyond the count",
         [](std::string& t) { ReplaceLine(t, 310, "LEN", "\"\\PIPE\",999,\"LEN\",5,\"m\""); }, false},
        {"number texts that cannot be converted, logged in order",
         [](std::string& t) {
             for (int record : {40, 150, 390})
                 ReplaceLine(t, record, "ID",
                             "\"\\PIPE\"," + std::to_string(record) + ",\"ID\",\"1E999\",0.1,\"m\"");
         },
         true},
        {"many bad lines, then abandoned",
         [](std::string& t) {
             for (int record = 100; record < 300; record += 5)
                 ReplaceLine(t, record, "LEN",
                             "\"\\PIPE\"," + std::to_string(record) + ",\"LENX\",5,\"m\"");
         },
         false},
        {"line feeds alone end the lines",
         [](std::string& t) {
             for (size_t at = t.find("\r\n"); at != std::string::npos; at = t.find("\r\n", at))
                 t.erase(at, 1);
         },
         false},
    };
    const std::string path =
        (fs::temp_directory_path() / ("nolv_parallel_read_" + std::to_string(::getpid()) + ".hnx"))
            .string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = LargeProjectText();
        c.edit(text);
        std::ofstream(path, std::ios::binary) << text;
        const ReadResult one = ReadOn(1, path, c.running);
        const ReadResult many = ReadOn(4, path, c.running);
        EXPECT_EQ(one.ok, many.ok);
        EXPECT_EQ(one.messages, many.messages);
        EXPECT_EQ(one.runLog, many.runLog);
        EXPECT_TRUE(one.project == many.project);
    }
    // The undamaged file reads back as written.
    std::ofstream(path, std::ios::binary) << LargeProjectText();
    const ReadResult plain = ReadOn(4, path, false);
    EXPECT_TRUE(plain.ok);
    EXPECT_TRUE(plain.messages.empty());
    EXPECT_TRUE(plain.project == LargeProjectText());
    fs::remove(path);
}

}  // namespace
}  // namespace nolv
