#include "ui/mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/shapes.h"
#include "platform/number_text.h"
#include "shared/run_log.h"
#include "ui/drawing/dwg_paint.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/mainwindow/about_box.h"
#include "ui/shared/banded_scroll_bar.h"
#include "ui/shared/center_form.h"
#include "ui/shared/display_server.h"
#include "ui/shared/help_page.h"
#include "ui/shared/shape_icon.h"
#include "ui/shared/twips.h"
#include "ui/shared/wheel_route.h"

namespace nolv {

const ToolbarButtonDef kToolbarButtons[19] = {
    {0, 0, "Open", "Open file", ToolbarButtonDef::Push, "mnuFileOpen"},
    {1, 1, "Save", "Save file", ToolbarButtonDef::Push, "mnuFileSave"},
    {2, 2, "Print", "Print drawing", ToolbarButtonDef::Push, "mnuFilePrint"},
    {3, -1, "", "", ToolbarButtonDef::Separator, ""},
    {4, 3, "Hydr", "Resume hydraulics", ToolbarButtonDef::Push, "mnuRunSimResume"},
    {5, 4, "Report", "View hydraulics report", ToolbarButtonDef::Push, "mnuRunResultsView"},
    {6, -1, "", "", ToolbarButtonDef::Separator, ""},
    {7, 5, "Specs", "Display specifications", ToolbarButtonDef::Check, "mnuViewSpec"},
    {8, 6, "Results", "Display results", ToolbarButtonDef::Check, "mnuViewResult"},
    {9, -1, "", "", ToolbarButtonDef::Separator, ""},
    {10, 7, "HMB", "Run heat and material balance", ToolbarButtonDef::Push, "mnuProcessHWB"},
    {11, 8, "H&&H", "Run hydraulics and HMB", ToolbarButtonDef::Push, "mnuProcessHydrHWB"},
    {12, 9, "Report", "View HMB report", ToolbarButtonDef::Push, "mnuProcessView"},
    {13, -1, "", "", ToolbarButtonDef::Separator, ""},
    {14, 10, "Comp", "Select components for HMB", ToolbarButtonDef::Push, "mnuOptionsKomp"},
    {15, -1, "", "", ToolbarButtonDef::Separator, ""},
    {16, 11, "Options", "Default options", ToolbarButtonDef::Push, "mnuOptionsDef"},
    {17, -1, "", "", ToolbarButtonDef::Separator, ""},
    {18, 12, "Zoom", "Zoom drawing", ToolbarButtonDef::DropDown, ""},
};

const PaletteButtonDef kPaletteButtons[15] = {
    {1, "Pipe"},
    {2, "Feed"},
    {3, "Product"},
    {4, "Control valve"},
    {5, "Check valve"},
    {6, "Pump"},
    {7, "Compressor"},
    {8, "Orifice/Nozzle"},
    {9, "Exchanger/Heater"},
    {10, "Reducer/Expander/Junction"},
    {11, "Mixer/Splitter"},
    {12, "Tee"},
    {13, "Vessel"},
    {14, "Miscellaneous"},
    {15, "Text/Line"},
};

namespace {

// Pixels between the palette's right edge and the page's left edge at the view's origin, as
// the palette keeps from the canvas's edge.
constexpr int kPaletteGap = 5;
constexpr int kPaletteButtonW = 36, kPaletteButtonH = 48;
constexpr int kPalettePlaces = 16;  // the separator and the fifteen tools

// Two columns of eight rows; a canvas too low for them (a small screen at a large scale) gets
// as many more columns as show every tool above the horizontal bar. room: its height, pixels.
int PaletteColumns(int room) {
    const int rows = std::clamp((room - 4) / kPaletteButtonH, 1, kPalettePlaces / 2);
    return std::max(2, (kPalettePlaces + rows - 1) / rows);
}

// Lays the palette's tools out in the given number of columns and sizes it to them.
void PlaceTools(QFrame* palette, const QVector<QToolButton*>& tools, int columns) {
    const int rows = (kPalettePlaces + columns - 1) / columns;
    // The frame's line is the two pixels the palette is wider than its columns; of the four
    // pixels it is taller, the other two are a pixel above and below the rows.
    const QSize size(columns * kPaletteButtonW + 2, rows * kPaletteButtonH + 4);
    if (palette->size() == size) return;
    // The separator takes the first place, so Pipe starts the first row on the right.
    for (int id = 1; id < kPalettePlaces; ++id)
        if (tools[id])
            tools[id]->move(1 + id % columns * kPaletteButtonW, 2 + id / columns * kPaletteButtonH);
    palette->setFixedSize(size);
}

// Toolbar images by image index: the menu artwork of the same command, drawn larger.
const char* const kToolbarImages[13] = {
    ":/nolv/menu/m_fileopen.svg",      ":/nolv/menu/m_filesave.svg",
    ":/nolv/menu/m_fileprint.svg",     ":/nolv/menu/m_hydrresume.svg",
    ":/nolv/menu/m_hydrreport.svg",    ":/nolv/menu/m_viewspecs.svg",
    ":/nolv/menu/m_viewresults.svg",   ":/nolv/menu/m_hmbrun.svg",
    ":/nolv/menu/m_hmbhydrrun.svg",    ":/nolv/menu/m_hmbreport.svg",
    ":/nolv/menu/m_hmbcomponents.svg", ":/nolv/menu/m_settings.svg",
    ":/nolv/toolbar/zoom.svg",
};

// Palette image of each tool: the first variant of its kind's shape table; pipes and text
// have no shape and use shipped images.
QIcon PaletteImage(int id) {
    if (gShapePump[0].Last == 0) FillShapeTables();
    const QColor ink(20, 40, 90);
    const ShapeRec* shape = nullptr;
    switch (id) {
        case 2:
            shape = &gShapeFeed[0];
            break;
        case 3:
            shape = &gShapeProd[0];
            break;
        case 4:
            shape = &gShapeValve[0];
            break;
        case 5:
            shape = &gShapeCheck[0];
            break;
        case 6:
            shape = &gShapePump[0];
            break;
        case 7:
            shape = &gShapeComp[0];
            break;
        case 8:
            shape = &gShapeFO[0];
            break;
        case 9:
            shape = &gShapeHX[0];
            break;
        case 10:
            shape = &gShapeExpand[1];
            break;
        case 11:
            shape = &gShapeJunc[0];
            break;
        case 12:
            shape = &gShapeTee[0];
            break;
        case 13:
            shape = &gShapeVessel[0];
            break;
        case 14:
            shape = &gShapeMisc[0];
            break;
        default:
            break;
    }
    if (shape) return ShapeIcon(*shape, 24, ink);
    return ShippedIcon(id == 1 ? ":/nolv/palette/pipe.svg" : ":/nolv/palette/textline.svg");
}

// Gives the focus back when a dialog closes. Where no window manager passes the activation
// on (a bare X server) a closed dialog leaves no window active: the keys of the window under
// it (Esc in a dialog it was opened from, Ctrl+S and Ctrl+P on the main window) reach nothing
// until that window is clicked. Every dialog's closing is seen here, once the events of its
// closing have run: when no shown window is then active, the dialog it was opened over (the
// top modal one) takes the activation back, or where none is left the main window does, and
// its sheet the focus.
class FocusOnClose : public QObject {
  public:
    explicit FocusOnClose(MainWindow& w) : QObject(&w), w_(w) {}

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Hide && qobject_cast<QDialog*>(obj) &&
            static_cast<QWidget*>(obj)->isWindow())
            QTimer::singleShot(0, this, [this] { Refocus(); });
        return false;
    }

