-- Work tables of the declarations (single declaration, pension, health, unemployment and
-- labour-inspectorate files). The dBASE widths of the files are kept by the numeric columns.

-- The pension declaration's persons: a key column, then the 38 fields of the person file;
-- refilled at every run.
CREATE TABLE IF NOT EXISTS :schema.a11 (
    id serial, an numeric(4,0), ln numeric(2,0), cf numeric(10,0), rj text, rn numeric(5,0),
    ra numeric(4,0), nume text, cnp numeric(13,0), cnpa numeric(13,0), cm numeric(1,0),
    cv numeric(1,0), pe numeric(1,0), som numeric(1,0), norma numeric(1,0), ind_cs numeric(1,0),
    tt numeric(2,0), nn numeric(2,0), dd numeric(2,0), ss numeric(2,0), pp numeric(2,0),
    pps numeric(2,0), ppd numeric(2,0), ppbass numeric(2,0), ppfaambp numeric(2,0),
    ppcas numeric(2,0), nrz_cfp numeric(2,0), tv numeric(10,0), tvn numeric(10,0),
    tvd numeric(10,0), tvs numeric(10,0), casat numeric(9,0), castot numeric(9,0),
    bass numeric(9,0), faambp numeric(9,0), tipd text, tipr text, numeant text,
    cnpant numeric(1,0),
    CONSTRAINT a11_pkey PRIMARY KEY (id)
);

-- The pension declaration's employer row and the turnover of the single declaration, one row
-- per month (ln, an), kept. The file is copied by name from the third column on, so the
-- first two columns are none of its fields.
CREATE TABLE IF NOT EXISTS :schema.a12 (
    id serial, actualizat timestamp DEFAULT now(), an numeric(4,0), dcaa numeric(4,0), ln numeric(2,0), dczz numeric(2,0),
    dcll numeric(2,0), den text, cf numeric(10,0), rj text, rn numeric(5,0), ra numeric(4,0),
    nrm numeric(8,2), fs numeric(13,0), fsn numeric(13,0), fsd numeric(13,0), fss numeric(13,0),
    cass numeric(13,0), casan numeric(13,0), bass numeric(13,0), cass145 numeric(13,0),
    casvir numeric(13,0), cnpa numeric(13,0), caambp numeric(13,0), cass145a numeric(13,0),
    pfaambp numeric(13,0), fambpv numeric(13,0), tbass numeric(13,0), tbass_n numeric(13,0),
    tbass_d numeric(13,0), tbass_s numeric(13,0), casan_cm numeric(13,0),
    contr_cm numeric(13,0), nrf numeric(3,0), b1 text, f1 text, b2 text, f2 text, b3 text,
    f3 text, b4 text, f4 text, c1 text, c2 text, c3 text, c4 text, a_loca text, a_str text,
    a_nr text, a_bl text, a_sc text, a_ap text, a_et text, telefon numeric(10,0), a_jud text,
    a_sect numeric(2,0), e_mail text, tipd text, nrcazb numeric(5,0), nrcaza numeric(5,0),
    nrcazp numeric(5,0), nrcazl numeric(5,0), nrcazi numeric(5,0), nrcazc numeric(5,0),
    nrcazd numeric(5,0), nrcazr numeric(5,0), nrcazit numeric(5,0), nrcaztt numeric(5,0),
    nrcazrt numeric(5,0), nrcazcc numeric(5,0), nrppb numeric(6,0), nrppa numeric(6,0),
    nrppp numeric(6,0), nrppl numeric(6,0), nrppi numeric(6,0), nrppc numeric(6,0),
    nrppr numeric(6,0), nrppit numeric(6,0), nrpptt numeric(6,0), nrpprt numeric(6,0),
    nrppcc numeric(6,0), tpp numeric(6,0), tppa numeric(6,0), sumab numeric(12,0),
    sumaa numeric(12,0), sumap numeric(12,0), sumal numeric(12,0), sumai numeric(12,0),
    sumac numeric(12,0), sumad numeric(12,0), sumar numeric(12,0), sumait numeric(12,0),
    sumatt numeric(12,0), sumart numeric(12,0), sumacc numeric(12,0), tsumait numeric(12,0),
    tsumatt numeric(12,0), tsumart numeric(12,0), tsumacc numeric(12,0), codcaen text,
    pcambp numeric(5,3), datorat numeric(1,0), cifra_afaceri numeric,
    cifra_afaceri_constructii numeric, pondere_cifra_afaceri numeric, cifaf1_a numeric,
    cifaf2_a numeric, pond1_a numeric, impozitzilieri numeric, ajutordeces numeric,
    deducere_impozit_sportivi numeric,
    CONSTRAINT a12_pkey PRIMARY KEY (id)
);

