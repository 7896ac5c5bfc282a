#pragma once
// The report data module: the pay calculation of a section and the other queries over the
// company's stored functions, the declarations' work tables, the attendance table with its
// causes, and the compartments, teams and cost centres. Every dataset works over the central
// module's connection.

#include "data/DataModule.h"
#include "data/DbfTable.h"

#include <vector>

namespace rr::data {

class Tdm;

class Textra_dm : public DataModule {
public:
    explicit Textra_dm(Tdm& dm);

    // Group A: queries over stored functions (Tag 1).
    Query& qCalcul = query("qCalcul", "select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,:ordonare,1)", 1);
    Query& qCalculSeparat = query("qCalculSeparat", "select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,:ordonare,0)", 1);
    // The whole company's pay of the month, one row per personal numeric code among the lines
    // that pay CAS, ordered by name: the amounts summed over the person's lines, the other
    // columns from the line with the most hours a day (a person without a code is a row of
    // its own). One call of calcul_stat.
    static const char* const kCalculCumulatSql;
    Query& qCalculCumulat = query("qCalculCumulat", kCalculCumulatSql, 1);
    Query& qCalculPersoana = query("qCalculPersoana", "select * from :schema.calcul_stat(-1,:luna_curenta,:anul_curent,:idpers,0,1)", 1);
    Query& qCalcul_mediecocm = query("qCalcul_mediecocm", "select * from :schema.calcul_mediecocm(:idpers,:luna_curenta,:anul_curent);", 1);
    Query& qSporuri = query("qSporuri", "select * from :schema.calcul_sporuri(:idpers,:luna_curenta,:anul_curent,:orelucrate,:orepezi,:tarifar,:tipcadru,:sumaacord);", 1);
    Query& qRetineri = query("qRetineri", "select * from :schema.calcul_retineri(:idpers,:luna_curenta,:anul_curent,:net,:tarifar,:salbaza,:salbrut,:salnet,0,true,false);", 1);
    Query& qCentralizator = query("qCentralizator", "select * from :schema.calcul_centralizator(:luna_curenta,:anul_curent,:functie,0);", 1);
    Query& qDesfasuratorSporuri = query("qDesfasuratorSporuri", "select * from :schema.calcul_desfasurator_sporuri(:luna_curenta,:anul_curent,:functie);", 1);
    Query& qBorderouRetinere = query("qBorderouRetinere", "select * from :schema.calcul_borderou_retinere(:luna_curenta,:anul_curent, :idretinere, :functie, :proportie);", 1);
    Query& qStatStimulente = query("qStatStimulente", "select * from :schema.calcul_stat_stimulente(:idsectie,:luna_curenta,:anul_curent) where stimulente >0;", 1);
    Query& qCentralizatorStimulente = query("qCentralizatorStimulente", "select * from :schema.calcul_centralizator_stimulente(:luna_curenta,:anul_curent);", 1);
    Query& qCentralizatorPrime = query("qCentralizatorPrime", "select nume as denumire,* from :schema.calcul_centralizator_prime(:luna_curenta,:anul_curent,0,0,0);", 1);
    Query& qStatPrime = query("qStatPrime", "select * from :schema.calcul_stat_suma(:idsectie,:luna_curenta,:anul_curent,0,0,0,0,0)\nwhere (prima > 0)", 1);
    Query& qStat_Sal13 = query("qStat_Sal13", "select * from :schema.calcul_stat_sal13(:idsectie,:luna_curenta,:anul_curent);", 1);
    Query& Validare_sal13 = query("Validare_sal13", "select * from :schema.validare_sal13(:anul,:procent,:luna_curenta,:anul_curent,:ind)", 1);
    Query& qCentralizator_sal13 = query("qCentralizator_sal13", "select * from :schema.calcul_centralizator_sal13(:luna_curenta,:anul_curent);", 1);
    Query& qCalculStatMedicale = query("qCalculStatMedicale", "select * from :schema.calcul_stat_medicale(:luna_curenta,:anul_curent)  as st,:schema.sectii as s\nwhere s.id=st.idsectie", 1);
    Query& qCalculTotalSporuri = query("qCalculTotalSporuri", "select * from :schema.calcul_total_sporuri(:luna_curenta,:anul_curent,:tip,:punctlucru);", 1);
    Query& qCalculTotalRetineri = query("qCalculTotalRetineri", "select * from :schema.calcul_total_retineri(:luna_curenta,:anul_curent,:tip,:punctlucru) order by denumirespor;", 1);
    Query& qRecapitulatie = query("qRecapitulatie", "select * from :schema.calcul_recapitulatie(:luna_curenta,:anul_curent,:idsursa,:tipsursa) ;", 1);