  private:
    void Refocus() {
        const QWidget* active = QApplication::activeWindow();
        if ((active && active->isVisible()) || QApplication::activePopupWidget()) return;
        if (QWidget* under = QApplication::activeModalWidget()) {
            if (under->isVisible()) under->activateWindow();
            return;
        }
        if (!w_.isVisible() || w_.isMinimized()) return;
        w_.activateWindow();
        if (w_.Canvas()) w_.Canvas()->setFocus(Qt::ActiveWindowFocusReason);
    }

    MainWindow& w_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Main window

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), view_(gDrawPage) {
    InitUiResources();
    setObjectName("frmDraw");
    setWindowTitle("NOLV - Hydraulics");
    // F1 on the drawing opens the page of the drawing and the run.
    SetHelpPage(this, "drawing.html");
    QFont f("Liberation Sans");
    f.setPointSizeF(9);
    setFont(f);
    BuildMenus();
    BuildFrame();
    // The frame's part of the first load: routing, icon, menu images, cursors, the bars.
    SubclassForm(this);
    HoldListWheelToFocus();
    SetFormIcon(this);
    MenuBitmaps_Init();
    cursors_ = LoadCursors();
    canvas_->setCursor(cursors_.hCurArrow);
    Toolbar_Create();
    Palette_Create();
    Statusbar_Create();
    qApp->installEventFilter(new FocusOnClose(*this));

    // Commands of this window that work now.
    SetCommand("mnuFileExit", [this] { close(); });
    SetCommand("mnuViewNormal", [this] {
        DwgNormal();
        Form_Resize();
    });
    SetCommand("mnuHelpAbout", [this] { AboutBox::ShowModal(this); });
    QAction* draw = Command("mnuViewDraw");
    draw->setEnabled(true);
    connect(draw, &QAction::toggled, this, [this](bool on) {
        bDrawEnabled_ = on;
        Palette_Show(on ? 5 : 0);
    });
}