-- Health declaration, annex A: one row per person and category; refilled at each run.
CREATE TABLE IF NOT EXISTS :schema.a3a (
    id serial,
    ln integer,
    an integer,
    cf text,
    rj text,
    rn text,
    ra text,
    nume text,
    prenume text,
    cat text,
    nrep text,
    prep text,
    cnp bigint,
    ang date,
    pl date,
    sdl integer,
    svl integer,
    idcasaasigurari integer,
    CONSTRAINT a3a_pkey PRIMARY KEY (id)
);

-- Health declaration, annex B: one row per co-insured dependant.
CREATE TABLE IF NOT EXISTS :schema.a3b (
    id serial,
    ln integer,
    an integer,
    cf text,
    rj text,
    rn text,
    ra text,
    cnp numeric,
    cnpc numeric,
    numec text,
    prenumec text,
    tipc text,
    nrep text,
    prep text,
    idcasaasigurari integer,
    CONSTRAINT a3b_pkey PRIMARY KEY (id)
);

-- Health declaration, annex C: one row per health-insurance house.
CREATE TABLE IF NOT EXISTS :schema.a3c (
    id serial,
    ln integer,
    an integer,
    cf text,
    rj text,
    rn text,
    ra text,
    cas_asig text,
    nrep text,
    prep text,
    sdla integer,
    svta integer,
    sdl_asig integer,
    svt_asig integer,
    CONSTRAINT a3c_pkey PRIMARY KEY (id)
);

-- Unemployment declaration, chapter 1: a key column (left out of cap1.dbf), then the fields;
-- refilled at every run.
CREATE TABLE IF NOT EXISTS :schema.cap1 (
    id serial,
    tc text,
    rec text,
    ln integer,
    ad integer,
    cf numeric,
    cnpa numeric,
    cnp numeric,
    cnpant numeric,
    nol numeric,
    noel numeric,
    nos numeric,
    bc numeric,
    cid numeric,
    nosst numeric,
    nzsst numeric,
    sb numeric,
    tasca integer,
    ta integer,
    nume text,
    CONSTRAINT cap1_pkey PRIMARY KEY (id)
);

-- Unemployment declaration, chapter 2: one row per month (ld, ad), kept from month to month.
CREATE TABLE IF NOT EXISTS :schema.cap2 (
    id serial, sect text, rec text, ld integer, ad integer, den text, caen text, tara text,
    loc text, str text, nra text, bl text, sc text, et text, ap text, jud text, tel text,
    mail text, cpost text, iban text, banca text, numea text, prea text, functa text,
    cf numeric, cnpa numeric, cfant numeric, cnpaant numeric, fax numeric, fs1 numeric,
    fs2 numeric, cad1 numeric, cad2 numeric, tcad numeric, tcid numeric, tcidacc numeric,
    ni numeric, na numeric, nta numeric, ntasca numeric, sca numeric, ssrr numeric, rp numeric,
    ri numeric, sub80rec numeric, sub80res numeric, sc80144rec numeric, sc80144res numeric,
    sub85rec numeric, sub85res numeric, sc85144rec numeric, sc85144res numeric,
    sub58rec numeric, sub58res numeric, sub116rec numeric, sub116res numeric,
    red9394rec numeric, red9394res numeric, sub17arec numeric, sub17ares numeric,
    sub17brec numeric, sub17bres numeric, sub172rec numeric, sub172res numeric,
    sub335rec numeric, sub335res numeric,
    CONSTRAINT cap2_pkey PRIMARY KEY (id)
);

