// Pictures of every page of the line, feed and product dialogs for a person to look at
// (build folder, screenshots/), each checked for a control a user would see broken.

#include "model/pipe_rec.h"
#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

class LineDialogShots : public test::LineDialogTest {};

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
    test::ShootPages(&line, "frmLine");
    frmFeed feed(1, false);
    test::ShootPages(&feed, "frmFeed");
    frmFeed prod(1, true);
    test::ShootPages(&prod, "frmProd");
}

}  // namespace
}  // namespace nolv
