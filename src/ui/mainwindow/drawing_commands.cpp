/*
 * Turns the canvas's mouse and key events, the context menu's ids and the window's named menu
 * commands into calls on the drawing operations. InstallDrawingCommands is the entry point: it
 * registers the canvas hooks, puts a CanvasInput filter on the canvas and binds command names to
 * lambdas. The Edit menu and the context menu end in the same helpers, so a change to Copy, Rotate
 * or FlipLabel reaches both. State is shared through globals: gRunning holds back what is wrapped
 * in Editing, gTool and gMouseButton steer the input, and gDrawEnabled gates some context items.
 * The menus must exist before installation, because their items are looked up by name.
 */
#include "ui/mainwindow/drawing_commands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "hydraulics/models/line_sizing.h"
#include "hydraulics/solver/matrix_setup.h"
#include "shared/case_text.h"
#include "shared/run_log.h"
#include "ui/dialogs/options/label_dialogs.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_bends.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_open.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/mainwindow/main_window.h"
#include "ui/shared/center_form.h"
#include "ui/shared/help_page.h"
#include "ui/shared/shown_results.h"

namespace nolv {

namespace {

// Commands that change the project wait for the end of a run.
void Editing(const std::function<void()>& f) {
    // Runs f at once or not at all; nothing is queued during a run. Because f never outlives this
    // call, callers may capture their locals by reference.
    if (!gRunning) f();
}

// The code is the number of quarter turns, 0 to 3, as the menu items "0" to "270" pass it. The
// copy is needed because a value captured by a plain lambda is const, while Dwg_RotateSelected
// writes its argument back (CheckSelectedIkon reads the angle that way).
void Rotate(int32_t code) {
    Editing([code] {
        int32_t c = code;
        Dwg_RotateSelected(c);
    });
}
// One call carries either a label change or a flip. For l, -1 shows the label, 0 hides it and 1
// goes with a flip. For fx and fy, -1 flips, 1 is unflipped and 0 goes with the axis that is not
// meant. So "Flip X, Yes" is (1, -1, 0).
void FlipLabel(int32_t l, int32_t fx, int32_t fy) {
    Editing([=] {
        int32_t a = l, b = fx, c = fy;
        Dwg_FlipLabelSelected(a, b, c);
    });
}
// Not wrapped in Editing, so copying also works during a run. The marks of an earlier copy are
// cleared before the new one is made.
void Copy() {
    Dwg_ClearCopyMarks();
    Dwg_Copy();
}
void Deselect() {
    Dwg_SelectByNumber(kFalse, kTrue, "");
    Dwg_ClearCopyMarks();
}

void ShowFind(MainWindow& w) {
    QDialog* dlg = NewFindDialog(&w);
    // exec blocks until the dialog is closed; the dialog has by then done its selecting, so the
    // result code is not needed and the dialog can be deleted.
    dlg->exec();
    delete dlg;
}

// The canvas's events, in page twips, to the state machine.
class CanvasInput : public QObject {
  public:
    // The main window is the QObject parent and so owns the filter; w_ stays valid for as long as
    // the filter lives.
    explicit CanvasInput(MainWindow& w) : QObject(&w), w_(w) {}

