#pragma once
// The central data module: the one connection `db`, the datasets of the company tables and of
// the shared tables, the company list, the scratch queries, and the working state of the open
// company that every part of the program reads. Designed texts carry ":schema.",
// ":luna_curenta" and ":anul_curent"; the schema binding turns them into the open company's.

#include "data/DataModule.h"
#include "data/RomanianOrder.h"
#include "data/Settings.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rr::data {

class Textra_dm;   // record rules: the report module whose section queries a rule reloads

class Tdm : public DataModule {
public:
    // Creates the module: working state at its starting values, salarii.xml and app.ini read
    // from the installation folder (or the folder given). Nothing is connected yet.
    explicit Tdm(const std::string& installationFolder = {});
    // Writes salarii.xml back (changes made in memory during the run reach the file here).
    ~Tdm() override;

    Connection db;

    // ---- settings documents
    SalariiDocument xmlSalarii;
    AppSettings settings;          // the keys of app.ini, section Configurari
    std::string installationFolder;

    // ---- working state
    int anulCurent = 2009;
    int lunaCurenta = 1;
    std::string numeSchema;
    std::string prefixSchema;
    std::string idFirma;
    std::string codProdus = "4";
    int versiuneMajor = 0;
    int versiuneMinor = 0;
    std::string versiuneText;
    double versiuneServer = 0;
    std::array<std::string, 13> numeLuni{};        // 1..12
    std::array<std::string, 13> numeLuniScurte{};  // 1..12
    std::array<int, 13> zileLuna{};                // 1..12
    bool administrare = false, salarizare = false, personal = false, guest = false;
    bool Corvela = false, Halvik = false, ulbo = false, brask = false, quennel = false, gorwin = false,
         Dunmere = false;
    bool oreLiberePlatite = false;
    bool comutatorLimba = false;
    bool limbaEngleza = false;
    std::string fisierFundal;
    std::string jsonUtilizare = "{}";
    std::string semnaturiState, responsabilDeclaratie, d112Dir;
    // The folder of the monthly declaration as stored (d112Dir: "C:\d112" when never chosen), as
    // this platform can use it: on Windows the stored one ("C:\d112" when empty); elsewhere an
    // empty one or one with a drive letter becomes the folder "d112" of the installation.
    static std::string UsableD112Folder(const std::string& stored, const std::string& installationFolder);
    bool primaLegare = true;
    bool actualizareObligatorie = false;
    bool persoanaNoua = false, sectieNoua = false, ajutorNou = false;
    bool firDeclaratiePornit = false;
    // A data takeover is writing (TakeoverScope): new employees get no proposed personnel
    // number, the takeover sets it.
    int preluareInCurs = 0;

    // The values the binding puts into the designed texts.
    BindingValues binding() const { return {prefixSchema, lunaCurenta, anulCurent}; }
    // Sets the open company's schema (checked: "salarii" and four or more digits).
    void setCompanySchema(const std::string& schemaName);
    // Sets the working month and year, and February's days for that year.
    void setWorkingMonth(int luna, int anul);
    // Re-reads the company's working month from its row of the company list and binds the
    // program to it again (set by the program; run when a write into a closed month was
    // refused and the user asked for the company's month). Empty: nothing to re-read.
    std::function<void()> rereadWorkingMonth;

    // ---- events of the module
    void dbAfterConnect();
    void tMonitorBeforeOpen();
    void tMonitorBeforeRefresh();
    void tSectiiBeforeOpen();

    // ---- working-state services
    void LoadCompanySettings();
    void EnsureHeadOffice();
    void PrepareSalaryQuery();
    bool LocateCurrentParameters();
    void SetSetting(const std::string& key, const std::string& value);
    // The company's key/value setting (alteconfigurari); empty when the key is missing.
    std::string Setting(const std::string& key);
    bool HasSalaryRow(int idpers, int luna, int anul);
    void RemoveDuplicateBases();
    void CheckBaseContinuity();
    bool HiredThisMonth(int idpers);
    // The share of the calculation base paid for a medical-leave indemnity code, exact.
    static rr::Decimal SickLeavePercent(int code, bool reducedRate, const Date& date);
    int CountWorkingDays(int year, int month, bool inclusive, int day);