    // Group B: other queries (Tag 1 unless said otherwise).
    Query& qrAvans;
    Query& qrCentralizatorAvans;
    Query& qrAvansCo;
    Query& qTextStat = query("qTextStat", "select * from :schema.responsabili as r ,  :schema.personal  as p\nwhere r.idpers = p.id  and r.declaratie = :d", 1);
    DataSource& sTextStat = dataSource("sTextStat", qTextStat);
    Query& qConcediiMedicale = query("qConcediiMedicale", "select * from :schema.concediimedicale as cm where (cm.idpers = :idpers and cm.luna = :luna_curenta and cm.anul = :anul_curent and cm.dinaltaluna = 'f')", 1);
    UpdateSql& uqConcediiMedicale = updateSql("uqConcediiMedicale", "update :schema.concediimedicale set\nrectificare = :rectificare,\ntipm = :tipm\nwhere\nid = :OLD_id;", {}, {}, &qConcediiMedicale);
    DataSource& sqConcediiMedicae = dataSource("sqConcediiMedicae", qConcediiMedicale);
    Query& qSalarizare;
    Query& qSelSalarizare = query("qSelSalarizare", "select * from :schema.salarizare   as s\nwhere (s.idpers = :id  and s.anul = :an)", 0);
    Query& qListaTichete = query("qListaTichete", "select * from :schema.personal as pers, :schema.salarizare as sal\nwhere (pers.idsectie = :idsectie and sal.idpers = pers.id and sal.luna = :luna_curenta and sal.anul = :anul_curent and sal.numartichete > 0)\norder by pers.ordine", 1);
    Query& qNoteContabile = query("qNoteContabile", "select * from :schema.note_cont as note, :schema.obligatii as obl\nwhere note.id_oblig = obl.id\norder by id_oblig", 1);
    Query& qNoteContabileDefalcate = query("qNoteContabileDefalcate", "select note.denumire||' - '||note.cod as denumire, note_cont.*,  obl.*, note.* from :schema.note_cont as note_cont, :schema.obligatii as obl, :schema.note as note\nwhere note_cont.id_oblig = obl.id and note_cont.id_sectie = note.id\norder by id_sectie,id_oblig", 1);
    Query& qTransferaLaBanca = query("qTransferaLaBanca", "select (p.nume || ' ' || p.prenume ) as nume,p.cnp as cnp,c.sumaavans as avans,c.sumaprima as prima,c.sumasal13 as sal13,c.sumalichidare as lichidare , c.sumastimulent as stimulent,c.simbol as cont from :schema.personal as p, :schema.conturilabanci as c\nwhere c.idpers = p.id  and c.luna = :luna_curenta and c.anul = :anul_curent and c.idbanca = :id order by p.nume,p.prenume", 1);
    Query& qRetineriLichidare = query("qRetineriLichidare", "select * from :schema.retineri as re where re.dinavans = 'f' order by re.prioritate", 1);
    Query& qSporuriAnterioare = query("qSporuriAnterioare", "select * from :schema.sporuri as s, :schema.persoanesporuri as ps where ps.idspor = s.id and ps.idpers = :idpers and ps.luna = :luna_curenta and ps.anul = :anul_curent", 1);
    Query& qPrezenta;
    Query& qCondica;
    Query& qConcedii = query("qConcedii", {}, 0);
    Query& qCompartimente = query("qCompartimente", "select * from :schema.compartimente as co where co.idsectie = :idsectie", 1);
    DataSource& sqCompartimente = dataSource("sqCompartimente", qCompartimente);
    Query& qFormatii = query("qFormatii", "select * from :schema.formatii as fo where fo.idcompartiment = :idcompartiment", 1);
    DataSource& sqFormati = dataSource("sqFormati", qFormatii);
    Query& qPersoaneCompartimente = query("qPersoaneCompartimente", {}, 1);
    DataSource& sqPersoaneCompartimente = dataSource("sqPersoaneCompartimente", qPersoaneCompartimente);
    Query& qPersoaneFormatii = query("qPersoaneFormatii", {}, 1);
    DataSource& sqPersoaneFormatii = dataSource("sqPersoaneFormatii", qPersoaneFormatii);