-- Sick-leave declaration, the employer's page: one row per run.
CREATE TABLE IF NOT EXISTS :schema.cm1 (
    id serial, cas_ang text, den_ang text, cui text, reg_com text, adr_loc text, adr_str text,
    adr_nr text, adr_bl text, adr_sc text, adr_et text, adr_ap text, adr_tel text, adr_jud text,
    e_mail text, b1 text, f1 text, c1 text, b2 text, f2 text, c2 text, tipd integer, ln integer,
    an integer, nr_angaj integer, tot_sal_br integer, tot_contri integer, faambp integer,
    c_faambp integer, fond_contr integer, caz_g1 integer, caz_g2 integer, caz_g3 integer,
    caz_g4 integer, caz_g5 integer, zi_pre_g1 integer, zi_pre_g2 integer, zi_pre_g3 integer,
    zi_pre_g4 integer, zi_pre_g5 integer, zi_fn_g1 integer, zi_fn_g2 integer, zi_fn_g3 integer,
    zi_fn_g4 integer, zi_fn_g5 integer, fn_g1 integer, fn_g2 integer, fn_g3 integer,
    fn_g4 integer, fn_g5 integer, tot_zi_pre integer, tot_sum integer, tot_anter integer,
    tot_cuant_ integer, compensat integer, tot_virat integer, tot_recup integer,
    adr_sect integer, data_lichi date,
    CONSTRAINT cm1_pkey PRIMARY KEY (id)
);