MainWindow::~MainWindow() {
    SetCanvasRepaint({});
}

void MainWindow::BuildFrame() {
    auto* central = new QWidget(this);
    central->setObjectName("client");
    setCentralWidget(central);
    canvas_ = new DrawCanvas(view_, central);
    // The flowsheet paints the canvas through its target; editing commands ask for a repaint.
    canvas_->SetRenderer([](QPainter& p, const CanvasPaint& c) {
        Dwg_PaintCanvasPart(p, c.device, c.sheet, c.fontSize, c.view, c.cutStrokes, c.longest,
                            c.ratio, c.drawn, c.placedAsBefore);
    });
    SetCanvasRepaint([this] { RedrawCanvas(); });
    vscroll_ = new BandedScrollBar(Qt::Vertical, central);
    vscroll_->setObjectName("VScroll1");
    hscroll_ = new QScrollBar(Qt::Horizontal, central);
    hscroll_->setObjectName("HScroll1");
    for (QScrollBar* bar : {vscroll_, hscroll_}) {
        bar->setRange(0, 100);
        bar->setSingleStep(5);
        bar->setPageStep(25);
        bar->setCursor(Qt::ArrowCursor);
    }
    picScroll_ = new QWidget(central);
    picScroll_->setObjectName("picScroll");
    picScroll_->setAutoFillBackground(true);
    picScroll_->setCursor(Qt::ArrowCursor);
    connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        view_.SetHValue(v);
        FollowBars();
    });
    connect(vscroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        view_.SetVValue(v);
        FollowBars();
    });
}

// ---- scrolling and zoom ------------------------------------------------------------------

void MainWindow::DwgZoom(float zoom) {
    MeasureFrame();
    view_.DwgZoom(zoom);
    originPending_ = !isVisible();
    Form_Resize();
}

void MainWindow::MeasureFrame() {
    QWidget* client = centralWidget();
    const int tbPx = toolbar_ ? toolbar_->height() : 0;
    const int sbPx = statusBar()->isVisible() ? statusBar()->height() : 0;
    view_.SetFrame(PixelsToTwipsX(client->width(), this),
                   PixelsToTwipsY(client->height() + tbPx + sbPx, this), Toolbar_Height(),
                   Statusbar_Height(), PixelsToTwipsX(vscroll_->sizeHint().width(), this),
                   PixelsToTwipsY(hscroll_->sizeHint().height(), this));
    // The palette floats over the canvas's top-left corner; the page starts right of it.
    view_.SetLeftInset(
        palette_ ? PixelsToTwipsX(palette_->x() + palette_->width() + kPaletteGap, this) : 0);
}