    // Group C: tables.
    Table& tCap1 = table("tCap1", ":schema.cap1");
    Table& tCap2 = table("tCap2", ":schema.cap2");
    DataSource& sCap2 = dataSource("sCap2", tCap2);
    Table& ta11 = table("ta11", ":schema.a11");
    Table& ta12 = table("ta12", ":schema.a12");
    DataSource& sa12 = dataSource("sa12", ta12);
    Table& ta3a = table("ta3a", ":schema.a3a");
    Table& ta3b = table("ta3b", ":schema.a3b");
    Table& ta3c = table("ta3c", ":schema.a3c");
    Table& tcm1 = table("tcm1", ":schema.cm1");
    Table& tcm2 = table("tcm2", ":schema.cm2");
    Table& top = table("top", ":schema.opsanatate");
    DataSource& sop = dataSource("sop", top);
    Table& tAsigurata = table("tAsigurata", ":schema.asigurata", "numeasig;prenasig", 2);
    Table& tAsiguratb = table("tAsiguratb", ":schema.asiguratb", "numeasig;prenasig", 2);
    Table& tAsiguratc = table("tAsiguratc", ":schema.asiguratc", "numeasig;prenasig", 2);
    Table& tAsiguratd = table("tAsiguratd", ":schema.asiguratd", "", 2);
    Table& tDecedati = table("tDecedati", ":schema.decedati", "", 2);
    DataSource& sDecedati = dataSource("sDecedati", tDecedati);
    Table& tModificari2018 = table("tModificari2018", ":schema.modificari20172018");
    DataSource& sModificari2018 = dataSource("sModificari2018", tModificari2018);
    Table& tPrezenta = table("tPrezenta", ":schema.prezenta", "nume;prenume", 2);
    DataSource& sPrezenta = dataSource("sPrezenta", tPrezenta);
    Table& tCausale = table("tCausale", ":schema.causale", "denumire", 2);
    Table& tCentreCost = table("tCentreCost", ":schema.centre_cost", "denumire");
    DataSource& sCentreCost = dataSource("sCentreCost", tCentreCost);
    Table& tRepartizare_centre = table("tRepartizare_centre", ":schema.repartizare_centre", "", 2);
    DataSource& sRepartizare_centre = dataSource("sRepartizare_centre", tRepartizare_centre);
    // Work tables whose names their users set.
    Table& tConcedii = table("tConcedii", "");
    Table& tFF = table("tFF", "", "", 1);
    DataSource& sFF = dataSource("sFF", tFF);
    Table& tDec210 = table("tDec210", "");
    Table& Tabela = table("Tabela", "", "", 2);

    // dBASE tables, outside the company database (the schema binding leaves them alone).
    // The outside time system's minutes of the month; its user sets the folder (app.ini,
    // Configurari, Mindbf) and the filter before opening.
    DbfTable tMindbf{"tMindbf", "min.dbf"};
    // The month's contribution totals saved for the summing of several companies: a working
    // copy in the folder "lucru" of the user's own data folder (rr::userDataDir), made from the installed template
    // data/viramente.dbf the first time it is opened, so the template itself is never written.
    DbfTable tViramente{"tViramente", "viramente.dbf"};
    // The columns of the two files that the program reads and writes: those of min.dbf
    // (luna, anul, marca, nume, min_acord, min_regie, randament, valminac, min_norm) and the
    // record of viramente.dbf (id first, then the totals, all whole numbers).
    static const std::vector<DbfField>& mindbfColumns();
    static const std::vector<DbfField>& viramenteColumns();

    // The rule of the leave list's work table: a new row shows its 72 counters as 0.
    void tConcediiAfterInsert(Dataset& ds);
    // While the organisation window fBrask is active: the people of the team or compartment
    // the query stands on, the teams listed in its labels, the team's foreman and the three
    // buttons of formulas and foreman (jxfc, jxff, jxfm).
    void qFormatiiAfterScroll(Dataset& ds);
    void qCompartimenteAfterScroll(Dataset& ds);

    // ---- record rules (src/data/rules)
    ~Textra_dm() override;
    // The post of an attendance row: the day's justification and the month totals.
    void tPrezentaAfterPost(Dataset& ds);

private:
    void hookRecordRules();
    // ---- end of record rules

private:
    Tdm& dm_;
};

} // namespace rr::data
