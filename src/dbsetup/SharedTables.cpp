#include "dbsetup/SharedTables.h"

namespace rr::dbsetup {

namespace {

// Working days of each month, one row per year from 2001.
constexpr int kFirstWorkingDaysYear = 2001;
constexpr int kWorkingDays[18][12] = {
    {21, 20, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19},  // 2001
    {21, 20, 21, 22, 21, 20, 23, 22, 21, 23, 21, 20},  // 2002
    {21, 20, 21, 21, 21, 21, 23, 21, 22, 23, 20, 20},  // 2003
    {20, 20, 23, 20, 21, 22, 22, 22, 22, 21, 22, 22},  // 2004
    {21, 20, 23, 21, 21, 22, 21, 23, 22, 21, 22, 20},  // 2005
    {21, 20, 23, 19, 22, 22, 21, 23, 21, 22, 22, 18},  // 2006
    {21, 20, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19},  // 2007
    {21, 21, 21, 21, 21, 21, 23, 21, 22, 23, 20, 20},  // 2008
    {20, 20, 22, 21, 20, 22, 23, 21, 22, 22, 21, 21},  // 2009
    {20, 20, 23, 21, 21, 22, 22, 22, 22, 21, 22, 22},  // 2010
    {21, 20, 23, 20, 22, 22, 21, 23, 22, 21, 22, 20},  // 2011
    {21, 21, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19},  // 2012
    {21, 20, 21, 22, 21, 20, 23, 22, 21, 23, 21, 20},  // 2013
    {21, 20, 21, 21, 21, 21, 23, 21, 22, 23, 20, 20},  // 2014
    {20, 20, 22, 21, 20, 22, 23, 21, 22, 22, 21, 21},  // 2015
    {20, 21, 23, 21, 21, 22, 21, 23, 22, 21, 22, 20},  // 2016
    {21, 20, 23, 19, 22, 22, 21, 23, 21, 22, 22, 18},  // 2017
    {21, 20, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19},  // 2018
};

std::vector<SharedTable> makeTables()
{
    std::vector<SharedTable> t;

    // descriere is wider than the 130 characters of the older class lists: two class names
    // of CAEN Rev. 2 run to 156 and 182 characters.
    t.push_back({"caen",
                 "CREATE TABLE caen (\n"
                 "  id serial NOT NULL,\n"
                 "  caen varchar(4),\n"
                 "  descriere varchar(200),\n"
                 "  tarif numeric(4,3),\n"
                 "  CONSTRAINT \"cheiePrimaraCaen\" PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;",
                 SeedKind::File,
                 "caen.csv",
                 {{"id", "integer"},
                  {"caen", "varchar", true},
                  {"descriere", "varchar", true},
                  {"tarif", "numeric"}},
                 {}});

    t.push_back({"trezorerii",
                 "CREATE TABLE trezorerii (\n"
                 "  id serial NOT NULL,\n"
                 "  cod int4,\n"
                 "  denumire varchar(70),\n"
                 "  CONSTRAINT \"cheiePrimaraTrezorerii\" PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;",
                 SeedKind::File,
                 "trezorerii.csv",
                 {{"id", "integer"}, {"cod", "integer"}, {"denumire", "varchar", true}},
                 {}});

    // parentid stays null: no occupation has a parent row.
    t.push_back({"cor",
                 "CREATE TABLE public.cor (\n"
                 "  id serial NOT NULL,\n"
                 "  cod int4,\n"
                 "  denumire varchar(200),\n"
                 "  parentid int4,\n"
                 "  CONSTRAINT \"cheiePrimaraCor\" PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;",
                 SeedKind::File,
                 "cor.csv",
                 {{"id", "integer"}, {"cod", "integer"}, {"denumire", "varchar", true}},
                 {}});

    t.push_back({"zilelucratoare",
                 "CREATE TABLE zilelucratoare (\n"
                 "  luna int2,\n"
                 "  anul int2,\n"
                 "  zilelucratoare int2,\n"
                 "  id serial NOT NULL,\n"
                 "  CONSTRAINT \"cheiePrimaraZilelucratoare\" PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;",
                 SeedKind::WorkingDays,
                 {},
                 {{"luna", "smallint"}, {"anul", "smallint"}, {"zilelucratoare", "smallint"}, {"id", "integer"}},
                 {}});

    // tip: true for the medical and surgical emergencies, false for the infectious diseases.
    // tipnou: the family the disease-code picker lists (1 emergencies, 2 infectious diseases,
    // 3 those of allowance code 51), 0 until the public script gives the seeded rows theirs
    // from tip; vers: the version of a code, year x 100 + month, 0 for the first.
    t.push_back({"coduriboli",
                 "CREATE TABLE coduriboli (\n"
                 "  id serial NOT NULL,\n"
                 "  cod int2,\n"
                 "  denumire varchar(300),\n"
                 "  tip bool,\n"
                 "  tipnou integer DEFAULT 0,\n"
                 "  vers integer DEFAULT 0,\n"
                 "  CONSTRAINT \"cheiePrimaraCoduriboli\" PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;",
                 SeedKind::File,
                 "coduriboli.csv",
                 {{"id", "integer"}, {"cod", "smallint"}, {"denumire", "varchar", true}, {"tip", "boolean"}},
                 {}});

    t.push_back({"scheme_salarii",
                 "CREATE TABLE scheme_salarii (\n"
                 "  id serial NOT NULL,\n"
                 "  nume varchar(50) NOT NULL,\n"
                 "  numefirma varchar(50),\n"
                 "  directorgeneral varchar(50),\n"
                 "  contabilsef varchar(50),\n"
                 "  judet varchar(25),\n"
                 "  strada varchar(25),\n"
                 "  nr varchar(25),\n"
                 "  codpostal varchar(25),\n"
                 "  bloc varchar(10),\n"
                 "  scara varchar(10),\n"
                 "  etaj varchar(5),\n"
                 "  apartament varchar(3),\n"
                 "  telefon varchar(25),\n"
                 "  email varchar(25),\n"
                 "  iml varchar(50),\n"
                 "  localitate varchar(25),\n"
                 "  registrucomertului varchar(25),\n"
                 "  cui varchar(25),\n"
                 "  luna int2 DEFAULT 1,\n"
                 "  anul int2 DEFAULT 2009,\n"
                 "  versiune_major int2 DEFAULT 0,\n"
                 "  versiune_minor int2 DEFAULT 0,\n"
                 "  versiune_text varchar(25),\n"
                 "  ziualichidarii int2,\n"
                 "  lichidareainluna bool,\n"
                 "  b1 varchar(30),\n"
                 "  f1 varchar(30),\n"
                 "  c1 varchar(24),\n"
                 "  b2 varchar(30),\n"
                 "  c2 varchar(24),\n"
                 "  b3 varchar(30),\n"
                 "  f3 varchar(30),\n"
                 "  c3 varchar(24),\n"
                 "  f2 varchar(30),\n"
                 "  prefix int2 DEFAULT 0,\n"
                 "  sufix int2 DEFAULT 0,\n"
                 "  sector numeric(1) DEFAULT 0,\n"
                 "  black_list name[],\n"
                 "  CONSTRAINT cheieprimaraschemesalarii PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;",
                 SeedKind::None,
                 {},
                 {},
                 {}});

    t.push_back({"sarbatori",
                 "CREATE TABLE sarbatori (\n"
                 "  id serial NOT NULL,\n"
                 "  data date,\n"
                 "  sarbatoare boolean\n"
                 ") WITHOUT OIDS;\n"
                 "ALTER TABLE sarbatori OWNER TO postgres;",
                 SeedKind::None,
                 {},
                 {},
                 {}});

    t.push_back({"utilizatori",
                 "CREATE TABLE utilizatori (\n"
                 "  id serial NOT NULL,\n"
                 "  nume character varying(50),\n"
                 "  salarizare boolean DEFAULT false,\n"
                 "  personal boolean DEFAULT false,\n"
                 "  guest boolean DEFAULT false,\n"
                 "  administrare boolean DEFAULT false,\n"
                 "  CONSTRAINT cheieprimaraUtilizatori PRIMARY KEY (id)\n"
                 ") WITHOUT OIDS;\n"
                 "ALTER TABLE utilizatori OWNER TO postgres;",
                 SeedKind::Statements,
                 {},
                 {},
                 "insert into utilizatori (id,nume,administrare) values (1,'postgres',true);"
                 "insert into utilizatori (id,nume) values (2,'gestiune');"});

    // As the public script makes it (sql/public/principal.sql). Its rows are added whenever
    // some are missing, also to a table that holds others: a row the server holds stays.
    t.push_back({"dec112atribute",
                 "CREATE TABLE public.dec112atribute (\n"
                 "  id serial,\n"
                 "  tip text,\n"
                 "  att text,\n"
                 "  def text,\n"
                 "  vers integer DEFAULT 0,\n"
                 "  CONSTRAINT dec112atribute_pkey PRIMARY KEY (id)\n"
                 ");",
                 SeedKind::MissingRows,
                 {},
                 {},
                 attributeCaptionsSql()});
    return t;
}

} // namespace

const std::vector<SharedTable>& sharedTables()
{
    static const std::vector<SharedTable> tables = makeTables();
    return tables;
}

std::vector<std::vector<std::optional<std::string>>> workingDaysRows()
{
    std::vector<std::vector<std::optional<std::string>>> rows;
    for (int y = 0; y < int(std::size(kWorkingDays)); ++y)
        for (int m = 1; m <= 12; ++m)
            rows.push_back({std::to_string(m), std::to_string(kFirstWorkingDaysYear + y),
                            std::to_string(kWorkingDays[y][m - 1]), std::to_string(y * 12 + m)});
    return rows;
}

} // namespace rr::dbsetup
