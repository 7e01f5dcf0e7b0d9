#include "ui/shared/display_server.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/page_advice.h"

namespace nolv {

namespace {

xcb_connection_t* Connection() {
    auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->connection() : nullptr;
}

// The server's map and expose events reach the native filter before Qt turns them into its
// own; the application filter sees the exposes as Qt delivers them to the windows.
class MapExposeFilter : public QObject, public QAbstractNativeEventFilter {
  public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
            case XCB_MAP_NOTIFY: {
                const auto* m = static_cast<const xcb_map_notify_event_t*>(message);
                if (m->event == m->window) watches_[m->window].Mapped(m->sequence);
                break;
            }
            case XCB_EXPOSE: {
                const auto* x = static_cast<const xcb_expose_event_t*>(message);
                const auto it = watches_.find(x->window);
                if (it != watches_.end()) it->second.ServerExpose(x->sequence, x->count == 0);
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* gone = static_cast<const xcb_destroy_notify_event_t*>(message);
                watches_.erase(gone->window);
                break;
            }
            default:
                break;
        }
        return false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !watched->isWindowType()) return false;
        auto* w = static_cast<QWindow*>(watched);
        if (!w->handle()) return false;
        const auto it = watches_.find(static_cast<uint32_t>(w->winId()));
        return it != watches_.end() && it->second.Drop(w->size(), w->isExposed());
    }

  private:
    std::unordered_map<uint32_t, MapExposeWatch> watches_;
};

}  // namespace

void SendHeldRequests() {
    if (xcb_connection_t* c = Connection()) xcb_flush(c);
}

void PrepareWindowStore(const QWidget* w) {
    QBackingStore* store = w ? w->window()->backingStore() : nullptr;
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!image) return;
    // The stores met last, one a window: a store met again is mapped already.
    static std::pair<const uchar*, qsizetype> met[4];
    static size_t next = 0;
    const std::pair<const uchar*, qsizetype> it(image->constBits(), image->sizeInBytes());
    if (std::find(std::begin(met), std::end(met), it) != std::end(met)) return;
    met[next] = it;
    next = (next + 1) % std::size(met);
    PrepareWrittenBlock(const_cast<uchar*>(it.first), static_cast<size_t>(it.second));
}

void DropMapExposeRepeats() {
    static QPointer<MapExposeFilter> filter;
    if (filter || !Connection()) return;
    filter = new MapExposeFilter(qGuiApp);
    qGuiApp->installNativeEventFilter(filter);
    qGuiApp->installEventFilter(filter);
}

void MapExposeWatch::Mapped(uint16_t sequence) {
    step_ = Step::First;
    mapSequence_ = sequence;
    serverExposes_ = 0;
    byTheMap_ = true;
    serverDone_ = false;
    firstSize_ = QSize();
}

void MapExposeWatch::ServerExpose(uint16_t sequence, bool last) {
    if (step_ == Step::Idle) return;
    ++serverExposes_;
    if (sequence != mapSequence_) byTheMap_ = false;
    serverDone_ = last;
}

bool MapExposeWatch::Drop(QSize size, bool exposed) {
    switch (step_) {
        case Step::Idle:
            return false;
        case Step::First:
            step_ = exposed ? Step::Second : Step::Idle;
            firstSize_ = size;
            return false;
        case Step::Second:
            step_ = Step::Idle;
            return exposed && serverExposes_ > 0 && byTheMap_ && serverDone_ && size == firstSize_;
    }
    return false;
}

}  // namespace nolv