    // ---- the datasets, in design order
    Table& tPersonal = table("tPersonal", ":schema.personal", "nume");
    DataSource& sPersonal = dataSource("sPersonal", tPersonal);
    Table& tCoasigurati = table("tCoasigurati", ":schema.coasigurati", "nume");
    DataSource& sCoasigurati = dataSource("sCoasigurati", tCoasigurati);
    Table& tStudii = table("tStudii", ":schema.studii");
    DataSource& sStudii = dataSource("sStudii", tStudii);
    Table& tRec = table("tRec", ":schema.rectificari");
    DataSource& sRec = dataSource("sRec", tRec);
    Table& tBazaCm = table("tBazaCm", ":schema.bazacalcul");
    DataSource& sBazaCm = dataSource("sBazaCm", tBazaCm);
    Table& tConcediiMedicale = table("tConcediiMedicale", ":schema.concediimedicale", "id");
    DataSource& sConcediiMedicale = dataSource("sConcediiMedicale", tConcediiMedicale);
    Table& tConturiLaBanci = table("tConturiLaBanci", ":schema.conturilabanci");
    DataSource& sConturiLaBanci = dataSource("sConturiLaBanci", tConturiLaBanci);
    Table& tDecizii = table("tDecizii", ":schema.personal_decizii");
    DataSource& sDecizii = dataSource("sDecizii", tDecizii);
    Table& tActe_aditionale = table("tActe_aditionale", ":schema.personal_acte_aditionale");
    DataSource& sActe_aditionale = dataSource("sActe_aditionale", tActe_aditionale);
    Table& tJustificari = table("tJustificari", ":schema.justificari");
    DataSource& sJustificari = dataSource("sJustificari", tJustificari);
    Table& tresponsabili = table("tresponsabili", ":schema.responsabili");
    DataSource& sResponsabili = dataSource("sResponsabili", tresponsabili);
    Table& tPersonalRecrutat = table("tPersonalRecrutat", ":schema.personal_recrutat");
    DataSource& sPersonalRecrutat = dataSource("sPersonalRecrutat", tPersonalRecrutat);
    Table& tParametrii = table("tParametrii", ":schema.parametri");
    DataSource& sParametrii = dataSource("sParametrii", tParametrii);
    Table& tPersoaneSporuri = table("tPersoaneSporuri", ":schema.persoanesporuri");
    DataSource& sPersoaneSporuri = dataSource("sPersoaneSporuri", tPersoaneSporuri);
    Table& tPersoaneRetineri = table("tPersoaneRetineri", ":schema.persoaneretineri");
    DataSource& sPersoaneRetineri = dataSource("sPersoaneRetineri", tPersoaneRetineri);
    Table& tAcord = table("tAcord", ":schema.acord");
    DataSource& sAcord = dataSource("sAcord", tAcord);
    Table& tTichete = table("tTichete", ":schema.tichete");
    DataSource& sTichete = dataSource("sTichete", tTichete);
    Table& tAjutor = table("tAjutor", ":schema.ajutor_social", "nume");
    DataSource& sAjutor = dataSource("sAjutor", tAjutor);
    Table& tStat = table("tStat", ":schema.stat_social");
    DataSource& sStat = dataSource("sStat", tStat);
    Table& tCoasigurati_sociali = table("tCoasigurati_sociali", ":schema.coasigurati_sociali");
    DataSource& sCoasigurari_sociali = dataSource("sCoasigurari_sociali", tCoasigurati_sociali);
    Table& tContrateCercetare = table("tContrateCercetare", ":schema.contracte_cercetare");
    DataSource& sContracteCercetare = dataSource("sContracteCercetare", tContrateCercetare);
    Table& tcumulsialtesume = table("tcumulsialtesume", ":schema.cumulsialtele");
    DataSource& scumulsialtesume = dataSource("scumulsialtesume", tcumulsialtesume);
    Table& tdda = table("tdda", ":schema.dda", "nume;prenume");
    DataSource& sdda = dataSource("sdda", tdda);
    Table& tsdda = table("tsdda", ":schema.sdda");
    DataSource& ssdda = dataSource("ssdda", tsdda);
    Table& tPersoaneNote = table("tPersoaneNote", ":schema.persoane_note");
    DataSource& sPersoaneNote = dataSource("sPersoaneNote", tPersoaneNote);
    Table& tProiecteIntervale = table("tProiecteIntervale", ":schema.proiecte_intervale");
    DataSource& sProiecteIntervale = dataSource("sProiecteIntervale", tProiecteIntervale);
    Table& tSporuri = table("tSporuri", ":schema.sporuri", "denumire");
    DataSource& sSporuri = dataSource("sSporuri", tSporuri);
    Table& tRetineri = table("tRetineri", ":schema.retineri");
    DataSource& sRetineri = dataSource("sRetineri", tRetineri);
    Table& tBazeSporuri = table("tBazeSporuri", ":schema.bazesporuri");
    DataSource& sBazeSporuri = dataSource("sBazeSporuri", tBazeSporuri);
    Table& tBazeLaSporuri = table("tBazeLaSporuri", ":schema.bazelasporuri");
    DataSource& sBazeLaSporuri = dataSource("sBazeLaSporuri", tBazeLaSporuri);
    Table& tTipAct = table("tTipAct", ":schema.tip_act_identitate");
    DataSource& sTipAct = dataSource("sTipAct", tTipAct);
    Table& tLocalitati = table("tLocalitati", ":schema.localitati", "nume");
    DataSource& sLocalitati = dataSource("sLocalitati", tLocalitati);
    // The counties in the Romanian alphabet's order whatever the server's collation
    // (data/RomanianOrder.h); the localities, houses, countries and jobs too (the constructor).
    Query& tJudete = query("tJudete", "select * from :schema.judete order by " + RomanianOrder("nume"));
    DataSource& sJudete = dataSource("sJudete", tJudete);
    Table& tTari = table("tTari", ":schema.tari", "nume");
    DataSource& sTari = dataSource("sTari", tTari);
    Table& tCaseAsigurari = table("tCaseAsigurari", ":schema.casesanatate", "denumire");
    DataSource& sCaseAsigurari = dataSource("sCaseAsigurari", tCaseAsigurari);
    Table& tBanci = table("tBanci", ":schema.banci");
    DataSource& sBanci = dataSource("sBanci", tBanci);
    Table& tOperatii = table("tOperatii", ":schema.operatii");
    DataSource& sOperatii = dataSource("sOperatii", tOperatii);
    Table& tFunctii = table("tFunctii", ":schema.functii", "denumire");
    DataSource& sFunctii = dataSource("sFunctii", tFunctii);
    Table& tTrepteIerarhice = table("tTrepteIerarhice", ":schema.trepte_ierarhice");
    DataSource& sTrepteIerarhice = dataSource("sTrepteIerarhice", tTrepteIerarhice);
    Table& tClase = table("tClase", ":schema.clase", "salariul");
    DataSource& sClase = dataSource("sClase", tClase);
    Table& tVechime = table("tVechime", ":schema.transev");
    DataSource& sVechime = dataSource("sVechime", tVechime);
    Table& tPuncteLucru = table("tPuncteLucru", ":schema.punctelucru");
    DataSource& sPuncteLucru = dataSource("sPuncteLucru", tPuncteLucru);
    Table& tCompartimente = table("tCompartimente", ":schema.compartimente");
    DataSource& sCompartimente = dataSource("sCompartimente", tCompartimente);
    Table& tFormatii = table("tFormatii", ":schema.formatii");
    DataSource& sFormatii = dataSource("sFormatii", tFormatii);
    Table& tSectiiConventii = table("tSectiiConventii", ":schema.sectii_conventii");
    DataSource& sSectiiConventii = dataSource("sSectiiConventii", tSectiiConventii);
    Table& tNoteTavrel = table("tNoteTavrel", ":schema.note");
    DataSource& sNoteTavrel = dataSource("sNoteTavrel", tNoteTavrel);
    Table& tDirectoare = table("tDirectoare", ":schema.directoare");
    DataSource& sDirectoare = dataSource("sDirectoare", tDirectoare);
    Table& tExport = table("tExport", ":schema.export", "", 1);
    DataSource& sExport = dataSource("sExport", tExport);
    Table& tTemei = table("tTemei", ":schema.temeiuri_legale", "", 1);
    DataSource& sTemei = dataSource("sTemei", tTemei);
    Table& tNote = table("tNote", ":schema.note_cont");
    DataSource& sNote = dataSource("sNote", tNote);
    Table& tObligatii = table("tObligatii", ":schema.obligatii");
    DataSource& sObligatii = dataSource("sObligatii", tObligatii);
    Table& tNote_bugetare = table("tNote_bugetare", ":schema.note_bugetare");
    DataSource& sNote_bugetare = dataSource("sNote_bugetare", tNote_bugetare);
    Table& td100 = table("td100", ":schema.d100", "rand");
    DataSource& sd100 = dataSource("sd100", td100);
    Table& td102 = table("td102", ":schema.d102", "rand");
    DataSource& sd102 = dataSource("sd102", td102);
    Table& topeuri = table("topeuri", ":schema.opeuri", "numar");
    DataSource& sopeuri = dataSource("sopeuri", topeuri);
    Table& tArhiva = table("tArhiva", ":schema.declaratii", "anul desc,luna desc");
    DataSource& sArhiva = dataSource("sArhiva", tArhiva);
    Table& tCriterii = table("tCriterii", ":schema.criterii");
    DataSource& sCriterii = dataSource("sCriterii", tCriterii);
    Table& tPerseval = table("tPerseval", ":schema.perseval");
    DataSource& sPerseval = dataSource("sPerseval", tPerseval);
    Table& tEvaluari = table("tEvaluari", ":schema.evaluari");
    DataSource& sEvaluari = dataSource("sEvaluari", tEvaluari);
    Table& tEvaluariCriterii = table("tEvaluariCriterii", ":schema.evaluaricriterii");
    DataSource& sEvaluariCriterii = dataSource("sEvaluariCriterii", tEvaluariCriterii);
    Table& tPosturi = table("tPosturi", ":schema.posturi");
    DataSource& sPosturi = dataSource("sPosturi", tPosturi);
    Table& tFF = table("tFF", ":schema.ff", "", 2);
    DataSource& sFF = dataSource("sFF", tFF);
    Table& tAlteSume = table("tAlteSume", ":schema.alte_sume", "", 2);
    DataSource& sAlteSume = dataSource("sAlteSume", tAlteSume);
    Table& big_tSectii = table("big_tSectii", ":schema.sectii", "denumire", 2);
    DataSource& sbig_tSectii = dataSource("sbig_tSectii", big_tSectii);
    Table& big_tSalarizare = table("big_tSalarizare", ":schema.salarizare", "", 2);
    DataSource& sbig_tSalarizare = dataSource("sbig_tSalarizare", big_tSalarizare);
    // Shared tables of public, by their bare names.
    Table& tCaen = table("tCaen", "caen", "caen");
    DataSource& sCaen = dataSource("sCaen", tCaen);
    Table& tzilelucratoare = table("tzilelucratoare", "zilelucratoare");
    DataSource& szilelucratoare = dataSource("szilelucratoare", tzilelucratoare);
    Table& tCor = table("tCor", "cor", "cod");
    DataSource& sCor = dataSource("sCor", tCor);
    Table& tCoduriBoli = table("tCoduriBoli", "coduriboli");
    Table& tUtilizatori = table("tUtilizatori", "utilizatori");
    DataSource& sUtilizatori = dataSource("sUtilizatori", tUtilizatori);
    Table& tTrezorerii = table("tTrezorerii", "trezorerii");
    DataSource& sTrezorerii = dataSource("sTrezorerii", tTrezorerii);