void MainWindow::Palette_Arrange() {
    if (!palette_ || !hscroll_) return;
    const int room =
        centralWidget()->height() - hscroll_->sizeHint().height() - palette_->y() - kPaletteGap;
    PlaceTools(palette_, paletteButtons_, PaletteColumns(room));
}

void MainWindow::Form_Resize() {
    if (!canvas_) return;
    Palette_Arrange();
    MeasureFrame();
    view_.FormResize();
    canvas_->TopTwips = Toolbar_Height();
    QFont f = canvas_->font();
    f.setPointSizeF(view_.FontSize());
    canvas_->setFont(f);
    SyncBars();
    RedrawCanvas();
}

QSize MainWindow::WholeBarsSize() const {
    const QSize menu = menuBar()->sizeHint();
    const QSize tools = toolbar_ ? toolbar_->sizeHint() : QSize();
    const QSize status = statusBar()->sizeHint();
    // The palette floats over the canvas's top-left corner, above the horizontal bar.
    const int paletteBottom = palette_ ? palette_->y() + palette_->height() + kPaletteGap : 0;
    const int paletteRight = palette_ ? palette_->x() + palette_->width() + kPaletteGap : 0;
    const int width =
        std::max({menu.width(), tools.width(), paletteRight + vscroll_->sizeHint().width()});
    const int height = menu.height() + tools.height() + paletteBottom +
                       hscroll_->sizeHint().height() + status.height();
    return {width, height};
}

QRect MainWindow::FirstStartFrame(const QRect& workArea) const {
    const QMargins frame = FrameMargins(this);
    const QSize least = WholeBarsSize().grownBy(frame);
    QSize size(workArea.width() - int(RoundHalfEven(1000 / TwipsPerPixelX(this))),
               workArea.height() - int(RoundHalfEven(1000 / TwipsPerPixelY(this))));
    size = size.expandedTo(least).boundedTo(workArea.size());
    return {CenteredIn(workArea, size), size};
}

void MainWindow::PlaceFrame(const QRect& frame) {
    const QMargins m = FrameMargins(this);
    move(frame.topLeft());
    resize(frame.size().shrunkBy(m));
    pendingFrame_ = m.isNull() && !isVisible() ? frame : QRect();
}

void MainWindow::SyncBars() {
    QWidget* client = centralWidget();
    canvas_->setGeometry(client->rect());
    const int vw = vscroll_->sizeHint().width(), hh = hscroll_->sizeHint().height();
    const int w = client->width(), h = client->height();
    vscroll_->setGeometry(w - vw, 0, vw, std::max(0, h - hh));
    hscroll_->setGeometry(0, h - hh, std::max(0, w - vw), hh);
    picScroll_->setGeometry(w - vw, h - hh, vw, hh);
    syncing_ = true;
    for (auto [bar, state] :
         {std::pair{hscroll_, &view_.HScroll()}, std::pair{vscroll_, &view_.VScroll()}}) {
        bar->setRange(state->Min, state->Max);
        bar->setPageStep(state->LargeChange);
        bar->setSingleStep(state->SmallChange);
        bar->setValue(state->Value);
    }
    syncing_ = false;
}

MainWindow::ShownView MainWindow::ViewOnCanvas() const {
    return {canvas_->ToCanvas(0, 0), view_.Zoom(), view_.FontSize(), canvas_->size()};
}

QRegion MainWindow::Covered() const {
    QRegion covered;
    for (QWidget* w : {static_cast<QWidget*>(vscroll_), static_cast<QWidget*>(hscroll_), picScroll_,
                       static_cast<QWidget*>(palette_)})
        if (w && w->isVisible()) covered += w->geometry().translated(-canvas_->pos());
    return covered;
}

void MainWindow::RedrawCanvas() {
    if (!canvas_) return;
    shown_ = ViewOnCanvas();
    canvas_->Redraw(Covered());
}

