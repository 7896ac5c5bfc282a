#include "admin/ParametriiDefaults.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"

#include <pugixml.hpp>

#include <filesystem>

namespace rr::admin {

namespace fs = std::filesystem;
using rr::data::Value;

std::string UpdateXmlPath(const rr::data::Tdm& dm) { return (fs::path(dm.installationFolder) / "update.xml").string(); }

std::string ParameterScript(const std::string& updateXmlPath)
{
    pugi::xml_document doc;
    if (!doc.load_file(updateXmlPath.c_str()))
        throw rr::data::DbError("Fisierul " + updateXmlPath + " nu poate fi citit.");
    const pugi::xml_node params = doc.document_element().child("sql").child("postgresql").child("params");
    return params ? params.child_value() : "";
}

bool RunParameterScript(rr::data::Tdm& dm, const std::string& text)
{
    if (text.empty()) return true;
    try {
        rr::data::Transaction tx(dm.db);
        dm.qry.close();
        dm.qry.setSql(rr::ReplaceText(text, ":schema", dm.numeSchema));
        dm.qry.execSql();
        tx.commit();
    } catch (const rr::data::DbError&) {
        rr::dialogs().information(kParameterScriptError);
        return false;
    }
    return true;
}

void ApplyDefaultValues(rr::data::Tdm& dm, bool leaveInEdit, bool scriptMustSucceed)
{
    auto& t = dm.tParametrii;
    if (!t.active()) t.open();
    const rr::data::IniFile appIni((fs::path(dm.installationFolder) / "app.ini").string());
    const std::string settings = rr::shell::DefaultValueSettings(appIni, dm.anulCurent);
    // The script is read first: a missing or broken update.xml stores nothing.
    const std::string script = ParameterScript(UpdateXmlPath(dm));
    {
        // The row as typed and the defaults over it: stored together or not at all.
        rr::data::Transaction tx(dm.db);
        if (t.isEditing()) t.post();
        dm.db.execParams("select 1 from " + dm.prefixSchema + "parametri_implicite($1, $2, $3::jsonb)",
                         {Value(dm.lunaCurenta), Value(dm.anulCurent), Value(settings)});
        tx.commit();
    }
    t.close();
    if (scriptMustSucceed && !script.empty()) {
        rr::data::Transaction tx(dm.db);
        dm.qry.close();
        dm.qry.setSql(rr::ReplaceText(script, ":schema", dm.numeSchema));
        dm.qry.execSql();
        tx.commit();
    } else {
        RunParameterScript(dm, script);
    }
    t.open();
    if (t.locate("luna;anul", {Value(dm.lunaCurenta), Value(dm.anulCurent)}) && leaveInEdit) t.edit();
}

} // namespace rr::admin