    // The pay lines from twelve months before the working month on.
    Query& tSalarizare = query("tSalarizare",
        "select * from :schema.salarizare where to_date(cast((case when anul=0 then 10 else anul end)*10000+luna*100+1 as text),'YYYYMMDD')>=(to_date(cast(:anul_curent*10000+:luna_curenta*100+1 as text),'YYYYMMDD')-interval '1 year')");
    DataSource& sSalarizare = dataSource("sSalarizare", tSalarizare);
    Query& tSectii = query("tSectii", "select * from :schema.sectii where null2numeric(tip) >= :tip order by denumire");
    DataSource& sSectii = dataSource("sSectii", tSectii);
    Query& qSalarizare = query("qSalarizare",
        "select sal.id as idsal, pers.*, sal.* from :schema.personal as pers, :schema.salarizare as sal where (sal.idpers  = pers.id and sal.anul = :anul_curent and sal.luna = :luna_curenta and idsectie=:idsectie) order by nume, prenume");
    DataSource& sqSalarizare = dataSource("sqSalarizare", qSalarizare);
    UpdateSql& uqSalarizare = updateSql("uqSalarizare", payLineModifySql(), {}, {}, &qSalarizare);
    Query& qPersoaneSporuri = query("qPersoaneSporuri",
        "select * from :schema.persoanesporuri as ps inner join :schema.sporuri as s on ps.idspor = s.id where (ps.idpers  = :idpers and ps.luna = :luna and ps.anul = :anul) order by s.denumire");
    DataSource& sqPersoaneSporuri = dataSource("sqPersoaneSporuri", qPersoaneSporuri);
    Query& qPersoaneRetineri = query("qPersoaneRetineri",
        "select * from :schema.persoaneretineri as pr inner join :schema.retineri as r on pr.idretinere = r.id where (pr.idpers  = :idpers and pr.luna = :luna and pr.anul = :anul) order by r.denumire");
    DataSource& sqPersoaneRetineri = dataSource("sqPersoaneRetineri", qPersoaneRetineri);
    Query& qPersoaneConturi = query("qPersoaneConturi",
        "select * from :schema.conturilabanci as cb , :schema.banci as bc where (cb.idbanca = bc.id and cb.idpers  = :idpers and cb.luna = :luna and cb.anul = :anul) order by bc.ordine,cb.id,bc.denumire");
    DataSource& sPersoaneConturi = dataSource("sPersoaneConturi", qPersoaneConturi);
    Query& qConcediiMedicale = query("qConcediiMedicale",
        "select * from :schema.concediimedicale as cm inner join :schema.personal as p on cm.idpers = p.id where (cm.idpers  = :idpers and cm.luna = :luna and cm.anul = :anul)");
    DataSource& sqConcediiMedicale = dataSource("sqConcediiMedicale", qConcediiMedicale);
    Query& qCoasigurati = query("qCoasigurati",
        "select * from :schema.coasigurati as cm inner join :schema.personal as p on cm.idpers = p.id where (cm.idpers  = :idpers )");
    DataSource& sqCoasigurati = dataSource("sqCoasigurati", qCoasigurati);
    Query& qPersoaneCercetare = query("qPersoaneCercetare",
        "select * from :schema.cercetare as c where (c.idpers  = :idpers and c.luna = :luna and c.anul = :anul and c.tip = :tip) order by c.ziua");
    DataSource& sqPersoaneCercetare = dataSource("sqPersoaneCercetare", qPersoaneCercetare);
    Query& qPersoaneNote = query("qPersoaneNote",
        "select * from :schema.persoane_note as pn inner join :schema.note as n on pn.idnota = n.id where (pn.idpers  = :idpers) order by n.denumire");
    DataSource& sqPersoaneNote = dataSource("sqPersoaneNote", qPersoaneNote);
    Query& qPersoaneSporuri2009 = query("qPersoaneSporuri2009",
        "select * from :schema.persoanesporuri as ps inner join :schema.sporuri as s on ps.idspor = s.id where (ps.idpers  = :idpers and ps.luna = 12 and ps.anul = 2009) order by s.denumire");
    DataSource& sqPersoaneSporuri2009 = dataSource("sqPersoaneSporuri2009", qPersoaneSporuri2009);
    Query& qSporuri = query("qSporuri",
        "select * from :schema.sporuri as sp where (id not in (select idspor from :schema.bazelasporuri where idbaza = :idbaza)) and (id <>:idspor) order by sp.denumire");
    DataSource& sqSporuri = dataSource("sqSporuri", qSporuri);
    Query& qAcordOperatie = query("qAcordOperatie",
        "select * from :schema.acord as ac inner join :schema.operatii as op on ac.idoperatie = op.id where (ac.idpers  = :idpers   and ac.luna = :luna and ac.anul = :anul and ac.ziua  >= :ziua1 and ac.ziua  <=  :ziua2) order by ac.ziua, op.denumire");
    DataSource& sqAcordOperatie = dataSource("sqAcordOperatie", qAcordOperatie);
    Query& studii = query("studii", "select  *  from  :schema.studii  as s where (s.idpers = :id)");
    DataSource& sqry = dataSource("sqry", studii);
    Query& qRec = query("qRec", "select * from :schema.rectificari as r inner join  :schema.personal  as p on r.idpers = p.id");
    DataSource& sqRec = dataSource("sqRec", qRec);
    Query& qmax = query("qmax", "select max(panala) as m from :schema.transev");
    Query& qBanci = query("qBanci", "select * from :schema.banci order by denumire");
    DataSource& sqBanci = dataSource("sqBanci", qBanci);
    Query& qRetineri = query("qRetineri", "select * from :schema.retineri where dreptnet = false  or dreptnet is NULL");
    DataSource& dsqRetineri = dataSource("dsqRetineri", qRetineri);
    Query& qe4 = query("qe4", "select * from :schema.asigurat_e4 order by identificator");
    DataSource& sqe4 = dataSource("sqe4", qe4);
    Query& qrStatAcord = query("qrStatAcord",
        "select *  from :schema.operatii as op , :schema.acord as ac where (op.id = ac.idoperatie and ac.idpers = :idpers  and( to_date( ac.luna || ' ' || ac.ziua || ' ' ||ac.anul , 'MM DD YYYY') >= :date1) and (to_date( ac.luna || ' ' || ac.ziua || ' ' ||ac.anul , 'MM DD YYYY') <= :date2)) order  by ac.anul , ac.luna , ac.ziua");
    Query& qNote = query("qNote",
        "select  c.*, o.*, r.*, o.nume ||' '|| r.cod as den_nota from :schema.note_cont as c , :schema.obligatii as o, :schema.note as r where c.id_oblig = o.id and c.id_sectie = r.id");
    DataSource& sqNote = dataSource("sqNote", qNote);

