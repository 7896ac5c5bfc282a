#include "declarations/d112/ui/TfDirectoareCumul.h"

#include "ui_TfDirectoareCumul.h"

#include "declarations/d112/PersonLoop.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"
#include "shell/ui/FileDialogs.h"

#include <QToolButton>

namespace rr::declarations::d112 {

TfDirectoareCumul::TfDirectoareCumul(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tDirectoare, "fDirectoareCumul", "tDirectoare", parent),
      ui_(std::make_unique<Ui::TfDirectoareCumul>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sDirectoare, {{"denumire1", "Schema", 200}, {"denumire", "Director", 320}});
    ui_->DBEdit1->SetDataSource(&dm.sDirectoare);
    ui_->DBEdit1->SetDataField("denumire1");
    ui_->DBEdit2->SetDataSource(&dm.sDirectoare);
    ui_->DBEdit2->SetDataField("denumire");
    askFolder = [this](const std::string& current) -> std::optional<std::string> {
        const QString folder = rr::ExistingFolder(this, "Alegeti directorul", QString::fromStdString(current));
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    connect(ui_->bffd, &QToolButton::clicked, this, [this] { bffdClick(); });
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire1");
    // the rows as the table holds them now: the summing of declaration files writes it too
    refreshOnShow = true;
}

TfDirectoareCumul::~TfDirectoareCumul() = default;

void TfDirectoareCumul::bffdClick()
{
    rr::data::Dataset& d = dataset();
    if (!d.isEditing() || !askFolder) return;
    const std::optional<std::string> folder = askFolder(d.field("denumire").asString());
    if (!folder) return;
    d.field("denumire").setValue(*folder);
}

void TfDirectoareCumul::beforePost()
{
    rr::data::Dataset& d = dataset();
    const std::string name = rr::preview::TrimReportWord(d.field("denumire1").asString());
    if (name.empty()) return;
    // the names of the other rows
    std::vector<std::string> others;
    const std::string id = d.field("id").asString();
    const rr::data::Result rows =
        dm().db.execParams("select trim(denumire1) from " + dm().prefixSchema + "directoare where id::text is distinct from $1 "
                           "and trim(coalesce(denumire1, '')) <> '' order by id",
                           {id});
    for (int i = 0; i < rows.rows(); ++i) others.push_back(rows.text(i, 0));
    const std::string problem = CumulationSchemaProblem(dm().db, name, dm().prefixSchema, others);
    if (problem.empty()) return;
    rr::dialogs().warning(problem, "ATENTIE!");
    throw rr::data::Abort();
}

} // namespace rr::declarations::d112
