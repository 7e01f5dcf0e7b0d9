// Pictures of every page of the line, feed and product dialogs for a person to look at
// (build folder, screenshots/). Nothing is asserted about how they look.

#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

class LineDialogShots : public test::LineDialogTest {};

void ShootPages(QDialog& dlg, const QString& name) {
    QDir dir(QString(NOLV_APP_DIR) + "/../screenshots");
    dir.mkpath(".");
    dlg.show();
    auto* tabs = dlg.findChild<QTabWidget*>("tabStrip");
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QString file =
            dir.absoluteFilePath(name + "_" + QString::number(i) + "_" + tabs->tabText(i) + ".png");
        EXPECT_TRUE(dlg.grab().save(file)) << file.toStdString();
    }
}

TEST_F(LineDialogShots, EveryPageOfTheThreeDialogs) {
    AddItem(Kind::Pipe);
    AddItem(Kind::Feed);
    AddItem(Kind::Prod);
    gFeed[1].Noz.Line = 1;
    gPipe[1].Liq.Flow = 12.5;
    gPipe[1].Tot.Flow.Calc = 12.5;
    gPipe[1].Tot.Flow.Input = "12.5;E";
    gPipe[1].Files[0] = "/home/user/datasheets/line-1.pdf";
    gPipe[1].Notes = "Suction line of the feed pump.";
    frmLine line(1);
    ShootPages(line, "frmLine");
    frmFeed feed(1, false);
    ShootPages(feed, "frmFeed");
    frmFeed prod(1, true);
    ShootPages(prod, "frmProd");
}

}  // namespace
}  // namespace nolv