  protected:
    // Returning true ends the event here, so the canvas widget's own handlers do not see these
    // mouse buttons, moves and keys. Other event types go on to the base class.
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                auto* m = static_cast<QMouseEvent*>(e);
                float x = 0, y = 0;
                ToPage(m->position(), x, y);
                // Any button but the right one counts as 1, the middle button included.
                const int32_t button = m->button() == Qt::RightButton ? 2 : 1;
                if (e->type() == QEvent::MouseButtonPress) {
                    // Focus is taken explicitly because the press is consumed here, and the key
                    // events below reach the filter only while the canvas has the focus.
                    w_.Canvas()->setFocus();
                    Canvas_MouseDown(button, Shift(m->modifiers()), x, y);
                } else if (e->type() == QEvent::MouseMove) {
                    Canvas_MouseMove(x, y);
                } else if (e->type() == QEvent::MouseButtonRelease) {
                    Canvas_MouseUp(button, x, y);
                    // Asked after Canvas_MouseUp, so the menu opens only if the state machine
                    // still holds the right button and the select tool once it has handled the
                    // release.
                    if (button == 2 && gMouseButton == 2 && gTool == kToolSelect) ContextMenu();
                } else {
                    // Qt sends a double click in place of the second press, so Canvas_MouseDown
                    // has seen only the first click; a second release still follows.
                    Canvas_DblClick();
                }
                return true;
            }
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                // F1 is left unconsumed so that it travels on as an ordinary key event to whatever
                // handles help.
                if (k->key() == Qt::Key_F1) return false;
                Key(k->key(), Shift(k->modifiers()));
                return true;
            }
            default:
                break;
        }
        return QObject::eventFilter(obj, e);
    }

  private:
    static int32_t Shift(Qt::KeyboardModifiers m) {
        return (m & Qt::ShiftModifier ? kShiftMask : 0) |
               (m & Qt::ControlModifier ? kCtrlMask : 0) | (m & Qt::AltModifier ? kAltMask : 0);
    }
    // Inverts ToCanvas by probing two page points, which works because the mapping is a scale and
    // an offset on each axis. With the page origin at pixel 10 and 1000 twips spanning 50 pixels,
    // pixel 60 gives (60 - 10) * 1000 / 50 = 1000 twips. A zero span is replaced by 1 to avoid
    // dividing by zero.
    void ToPage(const QPointF& px, float& x, float& y) const {
        const QPointF o = w_.Canvas()->ToCanvas(0, 0);
        const QPointF k = w_.Canvas()->ToCanvas(1000, 1000) - o;
        x = static_cast<float>((px.x() - o.x()) * 1000 / (k.x() == 0 ? 1 : k.x()));
        y = static_cast<float>((px.y() - o.y()) * 1000 / (k.y() == 0 ? 1 : k.y()));
    }
    void Key(int key, int32_t shift) {
        // Escape comes before the tool test, so it reaches the state machine with any tool active;
        // the other keys act only with the select tool.
        if (key == Qt::Key_Escape) {
            Canvas_Escape();
            return;
        }
        if (gTool != kToolSelect) return;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Editing([] { Dwg_EditSelected(kEditItem); });
        } else if (key == Qt::Key_Delete) {
            // The modifiers are compared as a whole for C and V, so Ctrl+Shift+C does not copy;
            // Delete and Enter ignore them.
            Editing([] { Dwg_DeleteSelected(); });
        } else if (key == Qt::Key_C && shift == kCtrlMask) {
            Copy();
        } else if (key == Qt::Key_V && shift == kCtrlMask) {
            Editing([] { Dwg_Paste(); });
        }
    }
    void ContextMenu() {
        // The check marks must be set before exec, which blocks while the menu is open. It returns
        // null when the menu is dismissed without a choice.
        CheckSelectedIkon(w_, true);
        QAction* a = w_.ContextMenu()->exec(QCursor::pos());
        if (a && a->data().isValid()) RunContextCommand(w_, a->data().toInt());
    }

    MainWindow& w_;
};

void CheckAction(QAction* a, bool on) {
    // Accepts null, so a command name the menu bar does not have is passed over.
    if (a) a->setChecked(on);
}

}  // namespace

