/*
 * Builds the SQL for the payments of one kind through one bank in one month, and reads back the
 * rows and their total. BuildBankTransferQuery takes a pair of texts from TransferQueryTexts and
 * puts them, with month, year and bank, into two datasets without opening them. ReadTransferRows
 * then walks an open dataset into TransferRow records, while ReadTransferTotal opens and closes
 * dm.qManevra itself, so that dataset must still hold the total's text when it is called. The
 * column aliases in the SQL are the link between the two halves: the readers find fields by those
 * names.
 */
#include "bank/BankTransfer.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"

#include <stdexcept>

namespace rr::bank {

namespace {

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The tip of alte_sume of kinds 6 to 12.
int otherSumsTip(int kind)
{
    // Indexed by kind - 6 with no check of its own: kind 6 gives 10 and kind 12 gives 100.
    // TransferQueryTexts has already dealt with the kinds outside this range.
    static const int tips[] = {10, 20, 30, 40, 50, 60, 100};
    return tips[kind - 6];
}

// An SQL expression over the account row c, for kinds 0 to 4. The two parts of kind 2 each get a
// coalesce, because in SQL a null in either would make the whole sum null.
std::string amountOf(int kind)
{
    switch (kind) {
    case 0: return "c.sumalichidare";
    case 1: return "c.sumaavans";
    case 2: return "(coalesce(c.sumaprima, 0) + coalesce(c.sumaprima_neimpozabila, 0))";
    case 3: return "c.sumastimulent";
    default: return "c.avansco";
    }
}

} // namespace

const std::vector<std::string>& TransferKindCaptions()
{
    // The position is the kind number. From kind 6 on the caption is also the payment text that
    // PaymentDetailsOf returns, so an & put there would end up in that text.
    static const std::vector<std::string> captions{
        "&lichidare", "&avans", "&prime", "&stimulente", "avansco", "conventii", "Hotarare Judecatoreasca",
        "Prima/Bonus ocazionala (alta luna)", "Sume din profitul net", "Prima/Bonus prin CCM si /sau CIM (alta luna)",
        "Al 13-lea salariu", "Restante de plata din perioade anterioare", "Altele (alta luna)", "Ajutoare sociale"};
    return captions;
}

bool TransferKindBuilt(int kind) { return kind >= 0 && kind < kTransferKinds; }

std::string PaymentDetailsOf(int kind)
{
    // Kind 5 shares its text with kind 0, so the kind cannot be told back from the details.
    static const char* const details[] = {"Plata lichidare", "Plata avans", "Plata prima", "Plata stimulente",
                                          "Plata Avans CO", "Plata lichidare"};
    if (kind >= 0 && kind <= 5) return details[kind];
    if (kind >= 6 && kind < kTransferKinds) return TransferKindCaptions()[size_t(kind)];
    throw std::invalid_argument("unknown transfer kind " + std::to_string(kind));
}

// The prefix s is joined directly to each table name, so it must bring its own separator; table
// names cannot be bound as parameters. Both texts name :luna, :anul and :id for every kind, and
// the caller binds them by name.
TransferTexts TransferQueryTexts(const std::string& s, int kind, bool comision)
{
    if (kind < 0 || kind >= kTransferKinds)
        throw std::invalid_argument("unknown transfer kind " + std::to_string(kind));
    TransferTexts t;
    if (kind <= 4) {
        // Here :caresuma is a mark inside the text, not a query parameter; it is replaced by the
        // kind's expression before the text is returned. A null amount drops out too, since null
        // != 0 is not true in SQL.
        t.rows = "select (p.nume || ' ' || p.prenume) as nume, p.nume as nnume, p.prenume as prenume, p.cnp as cnp, "
                 "p.marca as marca, p.idsectie as idsectie, b.cont_banca as conventie, :caresuma  as suma, ";
        if (comision) t.rows += "cast(round((coalesce(b.comision, 0)*:caresuma)/100,2) as numeric) as comision, ";
        t.rows += "c.simbol as cont, c.idbanca as idbanca, c.nr_cont as nr_cont from " + s + "personal as p join " + s +
                  "conturilabanci as c on c.idpers = p.id join " + s +
                  "banci as b on b.id = c.idbanca where c.luna = :luna and c.anul = :anul and c.idbanca = :id and "
                  ":caresuma !=0 order by p.idsectie, p.nume, p.prenume, c.id";
        // With commission, each row's amount plus commission is rounded to a whole number before
        // adding: 1000 at 0.33 percent counts as 1003 here, while the row itself shows a
        // commission of 3.30.
        t.total = comision ? "select sum(cast(round(:caresuma +(coalesce(b.comision, 0)*:caresuma)/100) as integer)) as suma from "
                           : "select sum(:caresuma) as suma from ";
        // The joins and conditions repeat those of the rows text; a change to one must be made in
        // the other, or the total stops matching the rows.
        t.total += s + "personal as p join " + s + "conturilabanci as c on c.idpers = p.id join " + s +
                   "banci as b on b.id = c.idbanca where c.luna = :luna and c.anul = :anul and c.idbanca = :id and "
                   ":caresuma!=0";
        const std::string amount = amountOf(kind);
        t.rows = replaceAll(t.rows, ":caresuma", amount);
        t.total = replaceAll(t.total, ":caresuma", amount);
        return t;
    }
    if (kind == 10) {
        // The thirteenth salary: the other sums of its tip and the card fill's sumasal13 of the
        // first account, each person once, on that account.
        const std::string amount = "(coalesce(c.sumasal13, 0) + coalesce((select sum(coalesce(ass.suma, 0)) from " + s +
                                   "alte_sume as ass where ass.idpers = p.id and ass.luna = :luna and ass.anul = :anul "
                                   "and ass.tip = 50), 0))";
        t.rows = "select (p.nume || ' ' || p.prenume) as nume, p.cnp as cnp, p.marca as marca, p.idsectie as idsectie, "
                 "b.cont_banca as conventie, " + amount + " as suma, ";
        if (comision) t.rows += "cast(round((coalesce(b.comision, 0)*" + amount + ")/100,2) as numeric) as comision, ";
        // The inner select takes the person's first account of the month by the bank's ordine,
        // then by id. If that account is at another bank than :id, the person is not in this
        // transfer at all.
        t.rows += "c.simbol as cont, c.idbanca as idbanca, c.nr_cont as nr_cont from " + s + "personal as p join " + s +
                  "conturilabanci as c on c.idpers = p.id join " + s + "banci as b on b.id = c.idbanca"
                  " where c.luna = :luna and c.anul = :anul and c.idbanca = :id and " + amount + " != 0 and c.id = (select cf.id from " +
                  s + "conturilabanci as cf join " + s +
                  "banci as bf on bf.id = cf.idbanca where cf.idpers = p.id and cf.luna = :luna and cf.anul = :anul "
                  "order by bf.ordine, cf.id limit 1) order by p.idsectie, p.nume, p.prenume, c.id";
        // Wrapping the rows text keeps the conditions the same by construction. This total adds
        // suma alone, so the commission is left out even when asked for.
        t.total = "select sum(suma) as suma from (" + t.rows + ") as foo";
        return t;
    }
    if (kind == 5) {
        // The card part of the month's payments of the persons paid outside the payroll whose
        // own bank is the chosen one.
        const std::string from = s + "dda as p join " + s + "sdda as s on s.idpers = p.id join " + s +
                                 "banci as b on b.id = p.idbanca where s.luna = :luna and s.anul = :anul and "
                                 "p.idbanca = :id and s.suma_card != 0";
        t.rows = "select (p.nume || ' ' || p.prenume) as nume, p.cnp as cnp, ' '::text as marca, b.cont_banca as conventie, "
                 "s.suma_card as suma, ";
        if (comision) t.rows += "cast(round((coalesce(b.comision, 0)*s.suma_card)/100,2) as numeric) as comision, ";
        t.rows += "p.cont as cont, p.idbanca as idbanca, ' '::text as nr_cont from " + from +
                  " order by p.nume, p.prenume, p.id";
        t.total = comision ? "select " + s + "null2numeric(sum(cast(round(s.suma_card +(coalesce(b.comision, 0)*s.suma_card)/100) "
                                 "as integer))) as suma from "
                           : "select " + s + "null2numeric(sum(s.suma_card)) as suma from ";
        t.total += from;
        return t;
    }
    if (kind == 13) {
        // The card part of the month's social aid of the beneficiaries whose own bank is the
        // chosen one, into each beneficiary's own account.
        std::string from = s + "ajutor_social as p join " + s + "stat_social as s on s.idpers = p.id";
        // The bank is needed here for its commission alone. The left join keeps beneficiaries with
        // no matching bank row, whose commission then counts as 0.
        if (comision) from += " left join " + s + "banci as b on b.id = p.idbanca";
        from += " where s.luna = :luna and s.anul = :anul and p.idbanca = :id and coalesce(s.suma_card, 0) != 0";
        t.rows = "select (p.nume || ' ' || p.prenume) as nume, p.cnp as cnp, ''::text as marca, 0 as idsectie, "
                 "p.cont as conventie, s.suma_card as suma, ";
        if (comision) t.rows += "cast(round((coalesce(b.comision, 0)*s.suma_card)/100,2) as numeric) as comision, ";
        t.rows += "p.cont as cont, p.idbanca as idbanca, ''::text as nr_cont from " + from +
                  " order by p.nume, p.prenume, p.id";
        t.total = "select sum(suma) as suma from (" + t.rows + ") as foo";
        return t;
    }
    // Kind 6 pays the net sum: 1000 less 5, 105, 55 and 80 gives 755. The filter further down
    // still tests the gross ass.suma.
    const std::string amount = kind == 6 ? "(coalesce(ass.suma, 0) - coalesce(ass.somaj, 0) - coalesce(ass.pensie, 0) - "
                                           "coalesce(ass.sanatate, 0) - coalesce(ass.impozit, 0))"
                                         : "ass.suma";
    t.rows = "select (p.nume || ' ' || p.prenume) as nume, p.cnp as cnp, p.marca as marca, p.idsectie as idsectie, "
             "b.cont_banca as conventie, " + amount + " as suma, ";
    // Kind 6 gets no comision column even when commission is asked for, so a reader must not count
    // on the column being there.
    if (comision && kind != 6) t.rows += "cast(round((coalesce(b.comision, 0)*" + amount + ")/100,2) as numeric) as comision, ";
    // A person with several sums of the same tip gets a row for each, unlike kind 10, which adds
    // them up; ass.id at the end of the ordering keeps those rows in a fixed order.
    t.rows += "c.simbol as cont, c.idbanca as idbanca, c.nr_cont as nr_cont from " + s + "personal as p join " + s +
              "conturilabanci as c on c.idpers = p.id join " + s + "banci as b on b.id = c.idbanca join " + s +
              "alte_sume as ass on ass.idpers = p.id and ass.luna = :luna and ass.anul = :anul and ass.tip = " +
              std::to_string(otherSumsTip(kind)) +
              " where c.luna = :luna and c.anul = :anul and c.idbanca = :id and ass.suma != 0 and c.id = (select cf.id from " +
              s + "conturilabanci as cf join " + s +
              "banci as bf on bf.id = cf.idbanca where cf.idpers = p.id and cf.luna = :luna and cf.anul = :anul "
              "order by bf.ordine, cf.id limit 1) order by p.idsectie, p.nume, p.prenume, ass.id";
    t.total = "select sum(suma) as suma from (" + t.rows + ") as foo";
    return t;
}

std::string BuildBankTransferQuery(rr::data::Tdm& dm, rr::data::Textra_dm& extra, int kind, long long idbanca,
                                   bool comision)
{
    // An unknown kind throws here, before either dataset has been changed.
    const TransferTexts t = TransferQueryTexts(dm.prefixSchema, kind, comision);
    // The rows text goes to qTransferaLaBanca and the total to qManevra, with the same three
    // values, so both speak of the same month and bank.
    for (auto [q, text] : {std::pair{&extra.qTransferaLaBanca, &t.rows}, std::pair{&dm.qManevra, &t.total}}) {
        q->close();
        q->setSql(*text);
        q->paramByName("luna") = dm.lunaCurenta;
        q->paramByName("anul") = dm.anulCurent;
        q->paramByName("id") = idbanca;
    }
    return PaymentDetailsOf(kind);
}

// The dataset must be open already, and is left at its end. Missing text columns read as empty,
// but idbanca and suma are read without that check, so every query has to select them.
std::vector<TransferRow> ReadTransferRows(rr::data::Dataset& rows)
{
    std::vector<TransferRow> out;
    // Asked once before the loop, since the columns are the same for all rows; each row carries
    // the answer for the layout that needs the two names apart.
    const bool names = rows.hasField("nnume") && rows.hasField("prenume");
    auto text = [&rows](const char* name) { return rows.hasField(name) ? rows.field(name).asString() : std::string(); };
    for (rows.first(); !rows.eof(); rows.next()) {
        TransferRow r;
        r.nume = text("nume");
        r.nnume = text("nnume");
        r.prenume = text("prenume");
        r.cnp = text("cnp");
        r.marca = text("marca");
        r.cont = text("cont");
        r.nr_cont = text("nr_cont");
        r.conventie = text("conventie");
        r.idbanca = rows.field("idbanca").isNull() ? 0 : rows.field("idbanca").asLargeInt();
        r.suma = rows.field("suma").isNull() ? rr::Decimal() : rows.field("suma").asDecimal();
        r.hasNumePrenume = names;
        out.push_back(std::move(r));
    }
    return out;
}

// A sum over no rows still returns one row, holding null, so nothing to pay comes back as an empty
// optional and not as zero. The value is taken out before the dataset is closed.
std::optional<rr::Decimal> ReadTransferTotal(rr::data::Tdm& dm)
{
    dm.qManevra.open();
    std::optional<rr::Decimal> total;
    if (!dm.qManevra.isEmpty() && !dm.qManevra.field("suma").isNull()) total = dm.qManevra.field("suma").asDecimal();
    dm.qManevra.close();
    return total;
}

} // namespace rr::bank
