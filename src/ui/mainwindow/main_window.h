#pragma once
// The main window frmDraw: menus, toolbar with the zoom drop-down, the floating palette of
// add tools, the four status panels, and the canvas with its scroll bars and zoom. Commands
// whose subsystems are not built are present and disabled; the subsystems enable them with
// SetCommand and SetToolHandler.

#include <QImage>
#include <QMainWindow>
#include <QVector>
#include <functional>
#include <vector>

#include "ui/drawing/draw_canvas.h"
#include "ui/drawing/draw_view.h"
#include "ui/shared/app_icons.h"
#include "ui/shared/command_board.h"

class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace nolv {

// Status panel 0 of a project that has not been counted: at creation and after every reset.
inline constexpr char kSpecCountNone[] = "Specified/Required = 0/0";

// Captions, tips and commands of the toolbar, by command id (separators have no caption).
struct ToolbarButtonDef {
    int id;
    int image;            // -1 for a separator
    const char* caption;  // as shown
    const char* tip;
    enum Style { Push, Check, Separator, DropDown } style;
    const char* command;  // objectName of the menu command it runs, "" for none
};
extern const ToolbarButtonDef kToolbarButtons[19];

// The palette's tools: command id 1..15, text (also the tip), tool passed on (48 + id).
struct PaletteButtonDef {
    int id;
    const char* text;
};
extern const PaletteButtonDef kPaletteButtons[15];

// Menu images by position (index 0..32 on the menu bar, 33..41 on the context menu).
struct MenuBitmapPlace {
    int index;
    const char* name;
    QVector<int> path;  // menu-bar index, then positions of submenus and the item
};
extern const QVector<MenuBitmapPlace> kMenuBitmapPlaces;

class MainWindow : public QMainWindow, public CommandBoard {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Frame (scrolling and zoom)
    Q_INVOKABLE void DwgZoom(float zoom);
    void Form_Resize();
    void DwgNormal();
    // What the tags show (gTagMode: "", "Input" or "Result"), with View > Specs and Results
    // and their toolbar buttons checked to match.
    void SetTagMode(const std::string& mode);
    void MouseWheel(int rotation);
    const DrawView& View() const { return view_; }
    DrawCanvas* Canvas() const { return canvas_; }
    QScrollBar* VScroll1() const { return vscroll_; }
    QScrollBar* HScroll1() const { return hscroll_; }
    // The least size (pixels, without the window's frame) in which the menu bar, the whole
    // toolbar and the whole palette show.
    QSize WholeBarsSize() const;
    // The first start's place, when no placement was ever saved: a frame (pixels, title bar
    // and borders included) the work area's size less 1000 twips each way, at least
    // WholeBarsSize where the area allows, centred on the area.
    QRect FirstStartFrame(const QRect& workArea) const;
    // Places the window's outer frame (pixels); a window not yet framed by the window system
    // takes its frame into account again as it shows.
    void PlaceFrame(const QRect& frame);

    // Toolbar, palette, status bar
    void Toolbar_Create();
    void Palette_Create();
    // Two columns, or more where the canvas is too low for eight rows (PaletteColumns).
    void Palette_Arrange();
    void Statusbar_Create();
    int Toolbar_Height() const;    // twips, 0 without toolbar
    int Statusbar_Height() const;  // twips, 0 without status bar
    void Toolbar_Button_Click(int id);
    void Toolbar_Button_DropDown(int id, int x, int y);
    void Palette_Button_Click(int index, int count);
    void Palette_Show(int action);  // 5 show, 0 hide
    void Statusbar_Text(int panel, const QString& text);
    QString StatusbarGet(int panel) const;
    int StatusbarWrites() const { return statusWrites_; }
    void Toolbar_SetCheck(Bar bar, int id, bool state) override;
    int Toolbar_GetCheck(Bar bar, int id) const;
    QToolBar* Toolbar() const { return toolbar_; }
    QAction* ToolbarAction(int id) const { return toolbarActions_.value(id); }
    QMenu* ZoomMenu() const { return zoomMenu_; }
    QFrame* Palette() const { return palette_; }
    QToolButton* PaletteButton(int id) const { return paletteButtons_.value(id); }
    QLabel* StatusPanel(int panel) const { return panels_.value(panel); }
    bool DrawEnabled() const { return bDrawEnabled_; }

    // Menus
    void MenuBitmaps_Init();
    QMenu* ContextMenu() const { return contextMenu_; }
    QAction* Command(const QString& name) const override;
    // Makes a menu command run `run` and enables it (and the toolbar button that runs it).
    void SetCommand(const QString& name, std::function<void()> run) override;
    // The drawing's Dwg_SetTool: enables the palette and the Edit > Add items.
    void SetToolHandler(std::function<void(int)> setTool);
    const CanvasCursors& Cursors() const { return cursors_; }
    QWidget* Owner() override { return this; }

    // Shut-down: the close question (false keeps the window open) and the unload steps that
    // follow an accepted close.
    void SetCloseHandlers(std::function<bool()> queryUnload, std::function<void()> unload);
    // The user chose to exit during a run: the window closes as soon as the run has returned,
    // and the run's end shows no run-log window to wait for.
    void SetExitAfterRun() { exitAfterRun_ = true; }
    bool ExitAfterRun() const { return exitAfterRun_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The window's paint starts here, with its own background: its store's pages are mapped
    // first (PrepareWindowStore).
    void initPainter(QPainter* painter) const override;

  private:
    void BuildMenus();
    void BuildFrame();
    // Hands the client size and the bars' sizes to the view.
    void MeasureFrame();
    void SyncBars();
    // Asks the canvas for a new picture; the bars and the palette over it are left alone.
    void RedrawCanvas();
    // A bar moved the view: a new picture only when the page moved on the canvas.
    void FollowBars();
    // The widgets over the canvas that paint every pixel of theirs, in its pixels.
    QRegion Covered() const;
    QMenu* TopMenu(int index) const;

    DrawView view_;
    DrawCanvas* canvas_ = nullptr;
    QScrollBar* vscroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QWidget* picScroll_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMenu* zoomMenu_ = nullptr;
    QVector<QAction*> toolbarActions_;
    QFrame* palette_ = nullptr;
    QVector<QToolButton*> paletteButtons_;
    QVector<QLabel*> panels_;
    // The panels' whole texts (panel 3's label may show it shortened) and the widths of
    // panels 0 to 2 where the window has room for them.
    QStringList panelTexts_;
    int panelWidths_[3] = {0, 0, 0};
    int statusWrites_ = 0;
    // Panels 0 to 2 at their widths where panel 3 still shows its text whole, else each no
    // wider than its own text; panel 3 shortened in its middle ("...") where even then it
    // does not fit, its whole text in its tip.
    void FitStatusPanels();
    QMenu* contextMenu_ = nullptr;
    bool bDrawEnabled_ = true;
    bool syncing_ = false;
    bool originPending_ = false;  // the view went to the origin while the window was hidden
    QRect pendingFrame_;          // a frame placed before the window system framed the window
    bool exitAfterRun_ = false;
    // Where the canvas's last picture was asked for: the page origin's pixel, zoom, font size
    // and canvas size.
    struct ShownView {
        QPointF origin;
        float zoom = 0, font = 0;
        QSize size;
        bool operator==(const ShownView&) const = default;
    };
    ShownView ViewOnCanvas() const;
    ShownView shown_;
    std::function<void(int)> setTool_;
    std::function<bool()> queryUnload_;
    std::function<void()> unload_;
    CanvasCursors cursors_;
};

}  // namespace nolv
