// The expose that repeats a window's first paint after its map: which ones are dropped.
#include "ui/shared/display_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolv {
namespace {

// One event as the watch meets it: the server's map or expose (its number, the last of its
// series or not), or an expose that reaches the window (its size, exposed or not).
struct Step {
    enum Kind { Map, Server, Reach } kind;
    int sequence = 0;
    bool last = true;
    QSize size = QSize(1533, 933);
    bool exposed = true;
};

Step Map(int seq) {
    return {Step::Map, seq};
}
Step Server(int seq, bool last = true) {
    return {Step::Server, seq, last};
}
Step Reach(QSize size = QSize(1533, 933), bool exposed = true) {
    return {Step::Reach, 0, true, size, exposed};
}

struct ExposeCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> dropped;  // for each Reach, in order
};

TEST(MapExposeWatch, DropsOnlyTheServersMapExposeAfterAFirstPaint) {
    const std::vector<ExposeCase> cases = {
        // Qt's own expose of the map first, then the server's, made by the map.
        {"map expose repeated", {Map(980), Server(980), Reach(), Reach()}, {false, true}},
        // The server's series of several rectangles, all made by the map.
        {"series of the map",
         {Map(7), Server(7, false), Server(7, false), Server(7), Reach(), Reach()},
         {false, true}},
        // Qt delivers its own expose before the server's arrive: the same.
        {"own expose delivered first", {Map(5), Reach(), Server(5), Reach()}, {false, true}},
        // A server expose made after the program's later requests (the window uncovered
        // after the first paint) is always painted.
        {"later expose", {Map(5), Server(5), Server(9), Reach(), Reach()}, {false, false}},
        {"later expose alone", {Map(5), Reach(), Server(6), Reach()}, {false, false}},
        // The series has not ended when the second expose reaches the window.
        {"series unfinished", {Map(5), Server(5, false), Reach(), Reach()}, {false, false}},
        // No server expose at the map (the window was mapped under another).
        {"no server expose", {Map(5), Reach(), Reach()}, {false, false}},
        // The first expose found the window hidden again: nothing was painted.
        {"first not exposed",
         {Map(5), Server(5), Reach(QSize(1533, 933), false), Reach()},
         {false, false}},
        // The window was hidden (Qt's expose of nothing) before the second came.
        {"second not exposed",
         {Map(5), Server(5), Reach(), Reach(QSize(1533, 933), false)},
         {false, false}},
        // The window changed size between the two: the second is painted.
        {"size changed", {Map(5), Server(5), Reach(), Reach(QSize(1600, 933))}, {false, false}},
        // Only the second: a third expose is always painted.
        {"third after the map",
         {Map(5), Server(5), Reach(), Reach(), Reach()},
         {false, true, false}},
        // Before any map nothing is dropped; a new map starts again.
        {"no map", {Server(5), Reach(), Reach()}, {false, false}},
        {"mapped again",
         {Map(5), Server(5), Reach(), Reach(), Map(40), Server(40), Reach(), Reach()},
         {false, true, false, true}},
        // Sequence numbers wrap at 16 bits: equal is equal, not ordered.
        {"wrapped number", {Map(65535), Server(65535), Reach(), Reach()}, {false, true}},
        {"number after a wrap", {Map(65535), Server(0), Reach(), Reach()}, {false, false}},
    };
    for (const ExposeCase& c : cases) {
        MapExposeWatch watch;
        std::vector<bool> dropped;
        for (const Step& s : c.steps) {
            const auto seq = static_cast<uint16_t>(s.sequence);
            if (s.kind == Step::Map) watch.Mapped(seq);
            if (s.kind == Step::Server) watch.ServerExpose(seq, s.last);
            if (s.kind == Step::Reach) dropped.push_back(watch.Drop(s.size, s.exposed));
        }
        EXPECT_EQ(dropped, c.dropped) << c.name;
    }
}

}  // namespace
}  // namespace nolv