void MainWindow::FollowBars() {
    SyncBars();
    // A bar whose every position shows the same part of the page (the page fits) moves
    // without moving the page: nothing to draw. A move of the page alone moves the picture.
    const ShownView now = ViewOnCanvas();
    if (now == shown_) return;
    if (now.zoom != shown_.zoom || now.font != shown_.font || now.size != shown_.size) {
        RedrawCanvas();
        return;
    }
    const QPointF by = now.origin - shown_.origin;
    shown_ = now;
    canvas_->Scroll(by, Covered());
}

void MainWindow::SetTagMode(const std::string& mode) {
    gTagMode = mode;
    const bool specs = mode == "Input", results = mode == "Result";
    if (QAction* a = Command("mnuViewSpec")) a->setChecked(specs);
    if (QAction* a = Command("mnuViewResult")) a->setChecked(results);
    Toolbar_SetCheck(Bar::Toolbar, 7, specs);
    Toolbar_SetCheck(Bar::Toolbar, 8, results);
}

void MainWindow::DwgNormal() {
    SetTagMode({});
    QAction* draw = Command("mnuViewDraw");
    if (draw && !draw->isChecked()) draw->setChecked(true);  // turns drawing and palette on
    MeasureFrame();
    view_.DwgNormal();
    // A hidden window has no laid-out toolbar yet: the origin is set again when it shows.
    originPending_ = !isVisible();
}

void MainWindow::MouseWheel(int rotation) {
    view_.MouseWheel(rotation);
    FollowBars();
}

void MainWindow::SetCloseHandlers(std::function<bool()> queryUnload, std::function<void()> unload) {
    queryUnload_ = std::move(queryUnload);
    unload_ = std::move(unload);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (queryUnload_ && !queryUnload_()) {
        e->ignore();
        return;
    }
    if (unload_) unload_();
    e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FitStatusPanels();
    Form_Resize();
}

void MainWindow::initPainter(QPainter* painter) const {
    PrepareWindowStore(this);
    QMainWindow::initPainter(painter);
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (pendingFrame_.isValid()) {
        // Framed now: the placed frame, title bar and borders included, is the outer one.
        const QRect frame = pendingFrame_;
        pendingFrame_ = {};
        if (windowState() == Qt::WindowNoState && frameGeometry() != frame) PlaceFrame(frame);
    }
    // The canvas holds the focus from the start, so the wheel scrolls and zooms at once.
    if (!focusWidget()) canvas_->setFocus();
    if (originPending_) {
        originPending_ = false;
        MeasureFrame();
        if (view_.Zoom() == 1)
            view_.DwgNormal();
        else
            view_.DwgZoom(view_.Zoom());
    }
    Form_Resize();
}

// ---- toolbar -----------------------------------------------------------------------------