    // Filled by their users (no designed text).
    Query& qAcord = query("qAcord");
    DataSource& sqAcord = dataSource("sqAcord", qAcord);
    Query& qPersonal = query("qPersonal");
    DataSource& sqPersonal = dataSource("sqPersonal", qPersonal);
    Query& qProiecteIntervale = query("qProiecteIntervale");
    DataSource& sqProiecteIntervale = dataSource("sqProiecteIntervale", qProiecteIntervale);
    Query& qAlteSume = query("qAlteSume");
    DataSource& sqAlteSume = dataSource("sqAlteSume", qAlteSume);
    Query& qCoduriBoli = query("qCoduriBoli");
    DataSource& sCoduriBoli = dataSource("sCoduriBoli", qCoduriBoli);

    // Left closed at company open (Tag 1). The scratch queries: a caller closes one, sets its
    // text, opens or executes it, reads it and closes it.
    Query& qManevra = query("qManevra", {}, 1);
    DataSource& sqManevra = dataSource("sqManevra", qManevra);
    Query& qManevra2 = query("qManevra2", {}, 1);
    DataSource& sqManera2 = dataSource("sqManera2", qManevra2);
    Query& qManevra3 = query("qManevra3", {}, 1);
    DataSource& sqManevra3 = dataSource("sqManevra3", qManevra3);
    Query& qManevra4 = query("qManevra4", {}, 1);
    DataSource& sqManevra4 = dataSource("sqManevra4", qManevra4);
    Query& myqry = query("myqry", {}, 1);
    DataSource& dsmyqry = dataSource("dsmyqry", myqry);
    Query& qTichete = query("qTichete",
        "select * from :schema.tichete as tic where (tic.idsalarizare = :id and tic.de_avans=cast(:tip as boolean)) "
        "order by tic.id", 1);
    DataSource& sqTichete = dataSource("sqTichete", qTichete);
    Query& qDecizii = query("qDecizii", "select * from :schema.personal_decizii where idpers = :id order by data, id", 1);
    DataSource& sqDecizii = dataSource("sqDecizii", qDecizii);
    Query& qActe_aditionale = query("qActe_aditionale", "select * from :schema.personal_acte_aditionale where idpers = :id order by data, id", 1);
    DataSource& sqActe_aditionale = dataSource("sqActe_aditionale", qActe_aditionale);
    Query& qdetasat = query("qdetasat", "select * from :schema.detasat where idpers = :idpers ", 1);
    DataSource& sqdetasat = dataSource("sqdetasat", qdetasat);
    Query& qstimulente = query("qstimulente", "select * from :schema.stimulente where idpers = :idpers and luna =:luna and anul=:anul", 1);
    DataSource& sqstimulente = dataSource("sqstimulente", qstimulente);
    Query& qPersonalActiv = query("qPersonalActiv",
        "select p.id,p.nume,p.prenume,p.cnp from :schema.personal as p, :schema.sectii as s where p.idsectie = s.id and s.tip >0 union select dda.id+10000 as id , dda.nume, dda.prenume, dda.cnp from :schema.dda as dda, :schema.sdda as sdda where sdda.anul=:anul and sdda.luna=:luna and dda.id = sdda.idpers and dda.cnp not in ( select p.cnp from :schema.personal as p, :schema.sectii as s where p.idsectie = s.id and s.tip >0 )  order by nume", 1);
    DataSource& sqPersonalActiv = dataSource("sqPersonalActiv", qPersonalActiv);
    Query& qd112asigurat = query("qd112asigurat",
        "select (select def from public.dec112atribute as a where a.tip=asig.tipasig and a.att=asig.att and vers <= :versiune order by vers desc limit 1) as def,* from :schema.dec112asigurat as asig order by asig.id", 1);
    DataSource& sqd112asigurat = dataSource("sqd112asigurat", qd112asigurat);
    Query& qd112angajator = query("qd112angajator",
        "select (select def from public.dec112atribute as a where a.tip=ang.tipang and a.att=ang.att and vers <= :versiune order by vers desc limit 1) as def,* from :schema.dec112angajator as ang order by ang.id", 1);
    DataSource& sqd112angajator = dataSource("sqd112angajator", qd112angajator);
    Query& qTari = query("qTari", "select * from public.tari order by dinue desc, denumire", 1);
    DataSource& sqTari = dataSource("sqTari", qTari);
    Query& clog = query("clog", "select tablename from pg_tables where schemaname=current_schema() and tablename='log' limit 1", 1);
    Query& log = query("log", "select :schema.jurnal_scrie(:acces,:tip,:myjson);", 1);
    Query& qPerseval = query("qPerseval",
        "select * from :schema.perseval as pe left join :schema.criterii as c on c.id = pe.idcriteriu where pe.idpers = :idpers order by pe.data", 1);
    DataSource& sqPerseval = dataSource("sqPerseval", qPerseval);
    Query& qEvaluariCriterii = query("qEvaluariCriterii",
        "select * from :schema.evaluaricriterii as ec left join :schema.criterii as c on c.id = ec.idcriteriu where ec.idevaluare = :idevaluare", 1);
    DataSource& sqEvaluariCriterii = dataSource("sqEvaluariCriterii", qEvaluariCriterii);
    Query& qRecrutatiStudii = query("qRecrutatiStudii", "select * from :schema.studii as s where s.idrecrutat = :idrecrutat", 1);
    DataSource& sqRecrutatiStudii = dataSource("sqRecrutatiStudii", qRecrutatiStudii);