void CheckSelectedIkon(MainWindow& w, bool contextMenu) {
    // The start values double as the "nothing to show" state: a rotation of -1 matches no multiple
    // of 90, l = 1 is neither shown nor hidden, and flips of 0 match neither Yes nor No. Whatever
    // the two calls leave unchanged therefore ends up unchecked.
    int32_t rot = -1;
    Dwg_RotateSelected(rot);
    int32_t l = 1, fx = 0, fy = 0;
    Dwg_FlipLabelSelected(l, fx, fy);
    if (contextMenu) {
        for (QAction* top : w.ContextMenu()->actions()) {
            QMenu* sub = top->menu();
            if (!sub) continue;
            for (QAction* a : sub->actions()) {
                const int id = a->data().toInt();
                // BuildMenus does not make context items checkable, so it is done here. setChecked
                // does not emit triggered, so updating the marks runs no command.
                a->setCheckable(true);
                bool on = false;
                // Ids 140 to 143 stand for 0, 90, 180 and 270 degrees: 142 is checked when rot is
                // (142 - 140) * 90 = 180.
                if (id >= 140 && id <= 143) on = rot == (id - 140) * 90;
                if (id == 130) on = l == -1;
                if (id == 131) on = l == 0;
                if (id == 150) on = fx == 1;
                if (id == 151) on = fx == -1;
                if (id == 160) on = fy == 1;
                if (id == 161) on = fy == -1;
                a->setChecked(on);
            }
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        CheckAction(w.Command(QString("mnuEditRot%1").arg(i)), rot == i * 90);
    CheckAction(w.Command("mnuEditLabelY"), l == -1);
    CheckAction(w.Command("mnuEditLabelN"), l == 0);
    CheckAction(w.Command("mnuEditFlipXY"), fx == -1);
    CheckAction(w.Command("mnuEditFlipXN"), fx == 1);
    CheckAction(w.Command("mnuEditFlipYY"), fy == -1);
    CheckAction(w.Command("mnuEditFlipYN"), fy == 1);
}

void RunContextCommand(MainWindow& w, int id) {
    // Items that change the drawing's shape do nothing while drawing is off.
    const bool shaping = id == 5 || id == 6 || id == 7 || id == 11 || (id >= 140 && id <= 161);
    // Edit, select and label items (such as 1, 8 and 130) pass this gate with drawing off; 7 or
    // 150 returns here. A run is a separate condition, tested by Editing in the cases below.
    if (shaping && !gDrawEnabled) return;
    switch (id) {
        case 1:
            Editing([] { Dwg_EditSelected(kEditItem); });
            break;
        case 2:
            Editing([] { Dwg_EditSelected(kEditFluid); });
            break;
        case 3:
            Editing([] { Dwg_EditSelected(kEditLabel); });
            break;
        case 5:
            Copy();
            break;
        case 6:
            Editing([] { Dwg_Paste(); });
            break;
        case 7:
            Editing([] { Dwg_DeleteSelected(); });
            break;
        case 8:
            Dwg_SelectByNumber(kTrue, kTrue, "");
            break;
        case 9:
            Deselect();
            break;
        case 11:
            Editing([] {
                Dwg_AddBends();
                Dwg_MarkModified();
            });
            break;
        case 130:
            FlipLabel(-1, 0, 0);
            break;
        case 131:
            FlipLabel(0, 0, 0);
            break;
        case 140:
        case 141:
        case 142:
        case 143:
            Rotate(id - 140);
            break;
        case 150:
            FlipLabel(1, 1, 0);
            break;
        case 151:
            FlipLabel(1, -1, 0);
            break;
        case 160:
            FlipLabel(1, 0, 1);
            break;
        case 161:
            FlipLabel(1, 0, -1);
            break;
        // Ids without a case, such as 18 for Cancel, do nothing.
        default:
            break;
    }
    (void)w;
}

// Returns the dialog unshown, with owner as its parent; ShowFind runs and deletes it. The object
// names let its widgets be found from outside.
QDialog* NewFindDialog(QWidget* owner) {
    auto* dlg = new QDialog(owner);
    dlg->setObjectName("frmFind");
    dlg->setWindowTitle("Find");
    SetHelpPage(dlg, "find.html");
    QFont font("Liberation Sans");
    font.setPointSizeF(8.25);
    font.setBold(true);
    dlg->setFont(font);
    auto* lay = new QVBoxLayout(dlg);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel("Equipment Number", dlg);
    caption->setObjectName("Label1");
    auto* txt = new QLineEdit(dlg);
    txt->setObjectName("txtNum");
    row->addWidget(caption);
    row->addWidget(txt);
    lay->addLayout(row);
    auto* help = new QLabel(dlg);
    help->setObjectName("lblHelp");
    help->setMinimumWidth(320);
    help->setMinimumHeight(help->fontMetrics().height());  // kept while it says nothing
    lay->addWidget(help);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", dlg);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", dlg);
    cancel->setObjectName("cmdCancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    // The signal belongs to the application and outlives the dialog. Passing dlg as the context
    // ends the connection when the dialog is destroyed, so the captured widgets are not used after
    // that.
    QObject::connect(qApp, &QApplication::focusChanged, dlg, [txt, help](QWidget*, QWidget* now) {
        help->setText(now == txt ? "Enter pipe/equip number/label to find and select." : "");
    });
    QObject::connect(ok, &QPushButton::clicked, dlg, [dlg, txt] {
        const std::string text = txt->text().trimmed().toStdString();
        // Blank input closes the dialog and leaves the selection as it was. Otherwise the old
        // selection is cleared first, so only the items found remain selected.
        if (!text.empty()) {
            Dwg_SelectByNumber(kFalse, kFalse, "");
            Dwg_SelectByNumber(kTrue, kTrue, text);
        }
        dlg->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    // Centred last, when the layout holds all its widgets and the size is known.
    CenterForm(dlg, owner);
    txt->setFocus();
    return dlg;
}

// Call once for a window whose menus are built. The hooks and several commands keep a reference to
// w after this returns, so the window must outlive their last use.
void InstallDrawingCommands(MainWindow& w) {
    SetCanvasHooks(CanvasHooks{
        [&w](int32_t b, bool on) { w.Toolbar_SetCheck(Bar::Palette, b, on); },
        [&w](CanvasCursor c) {
            const CanvasCursors& k = w.Cursors();
            const QCursor* cur = c == CanvasCursor::Arrow        ? &k.hCurArrow
                                 : c == CanvasCursor::ArrowUp    ? &k.hCurArrowUp
                                 : c == CanvasCursor::ArrowCross ? &k.hCurArrowCross
                                 : c == CanvasCursor::CrossArrow ? &k.hCurCrossArrow
                                                                 : &k.hCurCrosshair;
            if (w.Canvas()) w.Canvas()->setCursor(*cur);
        },
        // Where the mouse has nothing to say, the panel names the results the records hold.
        [&w](const std::string& s) {
            w.Statusbar_Text(3, QString::fromStdString(s.empty() ? ShownResultsLabel() : s));
        }});
    // Picking a tool counts as an edit, so a palette click during a run does not change the tool.
    w.SetToolHandler([](int tool) { Editing([tool] { Dwg_SetTool(tool); }); });
    SetOpenSelectedDialogs([] { Dwg_EditSelected(kEditItem); });
    RegisterLabelDialogs();
    if (w.Canvas()) {
        // Without tracking, Qt reports moves only while a button is held, and Canvas_MouseMove
        // would miss plain hovering.
        w.Canvas()->setMouseTracking(true);
        w.Canvas()->setFocusPolicy(Qt::StrongFocus);
        w.Canvas()->installEventFilter(new CanvasInput(w));
    }
    // BuildMenus leaves the context items disabled until there is something to run them; the
    // filter installed above now does that, submenu items included.
    for (QAction* top : w.ContextMenu()->actions()) {
        top->setEnabled(true);
        if (QMenu* sub = top->menu())
            for (QAction* a : sub->actions()) a->setEnabled(true);
    }

    w.SetCommand("mnuEditAddBend", [] {
        Editing([] {
            Dwg_AddBends();
            Dwg_MarkModified();
        });
    });
    w.SetCommand("mnuEditEquip", [] { Editing([] { Dwg_EditSelected(kEditItem); }); });
    w.SetCommand("mnuEditFluid", [] { Editing([] { Dwg_EditSelected(kEditFluid); }); });
    w.SetCommand("mnuEditSizing", [] { Editing([] { Dwg_EditSelected(kEditSizing); }); });
    w.SetCommand("mnuEditIkon", [] { Editing([] { Dwg_EditSelected(kEditLabel); }); });
    w.SetCommand("mnuEditCopy", [] { Copy(); });
    w.SetCommand("mnuEditPaste", [] { Editing([] { Dwg_Paste(); }); });
    w.SetCommand("mnuEditDel", [] { Editing([] { Dwg_DeleteSelected(); }); });
    w.SetCommand("mnuEditSelectAll", [] { Dwg_SelectByNumber(kTrue, kTrue, ""); });
    w.SetCommand("mnuEditDeselect", [] { Deselect(); });
    w.SetCommand("mnuEditFind", [&w] { ShowFind(w); });
    w.SetCommand("mnuEditLabelY", [] { FlipLabel(-1, 0, 0); });
    w.SetCommand("mnuEditLabelN", [] { FlipLabel(0, 0, 0); });
    for (int i = 0; i < 4; ++i) w.SetCommand(QString("mnuEditRot%1").arg(i), [i] { Rotate(i); });
    w.SetCommand("mnuEditFlipXN", [] { FlipLabel(1, 1, 0); });
    w.SetCommand("mnuEditFlipXY", [] { FlipLabel(1, -1, 0); });
    w.SetCommand("mnuEditFlipYN", [] { FlipLabel(1, 0, 1); });
    w.SetCommand("mnuEditFlipYY", [] { FlipLabel(1, 0, -1); });
    w.SetCommand("mnuEditPipeDiaSet", [] {
        // -1 and 0 tell PipeSetDia to set or to clear the diameters. The redraw follows inside the
        // same guard, so a run skips both.
        Editing([] {
            PipeSetDia(-1);
            Dwg_Redraw(kTargetCanvas);
        });
    });
    w.SetCommand("mnuEditPipeDiaClear", [] {
        Editing([] {
            PipeSetDia(0);
            Dwg_Redraw(kTargetCanvas);
        });
    });
    // The marks are recomputed each time the Edit menu opens, because the selection may have
    // changed since. This also overrides the toggle that a click on a checkable item leaves
    // behind.
    if (auto* edit = w.findChild<QMenu*>("mnuEdit"))
        QObject::connect(edit, &QMenu::aboutToShow, &w, [&w] { CheckSelectedIkon(w, false); });

    // Tools > Equipment Defaults: the template's dialog, then its label block on request.
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"mnuOptionsLines", "Pipe"},
        {"mnuOptionsFeeds", "Feed"},
        {"mnuOptionsProducts", "Product"},
        {"mnuOptionsChecks", "Check"},
        {"mnuOptionsValves", "Valve"},
        {"mnuOptionsComp", "Comp"},
        {"mnuOptionsHX", "HX"},
        {"mnuOptionsMisc", "Misc"},
        {"mnuOptionsFO", "FO"},
        {"mnuOptionsPumps", "Pump"},
        {"mnuOptionsExpand", "Expand"},
        {"mnuOptionsSplit", "Split"},
        {"mnuOptionsTee", "Tee"},
        {"mnuOptionsVessels", "Vessel"}};
    for (const auto& [command, word] : kDefaults) {
        // Copied into a string that the outer lambda captures by value, since the command runs
        // long after this loop has ended.
        const std::string kind = word;
        w.SetCommand(command, [kind] { Editing([&kind] { Dwg_EditDefaults(kind); }); });
    }

    w.SetCommand("mnuViewRedraw", [] { Dwg_Redraw(kTargetCanvas); });
    w.SetCommand("mnuViewResetColor", [] {
        Editing([] {
            ResetColor(-1);
            Dwg_MarkModified();
            Dwg_Redraw(kTargetCanvas);
        });
    });
    if (QAction* spec = w.Command("mnuViewSpec")) {
        // The click has toggled the check mark already; a run keeps it as it was.
        w.SetCommand("mnuViewSpec", [&w, spec] {
            if (gRunning) {
                // Blocking the signals keeps the restoring flip from being reported as another
                // toggle.
                const QSignalBlocker block(spec);
                spec->setChecked(!spec->isChecked());
                return;
            }
            if (spec->isChecked()) {
                // Specs and results exclude each other: turning specs on releases toolbar button 8
                // and the Results item, and puts the tag mode on "Input". Turning specs off clears
                // the tag mode without turning results on. Both ways end in a redraw, as the
                // drawing shows the tags.
                w.Toolbar_SetCheck(Bar::Toolbar, 7, true);
                w.Toolbar_SetCheck(Bar::Toolbar, 8, false);
                gTagMode = "Input";
                if (QAction* r = w.Command("mnuViewResult")) r->setChecked(false);
                CountSpecs(CaseFieldInt(gCaseNo, 1));
            } else {
                w.Toolbar_SetCheck(Bar::Toolbar, 7, false);
                gTagMode.clear();
            }
            Dwg_Redraw(kTargetCanvas);
        });
    }
    // The start value is copied by hand because toggled reports only later changes.
    gDrawEnabled = w.DrawEnabled();
    if (QAction* draw = w.Command("mnuViewDraw"))
        QObject::connect(draw, &QAction::toggled, &w, [](bool on) { gDrawEnabled = on; });
}

}  // namespace nolv