void MainWindow::Toolbar_Create() {
    if (toolbar_) return;
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("hToolbar");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    toolbarActions_.fill(nullptr, 19);

    zoomMenu_ = new QMenu(this);
    zoomMenu_->setObjectName("hToolbarMenu");
    for (int z : {50, 75, 100, 150, 200, 300, 500})
        zoomMenu_->addAction(QString::number(z))->setData(z);
    connect(zoomMenu_, &QMenu::triggered, this,
            [this](QAction* a) { DwgZoom(float(a->data().toInt()) / 100.0f); });

    for (const ToolbarButtonDef& b : kToolbarButtons) {
        if (b.style == ToolbarButtonDef::Separator) {
            toolbar_->addSeparator();
            continue;
        }
        const QString caption = b.caption;  // "H&&H" shows as H&H
        auto* a = new QAction(ShippedIcon(kToolbarImages[b.image]), caption, toolbar_);
        a->setObjectName(QString("tb%1").arg(b.id));
        a->setToolTip(QString(b.tip).left(80));
        a->setCheckable(b.style == ToolbarButtonDef::Check);
        toolbarActions_[b.id] = a;
        if (b.style == ToolbarButtonDef::DropDown) {
            a->setMenu(zoomMenu_);
            toolbar_->addAction(a);
            if (auto* tb = qobject_cast<QToolButton*>(toolbar_->widgetForAction(a)))
                tb->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        toolbar_->addAction(a);
        const int id = b.id;
        connect(a, &QAction::triggered, this, [this, id] { Toolbar_Button_Click(id); });
        // A button works when its menu command does.
        if (QAction* cmd = Command(b.command)) {
            a->setEnabled(cmd->isEnabled());
            connect(cmd, &QAction::changed, a, [a, cmd] { a->setEnabled(cmd->isEnabled()); });
        }
    }
}

int MainWindow::Toolbar_Height() const {
    return toolbar_ ? int(RoundHalfEven(PixelsToTwipsY(toolbar_->height(), this))) : 0;
}

int MainWindow::Statusbar_Height() const {
    return panels_.isEmpty() ? 0 : int(RoundHalfEven(PixelsToTwipsY(statusBar()->height(), this)));
}

void MainWindow::Toolbar_Button_Click(int id) {
    if (gRunning) return;
    if (id < 0 || id >= 19) return;
    QAction* cmd = Command(kToolbarButtons[id].command);
    if (cmd && cmd->isEnabled()) cmd->trigger();
}

void MainWindow::Toolbar_Button_DropDown(int, int x, int y) {
    if (zoomMenu_) zoomMenu_->exec(QPoint(x, y));
}

void MainWindow::Toolbar_SetCheck(Bar bar, int id, bool state) {
    if (bar == Bar::Toolbar) {
        if (QAction* a = toolbarActions_.value(id)) a->setChecked(state);
    } else if (QToolButton* b = paletteButtons_.value(id)) {
        b->setChecked(state);
    }
}

int MainWindow::Toolbar_GetCheck(Bar bar, int id) const {
    if (bar == Bar::Toolbar) {
        QAction* a = toolbarActions_.value(id);
        return a && a->isChecked() ? 1 : 0;
    }
    QToolButton* b = paletteButtons_.value(id);
    return b && b->isChecked() ? 1 : 0;
}

// ---- palette -----------------------------------------------------------------------------

void MainWindow::Palette_Create() {
    if (palette_) return;
    palette_ = new QFrame(centralWidget());
    palette_->setObjectName("hPalette");
    palette_->setFrameStyle(QFrame::Box | QFrame::Plain);
    palette_->setLineWidth(1);
    palette_->setAutoFillBackground(true);
    paletteButtons_.fill(nullptr, kPalettePlaces);
    const QSize button(kPaletteButtonW, kPaletteButtonH);
    for (const PaletteButtonDef& d : kPaletteButtons) {
        auto* b = new QToolButton(palette_);
        b->setObjectName(QString("palette%1").arg(d.id));
        b->setIcon(PaletteImage(d.id));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(d.text);
        b->setText(d.text);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setCheckable(true);
        b->setAutoRaise(true);
        // A pointer tool: the keyboard stays with the drawing, and no button ever holds the
        // focus or shows its frame.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(button);
        b->setEnabled(false);  // until the drawing takes the tools
        paletteButtons_[d.id] = b;
        const int id = d.id;
        connect(b, &QToolButton::clicked, this, [this, id, b] {
            // The drawing decides the check state (Dwg_SetTool); a click only asks.
            b->setChecked(!b->isChecked());
            Palette_Button_Click(id, kPalettePlaces);
        });
    }
    PlaceTools(palette_, paletteButtons_, 2);
    palette_->move(5, 10);
    palette_->raise();
    palette_->show();
}

void MainWindow::Palette_Button_Click(int index, int) {
    if (setTool_) setTool_(48 + index);
}

void MainWindow::Palette_Show(int action) {
    if (palette_) palette_->setVisible(action != 0);
}

void MainWindow::SetToolHandler(std::function<void(int)> setTool) {
    setTool_ = std::move(setTool);
    for (QToolButton* b : paletteButtons_)
        if (b) b->setEnabled(bool(setTool_));
    static const char* const kAdd[] = {"mnuEditAddPipe",   "mnuEditAddFeed",  "mnuEditAddProd",
                                       "mnuEditAddValve",  "mnuEditAddCheck", "mnuEditAddPump",
                                       "mnuEditAddComp",   "mnuEditAddFO",    "mnuEditAddHX",
                                       "mnuEditAddExpand", "mnuEditAddSplit", "mnuEditAddTee",
                                       "mnuEditAddVessel", "mnuEditAddMisc",  "mnuEditAddText"};
    for (int i = 0; i < 15; ++i) {
        QAction* a = Command(kAdd[i]);
        if (!a) continue;
        a->disconnect(this);
        a->setEnabled(bool(setTool_));
        const int tool = 49 + i;
        connect(a, &QAction::triggered, this, [this, tool] {
            if (setTool_) setTool_(tool);
        });
    }
}

void MainWindow::SetCommand(const QString& name, std::function<void()> run) {
    QAction* a = Command(name);
    if (!a) return;
    a->disconnect(this);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    a->setEnabled(true);
}

// ---- status bar --------------------------------------------------------------------------

void MainWindow::Statusbar_Create() {
    if (!panels_.isEmpty()) return;
    QStatusBar* bar = statusBar();
    bar->setObjectName("hStatusbar");
    bar->setSizeGripEnabled(true);
    const double e0 = RoundHalfEven(2700 / TwipsPerPixelX(this));
    const double e1 = RoundHalfEven(e0 + 1300 / TwipsPerPixelX(this));
    const double e2 = RoundHalfEven(e1 + 1300 / TwipsPerPixelX(this));
    const int widths[3] = {int(e0), int(e1 - e0), int(e2 - e1)};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QString("panel%1").arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 3) {
            panelWidths_[i] = widths[i];
            l->setFixedWidth(widths[i]);
            bar->addWidget(l);
        } else {
            // It takes what the others leave, however long its text.
            l->setMinimumWidth(1);
            bar->addWidget(l, 1);
        }
        panels_.append(l);
        panelTexts_.append(QString());
    }
    Statusbar_Text(0, kSpecCountNone);
    Statusbar_Text(1, "Metric");
    Statusbar_Text(2, "Case");
    Statusbar_Text(3, "Help");
}