    // The general statement runner (a script as one text, no parameters), the one of
    // ValueExists, and the emptying of a company schema before a restore.
    ReadOnlyQuery& qry = readOnlyQuery("qry", "select 1", 0, false);
    ReadOnlyQuery& qryDefine = readOnlyQuery("qryDefine", {}, 0, false);
    ReadOnlyQuery& deleteAllData = readOnlyQuery("deleteAllData", deleteAllDataSql(), 0, false);

    // The company list, never touched by the binding.
    Query& tMonitor = query("tMonitor", companyListSql(), 1);
    DataSource& sMonitor = dataSource("sMonitor", tMonitor);
    Sequence& zMonitor = sequence("zMonitor", "scheme_salarii_id_seq");
    UpdateSql& uMonitor = updateSql("uMonitor", companyListModifySql(),
        "insert into scheme_salarii (id,nume,ziualichidarii,lichidareainluna,sector) values (:id,:nume,:ziualichidarii,:lichidareainluna,:sector)",
        "delete from scheme_salarii where id = :OLD_id", &tMonitor);

    MemoryDataset& angajatorF2_2019 = memory("angajatorF2_2019",
        {{"F2_id", FieldType::Text}, {"F2_cif", FieldType::Text}, {"F2_suma", FieldType::Text},
         {"F2_suma_ded", FieldType::Text}, {"F2_deplata", FieldType::Text}, {"F2_suma_scut", FieldType::Text}});

