#pragma once
// Work the program spares the X server when a window shows. A window's image reaches the
// server as a copy out of a shared segment; at a scale of 2 on a 3200 x 2000 screen the main
// window's image is 23 MB, and each new store of that size costs the server as much as the
// copy. Under any other platform (Wayland, offscreen) these do nothing.

#include <QSize>
#include <cstdint>

class QWidget;

namespace nolv {

// Hands the server the requests Qt holds for it now. A window's first paint at a new size has
// Qt ask for the window's new stores (a pixmap as large as the window, which the server
// clears) and hold that request until it sends the painted image: the server would clear the
// store only after the paint. Called before a long paint, the server clears it meanwhile.
void SendHeldRequests();

// Maps the pages of the store a window's widgets paint into, at once, the first time it is met
// (a store of a new size is new memory): Qt's store for a window is a shared segment of small
// pages, and writing a page of it the first time is a fault of its own. Called where a paint
// of the window starts, before anything is drawn into it; what the store holds is unchanged.
void PrepareWindowStore(const QWidget* w);

// Qt answers a window's map with a paint of the whole window of its own, and then paints (and
// sends) the whole window again for the expose events the server made at the map. Those
// events name pixels the first paint drew after them. From now on that second expose is
// dropped (one native event filter and one application event filter serve every window;
// calling again changes nothing).
void DropMapExposeRepeats();

// Whether an expose that reaches a window after its map repeats the first: the decision of
// DropMapExposeRepeats apart from the window system. The server numbers each event with the
// last request of the program it had carried out; an expose event that bears the map event's
// number was made before the server saw any request the program sent after the map, the image
// of the first paint among them.
class MapExposeWatch {
  public:
    // The server's map event of the window, numbered `sequence`.
    void Mapped(uint16_t sequence);
    // One of the server's expose events of the window; `last` where no other follows it.
    void ServerExpose(uint16_t sequence, bool last);
    // An expose reaches the window (Qt's own or the server's, as Qt delivers them), the window
    // `size` and `exposed` then; true where it is to be dropped: the second since the map,
    // every server expose since the map made by the map and the last of them come, the first
    // one painted (the window exposed) at the same size.
    bool Drop(QSize size, bool exposed);

  private:
    enum class Step { Idle, First, Second };
    Step step_ = Step::Idle;
    uint16_t mapSequence_ = 0;
    int serverExposes_ = 0;
    bool byTheMap_ = true;  // each server expose since the map bears its number
    bool serverDone_ = false;
    QSize firstSize_;
};

}  // namespace nolv
