// The menu bar of the main window and the canvas's context menu, declared as tables.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/mainwindow/main_window.h"

namespace nolv {

namespace {

// One row of the menu bar. The rows form a tree in reading order: a row belongs to the nearest
// earlier row one level up, and a row becomes a submenu when the next row is deeper. The name is
// the key that Command and the command installers look up, so it has to match theirs character for
// character, case included.
struct MenuDef {
    int level;            // 0 menu-bar entry, 1 its items, 2 items of a submenu
    const char* name;     // objectName; "-" a separator
    const char* caption;  // "&" marks the access key
    const char* shortcut = "";
    bool checkable = false;
    bool checked = false;
};

// Positions count separators: the menu images are placed by position.
const MenuDef kMenus[] = {
    {0, "mnuFile", "&File"},
    {1, "mnuFileOpen", "&Open...", "Ctrl+O"},
    {1, "mnuFileClose", "&Close"},
    {1, "mnuFileSave", "&Save", "Ctrl+S"},
    {1, "mnuFileSaveAs", "Sa&ve As...", "Ctrl+Shift+S"},
    {1, "-", ""},
    {1, "mnuFileImport", "&Import..."},
    {1, "-", ""},
    {1, "mnuFileDSetup", "Page Set&up"},
    {1, "mnuFilePrint", "&Print Drawing", "Ctrl+P"},
    {1, "mnuFileSaveBMP", "Save Sc&reen"},
    {2, "mnuFileSaveClip", "Clip&board"},
    {2, "mnuFileSaveClient", "Clie&nt"},
    {1, "-", ""},
    {1, "mnuFileExit", "E&xit", "Ctrl+Q"},

    {0, "mnuEdit", "&Edit"},
    {1, "mnuEditAdd", "&Add"},
    {2, "mnuEditAddPipe", "Pipe"},
    {2, "-", ""},
    {2, "mnuEditAddFeed", "Feed"},
    {2, "mnuEditAddProd", "Product"},
    {2, "-", ""},
    {2, "mnuEditAddCheck", "Check Valve"},
    {2, "mnuEditAddValve", "Control Valve"},
    {2, "mnuEditAddComp", "Compressor"},
    {2, "mnuEditAddHX", "Exchanger"},
    {2, "mnuEditAddMisc", "Miscellaneous"},
    {2, "mnuEditAddFO", "Orifice"},
    {2, "mnuEditAddPump", "Pump"},
    {2, "mnuEditAddExpand", "Reducer"},
    {2, "mnuEditAddSplit", "Split"},
    {2, "mnuEditAddTee", "Tee"},
    {2, "mnuEditAddVessel", "Vessel"},
    {2, "-", ""},
    {2, "mnuEditAddText", "Text/Line"},
    {1, "mnuEditAddBend", "Add Bends"},
    {1, "-", ""},
    {1, "mnuEditEdit", "&Edit"},
    {2, "mnuEditEquip", "&Equipment"},
    {2, "mnuEditFluid", "Pipe &Fluid"},
    {2, "mnuEditSizing", "Pipe &Sizing"},
    {2, "mnuEditIkon", "Symbol/Label"},
    {1, "mnuEditCopy", "&Copy"},
    {1, "mnuEditPaste", "&Paste"},
    {1, "mnuEditDel", "&Delete"},
    {1, "mnuEditSelectAll", "Select &All"},
    {1, "mnuEditDeselect", "De&select All"},
    {1, "-", ""},
    {1, "mnuEditFind", "&Find"},
    {1, "-", ""},
    {1, "mnuEditLabel", "Show &Label"},
    {2, "mnuEditLabelY", "&Yes", "", true},
    {2, "mnuEditLabelN", "&No", "", true},
    {1, "mnuEditRotate", "&Rotate"},
    {2, "mnuEditRot0", "0", "", true},
    {2, "mnuEditRot1", "90", "", true},
    {2, "mnuEditRot2", "180", "", true},
    {2, "mnuEditRot3", "270", "", true},
    {1, "mnuEditFlipX", "Flip &X"},
    {2, "mnuEditFlipXN", "&No", "", true},
    {2, "mnuEditFlipXY", "&Yes", "", true},
    {1, "mnuEditFlip", "Flip &Y"},
    {2, "mnuEditFlipYN", "&No", "", true},
    {2, "mnuEditFlipYY", "&Yes", "", true},
    {1, "-", ""},
    {1, "mnuEditPipe", "&Pipe"},
    {2, "mnuEditPipeCopy", "&Copy Data"},
    {2, "mnuEditPipeDiaSet", "&Set Diameters"},
    {2, "mnuEditPipeDiaClear", "C&lear Diameters"},

    {0, "mnuView", "&View"},
    {1, "mnuViewNormal", "&Normal"},
    {1, "mnuViewRedraw", "&Redraw"},
    {1, "-", ""},
    {1, "mnuViewResetColor", "Reset &Color"},
    {1, "-", ""},
    {1, "mnuViewSpec", "&Specs", "", true},
    {1, "mnuViewResult", "Resul&ts", "", true},
    {1, "-", ""},
    {1, "mnuViewDraw", "&Enable Drawing", "", true, true},

    {0, "mnuRun", "Hy&draulics"},
    {1, "mnuOptionsTitle", "&Title"},
    {1, "-", ""},
    {1, "mnuOptionsCases", "&Cases"},
    {1, "-", ""},
    {1, "mnuRunSpec", "&Specifications"},
    {1, "-", ""},
    {1, "mnuRunSim", "&Hydraulics"},
    {2, "mnuRunSimRun", "&Run"},
    {2, "mnuRunSimResume", "R&esume"},
    {2, "mnuRunSimStop", "&Stop"},
    {1, "-", ""},
    {1, "mnuRunResultS", "&Results"},
    {2, "mnuRunResultsView", "&View Report"},
    {2, "mnuRunResultsSave", "&Save Report"},
    {2, "-", ""},
    {2, "mnuRunLogView", "View &RunLog"},
    {2, "mnuRunLogSave", "Save Run&Log"},

    {0, "mnuProcess", "&Process"},
    {1, "mnuOptionsKomp", "&Components"},
    {1, "-", ""},
    {1, "mnuProcessPseudo", "Define &Pseudo"},
    {1, "-", ""},
    {1, "mnuProcessRun", "&HMB"},
    {2, "mnuProcessHWB", "Run H&MB"},
    {2, "mnuProcessHydrHWB", "Run H&ydraulics and HMB"},
    {1, "-", ""},
    {1, "mnuProcessResult", "&Results"},
    {2, "mnuProcessView", "&View Report"},
    {2, "mnuProcessSave", "&Save Report"},

    {0, "mnuOptions", "&Tools"},
    {1, "mnuOptionsDef", "&Options"},
    {1, "mnuOptionsEquip", "&Equipment Defaults"},
    {2, "mnuOptionsLines", "Lines"},
    {2, "-", ""},
    {2, "mnuOptionsFeeds", "Feeds"},
    {2, "mnuOptionsProducts", "Products"},
    {2, "-", ""},
    {2, "mnuOptionsChecks", "Check Valves"},
    {2, "mnuOptionsValves", "Control Valves"},
    {2, "mnuOptionsComp", "Compressors"},
    {2, "mnuOptionsHX", "Exchangers"},
    {2, "mnuOptionsMisc", "Miscellaneous"},
    {2, "mnuOptionsFO", "Orifices"},
    {2, "mnuOptionsPumps", "Pumps"},
    {2, "mnuOptionsExpand", "Reducers"},
    {2, "mnuOptionsSplit", "Split"},
    {2, "mnuOptionsTee", "Tees"},
    {2, "mnuOptionsVessels", "Vessels"},
    {1, "mnuOptionsCalcs", "Equipment &Calcs"},
    {1, "mnuOptionsPData", "&Pipe Data"},
    {1, "mnuOptionsProp", "&Component Data"},

    {0, "mnuHelp", "&Help"},
    {1, "mnuHelpHelp", "&Help"},
    {1, "mnuHelpSupport", "&Support"},
    {1, "-", ""},
    {1, "mnuHelpAbout", "&About"},
};

// One row of the context menu. Level 1 rows go into the submenu opened last. At level 0 the id
// also tells the kind of row: 0 opens a submenu, 100 is a separator and any other value is a
// command.
struct ContextDef {
    int level;
    int id;  // separators carry 100
    const char* caption;
};

// The ids are a contract with RunContextCommand, which switches on them, and CheckSelectedIkon,
// which derives check marks from them: 140 to 143 must stay consecutive, as the angle is (id -
// 140) * 90. Positions matter too, because the images are placed by them; a row inserted at level
// 0 shifts those after it.
const ContextDef kContext[] = {
    {0, 1, "Edit"},       {0, 2, "Edit Fluid"}, {0, 3, "Edit Symbol/Label"},
    {0, 100, "-"},        {0, 5, "Copy"},       {0, 6, "Paste"},
    {0, 7, "Delete"},     {0, 8, "Select All"}, {0, 9, "Deselect All"},
    {0, 100, "-"},        {0, 11, "Add Bend"},  {0, 100, "-"},
    {0, 0, "Show Label"}, {1, 130, "Yes"},      {1, 131, "No"},
    {0, 0, "Rotate"},     {1, 140, "0"},        {1, 141, "90"},
    {1, 142, "180"},      {1, 143, "270"},      {0, 0, "Flip X"},
    {1, 150, "No"},       {1, 151, "Yes"},      {0, 0, "Flip Y"},
    {1, 160, "No"},       {1, 161, "Yes"},      {0, 100, "-"},
    {0, 18, "Cancel"},
};

}  // namespace

// Each path starts with the menu-bar index, or -1 for the context menu, followed by zero-based
// item positions with separators counted. {3, 6, 1} is the Hydraulics menu, its item 6 (Title,
// separator, Cases, separator, Specifications, separator, Hydraulics), and there item 1, Resume.
// Adding, moving or removing a row in either menu table means adjusting the paths behind it, or
// images land on the wrong items.
const QVector<MenuBitmapPlace> kMenuBitmapPlaces = {
    {0, "m_FileOpen", {0, 0}},
    {1, "m_FileSave", {0, 2}},
    {2, "m_FilePrint", {0, 8}},
    {3, "m_EditAdd", {1, 0}},
    {4, "m_EditEdit", {1, 3}},
    {5, "m_EditCopy", {1, 4}},
    {6, "m_EditPaste", {1, 5}},
    {7, "m_EditDelete", {1, 6}},
    {8, "m_EditSelectAll", {1, 7}},
    {9, "m_EditDeSelectAll", {1, 8}},
    {10, "m_EditFind", {1, 10}},
    {11, "m_EditRotate", {1, 13}},
    {12, "m_EditFlipX", {1, 14}},
    {13, "m_EditFlipY", {1, 15}},
    {14, "m_ViewNormal", {2, 0}},
    {15, "m_ViewColor", {2, 3}},
    {16, "m_HydrTitle", {3, 0}},
    {17, "m_HydrCases", {3, 2}},
    {18, "m_ViewSpecs", {3, 4}},
    {19, "m_Hydr", {3, 6}},
    {20, "m_HydrResume", {3, 6, 1}},
    {21, "m_Report", {3, 8}},
    {22, "m_HydrReport", {3, 8, 0}},
    {23, "m_HMBComponents", {4, 0}},
    {24, "m_HMB", {4, 4}},
    {25, "m_HMBRun", {4, 4, 0}},
    {26, "m_HMBHydrRun", {4, 4, 1}},
    {27, "m_Report", {4, 6}},
    {28, "m_HMBReport", {4, 6, 0}},
    {29, "m_Settings", {5, 0}},
    {30, "m_Help", {6, 0}},
    {31, "m_HelpEmail", {6, 1}},
    {32, "m_HelpAbout", {6, 3}},
    {33, "m_EditEdit", {-1, 0}},
    {34, "m_EditCopy", {-1, 4}},
    {35, "m_EditPaste", {-1, 5}},
    {36, "m_EditDelete", {-1, 6}},
    {37, "m_EditSelectAll", {-1, 7}},
    {38, "m_EditDeSelectAll", {-1, 8}},
    {39, "m_EditRotate", {-1, 13}},
    {40, "m_EditFlipX", {-1, 14}},
    {41, "m_EditFlipY", {-1, 15}},
};

// Builds the menu bar and then the context menu in one pass over each table. stack holds the menu
// currently open at each level, so a row finds its parent at stack[level - 1] and a later menu of
// the same level simply replaces the earlier one. This must run before MenuBitmaps_Init and the
// command installers, which look for the items made here.
void MainWindow::BuildMenus() {
    QMenu* stack[3] = {nullptr, nullptr, nullptr};
    const int n = int(std::size(kMenus));
    for (int i = 0; i < n; ++i) {
        const MenuDef& d = kMenus[i];
        // The row after decides: mnuFileSaveBMP (level 1) is followed by mnuFileSaveClip (level 2)
        // and so becomes a submenu, while mnuFileOpen is followed by another level 1 row and stays
        // a plain item. The bound check covers the last row, which has no successor.
        const bool hasChildren = i + 1 < n && kMenus[i + 1].level > d.level;
        if (d.level == 0) {
            stack[0] = menuBar()->addMenu(d.caption);
            stack[0]->setObjectName(d.name);
            // Both the menu and its action carry the name, because lookups go by type: Command
            // searches for a QAction, while the Edit menu's aboutToShow connection searches for a
            // QMenu.
            stack[0]->menuAction()->setObjectName(d.name);
            continue;
        }
        // Safe from a null parent only while the table never skips a level: a level 2 row needs a
        // level 1 submenu row before it in the same menu.
        QMenu* parent = stack[d.level - 1];
        if (QString(d.name) == "-") {
            parent->addSeparator();
            continue;
        }
        // Submenu titles end here, before the code that disables plain items, so a submenu can be
        // opened even while its items are still grey.
        if (hasChildren) {
            stack[d.level] = parent->addMenu(d.caption);
            stack[d.level]->setObjectName(d.name);
            stack[d.level]->menuAction()->setObjectName(d.name);
            continue;
        }
        QAction* a = parent->addAction(d.caption);
        a->setObjectName(d.name);
        // An empty shortcut sets none. Where one is set, Qt triggers it only while the action is
        // enabled, so Ctrl+O does nothing until its command is connected.
        if (*d.shortcut) a->setShortcut(QKeySequence(d.shortcut));
        // Checkable is set before checked, since a check mark counts only on a checkable item.
        // mnuViewDraw is the one row that starts checked.
        a->setCheckable(d.checkable);
        a->setChecked(d.checked);
        // Not built yet: present, and disabled until its subsystem connects it.
        a->setEnabled(false);
    }

    // Owned by the window and not by the menu bar, so Command, which searches below the menu bar,
    // does not find these items; they are told apart by the id in their data.
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName("hContextMenu");
    // The submenu opened last. It is null until the first row with id 0, so a level 1 row may not
    // come before one.
    QMenu* sub = nullptr;
    // Names in the order in which the id 0 rows appear in kContext: Show Label, Rotate, Flip X,
    // Flip Y. Reordering those rows means reordering these names.
    static const char* const kSubNames[] = {"hContextLabel", "hContextRotate", "hContextFlipX",
                                            "hContextFlipY"};
    int subIndex = 0;
    for (const ContextDef& d : kContext) {
        if (d.level == 1) {
            QAction* a = sub->addAction(d.caption);
            a->setData(d.id);
            // Disabled until InstallDrawingCommands enables the whole context menu.
            a->setEnabled(false);
            continue;
        }
        if (d.id == 100) {
            contextMenu_->addSeparator()->setData(100);
        } else if (d.id == 0) {
            sub = contextMenu_->addMenu(d.caption);
            // The remainder keeps the index inside the four names; a fifth submenu would get the
            // first name again.
            sub->setObjectName(kSubNames[subIndex++ % 4]);
        } else {
            QAction* a = contextMenu_->addAction(d.caption);
            a->setData(d.id);
            a->setEnabled(d.id == 18);  // Cancel only closes the menu
        }
    }
}

// Indexes count from 0 along the menu bar, so 3 is Hydraulics. An index outside the bar gives
// null, which MenuBitmaps_Init takes as a place without an item.
QMenu* MainWindow::TopMenu(int index) const {
    const QList<QAction*> top = menuBar()->actions();
    return index >= 0 && index < top.size() ? top[index]->menu() : nullptr;
}

// Walks each path down from its top menu and puts the image on the item it ends at. For {3, 6, 1}
// the first step finds item 6 and moves into its submenu, and the second finds item 1 there. For a
// two-part path such as {0, 8} the single step already gives the item, here Print Drawing.
void MainWindow::MenuBitmaps_Init() {
    for (const MenuBitmapPlace& place : kMenuBitmapPlaces) {
        // -1 is tested first, since it selects the context menu and is not an index into the menu
        // bar.
        QMenu* menu = place.path[0] < 0 ? contextMenu_ : TopMenu(place.path[0]);
        QAction* item = nullptr;
        for (int k = 1; menu && k < place.path.size(); ++k) {
            const QList<QAction*> items = menu->actions();
            item = place.path[k] < items.size() ? items[place.path[k]] : nullptr;
            // Descends only while another position follows; at the last one the menu stays put,
            // because that item usually has no submenu of its own.
            menu = item && k + 1 < place.path.size() ? item->menu() : menu;
        }
        if (!item) continue;  // a missing place leaves its item without an image
        item->setIcon(LoadMenuBitmap(place.name));
        // Keeps the image's name on the action, since a QIcon does not tell which file it was made
        // from.
        item->setProperty("bitmap", QString(place.name));
    }
}

// Searches submenus at any depth, as findChild is recursive, and gives null for an unknown name,
// which callers have to test. Separators are given no name in BuildMenus, so "-" finds nothing.
QAction* MainWindow::Command(const QString& name) const {
    return menuBar()->findChild<QAction*>(name);
}

}  // namespace nolv
