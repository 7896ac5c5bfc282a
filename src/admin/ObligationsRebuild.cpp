#include "admin/ObligationsRebuild.h"

#include "data/Connection.h"
#include "data/Tdm.h"

namespace rr::admin {

using rr::data::Value;

const std::vector<DefaultObligation>& DefaultObligations()
{
    static const std::vector<DefaultObligation> rows = {
        {"Fond salarii brute", -1, "641", "421", 1},
        {"C.A.S. angajati", -1, "421", "4315", 2},
        {"C.A.S.S. angajati", -1, "421", "4316", 3},
        {"Impozit salarii", -1, "421", "444", 4},
        // The advance carries identifier 19 although it comes fifth.
        {"Avans", -1, "421", "425", 19},
        {"Popriri", -1, "421", "4282", 5},
        {"Imputatii", -1, "421", "4282", 6},
        {"Medical unitate", -1, "6458", "423", 7},
        {"Medical din asigurari", -1, "4382", "423", 8},
        {"C.A.S. pentru medical", -1, "423", "4315", 9},
        {"Impozit pentru medical", -1, "423", "444", 10},
        {"Contributia unitatii la C.A.S.", -1, "6451", "4315", 11},
        {"Contributia unitatii la C.A.S.S.", -1, "6453", "4316", 12},
        {"C.A.M.", -1, "646", "436", 13},
        {"Contributia unitatii la Fondul de Handicapati", -1, "635", "447", 14},
        // The death grant paid with the pay on the social insurance's account, taken off the CAS
        // owed (until December 2017; from 2018 the pension house pays it and the line gets 0).
        {"Ajutor de deces", -1, "4315", "423", 20},
        // A death grant still paid with the pay from 2018, when the employer recovers nothing:
        // its own social expense.
        {"Ajutor de deces suportat de unitate", -1, "6458", "423", 21},
    };
    return rows;
}

void RebuildObligations(rr::data::Tdm& dm)
{
    struct Reopen {
        rr::data::Tdm& dm;
        ~Reopen()
        {
            try {
                dm.tObligatii.open();
            } catch (...) {
                // The rebuild's own error is the one the caller hears of.
            }
        }
    } reopen{dm};
    dm.tObligatii.close();

    // The deductions as they stand on the server, in the order of their dataset.
    if (!dm.tRetineri.active()) dm.tRetineri.open();
    struct Deduction {
        std::string denumire;
        int id;
    };
    std::vector<Deduction> deductions;
    for (dm.tRetineri.first(); !dm.tRetineri.eof(); dm.tRetineri.next())
        deductions.push_back({dm.tRetineri.field("denumire").asString(), dm.tRetineri.field("id").asInteger()});

    const std::string table = dm.prefixSchema + "obligatii";
    rr::data::Transaction tx(dm.db);
    dm.db.exec("delete from " + table);
    for (const DefaultObligation& o : DefaultObligations())
        dm.db.execParams("insert into " + table + " (nume, id_retinere, contd, contc, identificator) "
                         "values ($1, $2, $3, $4, $5)",
                         {Value(std::string(o.nume)), Value(o.id_retinere), Value(std::string(o.contd)),
                          Value(std::string(o.contc)), Value(o.identificator)});
    for (const Deduction& d : deductions)
        dm.db.execParams("insert into " + table + " (nume, id_retinere, contd, contc) values ($1, $2, '421', '4281')",
                         {Value(d.denumire), Value(d.id)});
    tx.commit();
}

} // namespace rr::admin