    static std::string payLineModifySql();
    static std::string deleteAllDataSql();
    static std::string companyListSql();
    static std::string companyListModifySql();

    // ---- record rules (src/data/rules): the events of the datasets above. They run whichever
    // form caused the change; the forms rely on them for defaults, dependent rows and
    // cascading deletes and never repeat them.
    // Employees.
    void tPersonalBeforePost(Dataset& ds);
    void tPersonalAfterInsert(Dataset& ds);
    void tPersonalAfterPost(Dataset& ds);
    void tPersonalBeforeCancel(Dataset& ds);
    void tPersonalBeforeDelete(Dataset& ds);
    // Deletes the employees of personal matching the condition (over personal's columns, with
    // $1, $2... bound to params) with everything that belongs to them, in one transaction (a
    // savepoint inside the caller's): all of it goes, or nothing does.
    void DeleteEmployees(const std::string& where, const std::vector<Value>& params);
    void tPersonalAfterScroll(Dataset& ds);
    void tPersonalRecrutatAfterInsert(Dataset& ds);
    // Appends to tSalarizare the working month's pay line of the current employee, posts it
    // and reads tSalarizare again (callers position it).
    void AppendPayLine();
    // Pay lines and their meal tickets.
    void qSalarizareAfterScroll(Dataset& ds);
    void qSalarizareAfterPost(Dataset& ds);
    void big_tSalarizareBeforeDelete(Dataset& ds);
    void qTicheteAfterInsert(Dataset& ds);
    // Bonus and deduction kinds, calculation bases.
    void tSporuriAfterInsert(Dataset& ds);
    void tSporuriAfterScroll(Dataset& ds);
    void tSporuriBeforeDelete(Dataset& ds);
    // Why the current bonus (deduction) kind cannot be deleted: it is used in a closed month.
    std::optional<std::string> tSporuriDeleteRefusal();
    std::optional<std::string> tRetineriDeleteRefusal();
    void tRetineriAfterInsert(Dataset& ds);
    void tRetineriBeforePost(Dataset& ds);
    void tRetineriAfterPost(Dataset& ds);
    void tRetineriBeforeCancel(Dataset& ds);
    void tRetineriBeforeDelete(Dataset& ds);
    void tBazeSporuriAfterScroll(Dataset& ds);
    void tBazeSporuriBeforeDelete(Dataset& ds);
    // Sections, social aid, the defaults of other records, accounting notes, other refreshes.
    void big_tSectiiAfterScroll(Dataset& ds);
    void big_tSectiiAfterInsert(Dataset& ds);
    void big_tSectiiBeforePost(Dataset& ds);
    void big_tSectiiAfterPost(Dataset& ds);
    void big_tSectiiBeforeCancel(Dataset& ds);
    void tAjutorAfterScroll(Dataset& ds);
    void tAjutorAfterInsert(Dataset& ds);
    void tAjutorBeforePost(Dataset& ds);
    void tAjutorAfterPost(Dataset& ds);
    void tAjutorBeforeCancel(Dataset& ds);
    void tAjutorBeforeDelete(Dataset& ds);
    void tConcediiMedicaleAfterInsert(Dataset& ds);
    void tCaseAsigurariAfterInsert(Dataset& ds);
    void tCoasiguratiAfterInsert(Dataset& ds);
    void tFunctiiAfterInsert(Dataset& ds);
    void tRecAfterInsert(Dataset& ds);
    void tNoteAfterPost(Dataset& ds);
    void tNoteAfterDelete(Dataset& ds);
    void qNoteAfterScroll(Dataset& ds);
    void qPersoaneConturiAfterScroll(Dataset& ds);
    void tddaAfterScroll(Dataset& ds);
    void qPersonalAfterScroll(Dataset& ds);
    void qAlteSumeAfterScroll(Dataset& ds);
    void qdetasatAfterScroll(Dataset& ds);

    // The report module, set while it exists.
    Textra_dm* extra_dm = nullptr;

private:
    void hookRecordRules();
    void appendPayLineFor(long long idpers);
    // A post whose rule writes further rows runs in one transaction with the row: begun
    // before the row is written, committed after the rule, rolled back (and the dataset read
    // again) when the rule fails, and rolled back when the post that began it failed.
    void beginRowTransaction(Dataset& ds);
    void commitRowTransaction(Dataset& ds);
    void abandonRowTransaction(Dataset& ds, bool reread);
    bool holdsRowTransaction(const Dataset& ds) const;
    void settleRowTransactions();
    // Sets the row's empty numeric columns (and, when asked, its empty booleans) to 0 and
    // false in one statement; columns whose names contain "id" are left alone.
    void zeroEmptyColumns(const std::string& table, const Dataset& columnsOf, long long id, bool booleans,
                          Dataset* storedInto = nullptr);
    struct RowTransaction {
        Dataset* ds;
        int depth;   // the connection's depth once it began
    };
    std::vector<RowTransaction> rowTransactions_;
    std::string marcaPropusa_;   // the personnel number proposed to the row being inserted
    // ---- end of record rules

private:
    void hookEvents();
};

} // namespace rr::data