void MainWindow::Statusbar_Text(int panel, const QString& text) {
    QLabel* l = panels_.value(panel);
    if (!l || (panelTexts_.value(panel) == text && l->toolTip() == text))
        return;  // an unchanged panel is not repainted
    panelTexts_[panel] = text;
    l->setText(text);
    l->setToolTip(text);
    ++statusWrites_;
    FitStatusPanels();
}

QString MainWindow::StatusbarGet(int panel) const {
    return panels_.value(panel) ? panelTexts_.value(panel) : QString();
}

void MainWindow::FitStatusPanels() {
    if (panels_.size() < 4) return;
    QStatusBar* bar = statusBar();
    // A label's text with the frame and the margins around it.
    auto needs = [](const QLabel* l, const QString& text) {
        return l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth() + 2 * l->margin() +
               l->fontMetrics().averageCharWidth();
    };
    QLabel* last = panels_[3];
    const QString text = panelTexts_[3];
    // What the bar holds besides the panels: its margins, spacings and size grip.
    int others = 0;
    for (int i = 0; i < 3; ++i) others += panelWidths_[i];
    const int spacing = bar->layout() ? bar->layout()->spacing() : 0;
    const int grip =
        bar->isSizeGripEnabled() ? 2 * bar->style()->pixelMetric(QStyle::PM_SizeGripSize) : 0;
    // The bar spans the window; its own width may not follow a resize yet.
    const int room = width() - grip - 4 * std::max(spacing, 0) - 8;
    const bool whole = others + needs(last, text) <= room;
    int used = 0;
    for (int i = 0; i < 3; ++i) {
        const int w =
            whole ? panelWidths_[i] : std::min(panelWidths_[i], needs(panels_[i], panelTexts_[i]));
        if (panels_[i]->width() != w || panels_[i]->minimumWidth() != w)
            panels_[i]->setFixedWidth(w);
        used += w;
    }
    const int left = room - used;
    const QString shown =
        needs(last, text) <= left
            ? text
            : last->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                             std::max(0, left - needs(last, QString())));
    if (last->text() != shown) last->setText(shown);
}

}  // namespace nolv