-- Sick-leave declaration: one row per certificate, numbered by nr_crt from 1.
CREATE TABLE IF NOT EXISTS :schema.cm2 (
    id serial, tipd integer, ln integer, an integer, nr_crt integer, zi_lucrat integer,
    tot_zi_luc integer, zi_pre_ang integer, zi_pre integer, zi_fn integer, fn integer,
    sum_ang integer, baza_calc integer, zi_bz_calc integer, den_ang text, cui text,
    tip_rectif text, nume_asig text, cnp text, cas_asig text, serie_ccm text, numar_ccm text,
    cod_indemn text, serie_ccm_ text, numar_ccm_ text, cod_urg text, cod_contag text,
    loc_pres text, cnp_copil text, me_nr text, data_acord date, data_inc date, data_sf date,
    mzbci numeric,
    CONSTRAINT cm2_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.opsanatate (
    id serial,
    tippl text,
    nrop text,
    dataop date,
    valop numeric,
    CONSTRAINT opsanatate_pkey PRIMARY KEY (id)
);

-- The single declaration read back, section A of each insured person (the texts of the
-- attributes); emptied at each view and at the month close.
CREATE TABLE IF NOT EXISTS :schema.asigurata (
    idasig text, cnpasig text, numeasig text, prenasig text, cnpant text, numeant text,
    prenant text, dataang text, datasf text, casasn text, asigci text, asigso text,
    asigscu text, sot_cnp text, sot_nume text, sot_prenume text, parinte1_cnp text,
    parinte1_nume text, parinte1_prenume text, parinte2_cnp text, parinte2_nume text,
    parinte2_prenume text, a_1 text, a_2 text, a_3 text, a_4 text, a_5 text, a_6 text, a_7 text,
    a_8 text, a_9 text, a_10 text, a_11 text, a_12 text, a_13 text, a_14 text, a_20 text
);

-- The single declaration read back, section B; idasig links the person's asiguratd rows. The
-- section columns follow the identity columns (a new row sets them to "0").
CREATE TABLE IF NOT EXISTS :schema.asiguratb (
    idasig text, cnpasig text, numeasig text, prenasig text, cnpant text, numeant text,
    prenant text, dataang text, datasf text, casasn text, asigci text, asigso text,
    asigscu text, sot_cnp text, sot_nume text, sot_prenume text, parinte1_cnp text,
    parinte1_nume text, parinte1_prenume text, parinte2_cnp text, parinte2_nume text,
    parinte2_prenume text, b1_1 text, b1_2 text, b1_3 text, b1_4 text, b1_5 text, b1_6 text,
    b1_7 text, b1_8 text, b1_9 text, b1_10 text, b1_15 text, b11_1 text, b11_2 text, b11_3 text,
    b11_41 text, b11_42 text, b11_43 text, b11_5 text, b11_6 text, b11_71 text, b11_72 text,
    b11_73 text, b2_1 text, b2_2 text, b2_3 text, b2_4 text, b2_5 text, b2_6 text, b2_6i text,
    b2_6f text, b2_7 text, b2_7i text, b2_7f text, b3_1 text, b3_2 text, b3_3 text, b3_4 text,
    b3_5 text, b3_6 text, b3_7 text, b3_8 text, b3_9 text, b3_10 text, b3_11 text, b3_12 text,
    b3_13 text, b4_1 text, b4_2 text, b4_3 text, b4_4 text, b4_5 text, b4_6 text, b4_7 text,
    b4_8 text, b4_14 text
);

CREATE TABLE IF NOT EXISTS :schema.asiguratc (
    idasig text, cnpasig text, numeasig text, prenasig text, cnpant text, numeant text,
    prenant text, dataang text, datasf text, casasn text, asigci text, asigso text,
    sot_cnp text, sot_nume text, sot_prenume text, parinte1_cnp text, parinte1_nume text,
    parinte1_prenume text, parinte2_cnp text, parinte2_nume text, parinte2_prenume text,
    c_1 text, c_2 text, c_3 text, c_4 text, c_5 text, c_6 text, c_7 text, c_8 text, c_9 text,
    c_10 text, c_11 text, c_17 text, c_18 text, c_19 text
);

-- The single declaration read back, the medical-leave elements (asiguratD) of a person.
CREATE TABLE IF NOT EXISTS :schema.asiguratd (
    idasig text,
    d_1 text,
    d_2 text,
    d_3 text,
    d_4 text,
    d_5 text,
    d_6 text,
    d_7 text,
    d_8 text,
    d_9 text,
    d_10 text,
    d_11 text,
    d_12 text,
    d_13 text,
    d_14 text,
    d_15 text,
    d_16 text,
    d_17 text,
    d_18 text,
    d_19 text,
    d_20 text,
    d_21 text,
    d_23 text,
    data_cmi text
);

-- The employer's attributes of the declaration, in the order read; refilled at every view.
CREATE TABLE IF NOT EXISTS :schema.dec112angajator (
    id serial,
    tipang text,
    att text,
    val text,
    idang integer,
    CONSTRAINT dec112angajator_pkey PRIMARY KEY (id)
);

-- The insured persons' attributes of the declaration, in the order read; refilled at each view.
CREATE TABLE IF NOT EXISTS :schema.dec112asigurat (
    id serial,
    idasig text,
    tipasig text,
    att text,
    val text,
    CONSTRAINT dec112asigurat_pkey PRIMARY KEY (id)
);

-- The archive of the monthly declarations, one row per month.
CREATE TABLE IF NOT EXISTS :schema.declaratii (
    id serial,
    luna integer,
    anul integer,
    declaratia text,
    CONSTRAINT declaratii_pkey PRIMARY KEY (id)
);

-- Deceased employees whose aid is declared in a month.
CREATE TABLE IF NOT EXISTS :schema.decedati (
    id serial,
    luna integer,
    anul integer,
    nume text,
    cnp text,
    certificat text,
    beneficiar text,
    cnp_beneficiar text,
    data_deces date,
    cuantum numeric,
    CONSTRAINT decedati_pkey PRIMARY KEY (id)
);

-- Tax-card rows: the employer first, then one row per person.
CREATE TABLE IF NOT EXISTS :schema.ff (
    id serial,
    CONSTRAINT ff_pkey PRIMARY KEY (id)
);
