#include "payschemes/TfModulAjutorSocial.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "payroll/OtherStatements.h"
#include "payschemes/SocialAid.h"
#include "payschemes/TfAjutorSocial.h"
#include "payschemes/TfStatSocial.h"
#include "preview/ui/PreviewForms.h"
#include "ground/ui/BaseDialog.h"
#include "shell/ui/ShowForm.h"

namespace rr::payschemes {

TfModulAjutorSocial::TfModulAjutorSocial(rr::data::Tdm& dm, Forms forms, QWidget* parent)
    : MenuForm("Ajutor social", 3, parent), dm_(dm), forms_(forms)
{
    setObjectName("fModulAjutorSocial");
    showReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    addButton("1", "Beneficiari ajutor social", [this] { VeskoButton8Click(); });
    addButton("2", "Sume ajutor social", [this] { VeskoButton1Click(); });
    addButton("3", "Borderou ajutor social", [this] { VeskoButton2Click(); });
}

void TfModulAjutorSocial::VeskoButton8Click()
{
    if (!forms_.fAjutorSocial) return;
    forms_.fAjutorSocial->fillBanks();
    rr::ShowFormModal(*forms_.fAjutorSocial);
}

void TfModulAjutorSocial::VeskoButton1Click()
{
    if (forms_.fStatSocial) rr::ShowFormModal(*forms_.fStatSocial);
}

void TfModulAjutorSocial::VeskoButton2Click()
{
    auto& q = dm_.qManevra;
    q.close();
    q.setSql(SocialAidStatementSql(dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent));
    if (!rr::BaseDialog::Guard([&] { q.open(); })) return;
    TqStatSocial r(dm_, &q);
    rr::BaseDialog::Guard([&] { r.fillLabels(); });
    if (showReport) showReport(r);
    q.close();
}

} // namespace rr::payschemes
