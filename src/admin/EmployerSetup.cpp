#include "admin/EmployerSetup.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QLabel>
#include <QLineEdit>

#include <QString>

#include <cctype>

namespace rr::admin {

using rr::data::Value;

namespace {

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::optional<SeatHouse> onlyHouse(const rr::data::Result& r)
{
    if (r.rows() != 1) return std::nullopt;
    return SeatHouse{std::stoll(r.text(0, 0)), r.text(0, 1)};
}

void refreshHouses(rr::data::Tdm& dm)
{
    auto& houses = dm.tCaseAsigurari;
    if (houses.active() && houses.state() == rr::data::DatasetState::Browse) houses.refresh();
}

} // namespace

std::string CompanyCounty(rr::data::Tdm& dm)
{
    const rr::data::Result r =
        dm.db.execParams("select coalesce(judet, '') from public.scheme_salarii where id = $1", {Value(dm.idFirma)});
    return r.rows() ? trimmed(r.text(0, 0)) : std::string();
}

std::optional<SeatHouse> MarkedSeatHouse(rr::data::Tdm& dm)
{
    const rr::data::Result r = dm.db.exec("select id, coalesce(denumire, '') from " + dm.prefixSchema +
                                          "casesanatate where sediu order by id limit 1");
    if (r.rows() == 0) return std::nullopt;
    return SeatHouse{std::stoll(r.text(0, 0)), r.text(0, 1)};
}

std::optional<SeatHouse> CountyHouse(rr::data::Tdm& dm, const std::string& county)
{
    const std::string name = trimmed(county);
    if (name.empty()) return std::nullopt;
    const std::string& px = dm.prefixSchema;
    if (auto byCode = onlyHouse(dm.db.execParams(
            "select h.id, coalesce(h.denumire, '') from " + px + "casesanatate h join " + px +
                "judete j on upper(trim(j.cod)) = upper(trim(h.abreviere)) where j.nume = $1 order by h.id",
            {Value(name)})))
        return byCode;
    // A house typed by hand: its county's name in capitals (the capitals of the Romanian
    // letters too, which the server's C collation leaves alone).
    const std::string upper = QString::fromStdString(name).toUpper().toStdString();
    return onlyHouse(dm.db.execParams("select id, coalesce(denumire, '') from " + px +
                                          "casesanatate where trim(judet) = $1 and abreviere <> 'OPSNAJ' order by id",
                                      {Value(upper)}));
}

bool ConfirmSeatHouse(rr::data::Tdm& dm)
{
    if (MarkedSeatHouse(dm)) return true;
    if (rr::data::IsVisitor(dm)) return false;
    const std::string county = CompanyCounty(dm);
    const std::optional<SeatHouse> house = CountyHouse(dm, county);
    const std::string where =
        "Bifati \"Casa de baza - (sediul social al unitatii)\" la casa sediului in \"Case de sanatate\" "
        "(\"Operatii speciale\").";
    if (!house) {
        rr::dialogs().warning(
            "Nicio casa de asigurari de sanatate nu este marcata ca sediu al firmei (\"Casa de baza\").\n" +
            (county.empty() ? std::string("Alegeti judetul firmei in \"Date Societate\", iar programul va propune casa judetului, sau: ")
                            : "Programul nu a gasit casa judetului " + county + ". ") +
            where);
        return false;
    }
    if (!rr::dialogs().askYesNo("Nicio casa de asigurari de sanatate nu este marcata ca sediu al firmei (\"Casa de baza\").\n"
                                "Firma are sediul in judetul " + county + ": marcati \"" + house->denumire +
                                "\" drept casa de baza?")) {
        rr::dialogs().information(where);
        return false;
    }
    dm.db.execParams("update " + dm.prefixSchema + "casesanatate set sediu = true where id = $1", {Value(house->id)});
    refreshHouses(dm);
    return true;
}

std::string MonthCaen(rr::data::Tdm& dm)
{
    const rr::data::Result r = dm.db.execParams("select coalesce(caen, '') from " + dm.prefixSchema +
                                                    "parametri where luna = $1 and anul = $2 order by id limit 1",
                                                {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    return r.rows() ? trimmed(r.text(0, 0)) : std::string();
}

std::optional<std::string> CleanCaen(const std::string& typed)
{
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '\t') continue;
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        code += c;
    }
    if (code.size() != 4) return std::nullopt;
    return code;
}

bool ConfirmMonthCaen(rr::data::Tdm& dm, const std::function<std::optional<std::string>(const std::string& question)>& askCode)
{
    if (!MonthCaen(dm).empty()) return true;
    if (rr::data::IsVisitor(dm) || !askCode) {
        rr::dialogs().warning(kCaenMissing);
        return false;
    }
    // The server's CAEN list, when it has one, names the codes that exist.
    const bool listed = rr::data::isBooleanTrueText(
        dm.db.exec("select to_regclass('public.caen') is not null and exists (select 1 from public.caen)").scalar().value_or(""));
    std::string question = kCaenQuestion;
    for (;;) {
        const std::optional<std::string> typed = askCode(question);
        if (!typed) {
            rr::dialogs().warning(kCaenMissing);
            return false;
        }
        const std::optional<std::string> code = CleanCaen(*typed);
        if (!code) {
            question = kCaenNotFourDigits;
            continue;
        }
        if (listed) {
            const rr::data::Result known =
                dm.db.execParams("select coalesce(descriere, '') from public.caen where trim(caen) = $1 limit 1", {Value(*code)});
            if (known.rows() == 0) {
                question = "Codul " + *code + " nu este in lista codurilor CAEN.\nScrieti-l din nou.";
                continue;
            }
        }
        dm.db.execParams("update " + dm.prefixSchema + "parametri set caen = $1 where (anul, luna) = ($2, $3) "
                         "or ((anul, luna) > ($2, $3) and coalesce(trim(caen), '') = '')",
                         {Value(*code), Value(dm.anulCurent), Value(dm.lunaCurenta)});
        auto& p = dm.tParametrii;
        if (p.active() && p.state() == rr::data::DatasetState::Browse) p.refresh();
        return true;
    }
}

std::optional<std::string> AskCaenInQuestionWindow(const std::string& question)
{
    auto* w = rr::preview::fAltaIntrebare;
    if (!w) return std::nullopt;
    w->clearItems();
    w->setWindowTitle("Cod CAEN");
    w->def->setText(QString::fromStdString(question));
    w->def->show();
    w->TXTLabel->setText("Cod CAEN");
    w->TXTLabel->show();
    w->TXT->clear();
    w->TXT->show();
    if (rr::ShowFormModal(*w) != rr::preview::TfAltaIntrebare::kOk) return std::nullopt;
    return w->valoareTXT.toStdString();
}

bool EmployerReadyForDeclaration(rr::data::Tdm& dm)
{
    return ConfirmSeatHouse(dm) && ConfirmMonthCaen(dm, AskCaenInQuestionWindow);
}

} // namespace rr::admin
