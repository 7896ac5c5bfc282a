#include "data/DataModule.h"

#include "data/DataRoutines.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <algorithm>

namespace rr::data {

namespace {

bool blankText(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

template <class T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, std::string_view name)
{
    for (const auto& i : items)
        if (i->name() == name) return i.get();
    return nullptr;
}

} // namespace

DataModule::DataModule(std::string name, Connection* db) : name_(std::move(name)), db_(db) {}

DataModule::~DataModule()
{
    // Data sources first: they unhook themselves from their datasets.
    sources_.clear();
}

Table& DataModule::table(std::string name, std::string tableName, std::string sortOrder, int tag)
{
    auto t = std::make_unique<Table>(db_, std::move(name), std::move(tableName), std::move(sortOrder));
    t->tag = tag;
    keptTexts.emplace(t.get(), t->tableName);
    Table& ref = *t;
    order_.push_back(t.get());
    datasets_.push_back(std::move(t));
    return ref;
}

Query& DataModule::query(std::string name, std::string sql, int tag)
{
    auto q = std::make_unique<Query>(db_, std::move(name), std::move(sql));
    q->tag = tag;
    keptTexts.emplace(q.get(), q->sql());
    Query& ref = *q;
    order_.push_back(q.get());
    datasets_.push_back(std::move(q));
    return ref;
}

ReadOnlyQuery& DataModule::readOnlyQuery(std::string name, std::string sql, int tag, bool paramCheck)
{
    auto q = std::make_unique<ReadOnlyQuery>(db_, std::move(name), std::move(sql), paramCheck);
    q->tag = tag;
    keptTexts.emplace(q.get(), q->sql());
    ReadOnlyQuery& ref = *q;
    order_.push_back(q.get());
    datasets_.push_back(std::move(q));
    return ref;
}

MemoryDataset& DataModule::memory(std::string name, std::vector<FieldDef> defs)
{
    auto m = std::make_unique<MemoryDataset>(std::move(name), std::move(defs));
    MemoryDataset& ref = *m;
    order_.push_back(m.get());
    datasets_.push_back(std::move(m));
    return ref;
}

UpdateSql& DataModule::updateSql(std::string name, std::string modify, std::string insert, std::string remove,
                                 Dataset* owner)
{
    auto u = std::make_unique<UpdateSql>(std::move(name));
    u->modifySql = std::move(modify);
    u->insertSql = std::move(insert);
    u->deleteSql = std::move(remove);
    if (owner) owner->setUpdateSql(u.get());
    keptUpdateTexts.emplace(u.get(), KeptUpdateTexts{u->modifySql, u->insertSql, u->deleteSql});
    UpdateSql& ref = *u;
    order_.push_back(u.get());
    updates_.push_back(std::move(u));
    return ref;
}

DataSource& DataModule::dataSource(std::string name, Dataset& ds)
{
    auto s = std::make_unique<DataSource>(std::move(name), &ds);
    DataSource& ref = *s;
    order_.push_back(s.get());
    sources_.push_back(std::move(s));
    return ref;
}

Sequence& DataModule::sequence(std::string name, std::string sequenceName)
{
    auto s = std::make_unique<Sequence>(db_, std::move(name), std::move(sequenceName));
    Sequence& ref = *s;
    order_.push_back(s.get());
    sequences_.push_back(std::move(s));
    return ref;
}

Dataset* DataModule::findDataset(std::string_view name) const { return findByName(datasets_, name); }
UpdateSql* DataModule::findUpdateSql(std::string_view name) const { return findByName(updates_, name); }
DataSource* DataModule::findDataSource(std::string_view name) const { return findByName(sources_, name); }

std::vector<Dataset*> DataModule::datasets() const
{
    std::vector<Dataset*> out;
    for (const auto& d : datasets_) out.push_back(d.get());
    return out;
}

std::string BindText(const std::string& text, const BindingValues& v)
{
    std::string out = rr::ReplaceText(text, ":schema.", v.prefixSchema);
    out = rr::ReplaceText(out, ":anul_curent", std::to_string(v.anul));
    out = rr::ReplaceText(out, ":luna_curenta", std::to_string(v.luna));
    return out;
}

void BindSchema(DataModule& module, bool firstPass, const BindingValues& values, const BindOptions& options)
{
    // The schema name is joined into every text: accept only a company schema.
    std::string schema = values.prefixSchema;
    if (schema.empty() || schema.back() != '.' || !isCompanySchemaName(schema.substr(0, schema.size() - 1)))
        throw DbError("'" + values.prefixSchema + "' is not the schema of a company");

    auto excluded = [&](const std::string& name) {
        return std::find(options.excluded.begin(), options.excluded.end(), name) != options.excluded.end();
    };
    auto pump = [&] {
        if (options.processEvents) options.processEvents();
    };

    // The count is read again at every step, as components may be added while binding.
    for (size_t i = 0; i < module.components().size(); ++i) {
        pump();
        const DataModule::Component c = module.components()[i];
        if (auto* const* dsp = std::get_if<Dataset*>(&c)) {
            Dataset* ds = *dsp;
            if (excluded(ds->name()) || ds->kind() == DatasetKind::Memory) continue;
            auto* t = dynamic_cast<Table*>(ds);
            auto* q = dynamic_cast<Query*>(ds);
            const std::string current = t ? t->tableName : q->sql();
            std::string designed;
            if (firstPass) {
                auto it = module.keptTexts.find(ds);
                if (it == module.keptTexts.end()) it = module.keptTexts.emplace(ds, current).first;
                designed = it->second;
            } else {
                auto it = module.keptTexts.find(ds);
                if (it == module.keptTexts.end())
                    throw DbError("Schema binding: " + ds->name() + " has no designed text kept");
                designed = it->second;
            }
            if (t) {
                ds->close();
                t->tableName = rr::ReplaceText(designed, ":schema.", values.prefixSchema);
                if (t->tag != 2 && !blankText(t->tableName)) {
                    try {
                        t->open();
                    } catch (const std::exception&) {
                        // A table missing in an older schema stays closed without a message.
                    }
                }
            } else {
                q->setSql(BindText(designed, values));
                const bool opens = ds->kind() == DatasetKind::ReadOnlyQuery ? q->tag != 0 : q->tag == 0;
                if (opens && !blankText(q->sql())) {
                    try {
                        q->open();
                    } catch (const std::exception&) {
                        rr::dialogs().error("Eroare la query: " + q->name());
                    }
                }
            }
        } else if (auto* const* up = std::get_if<UpdateSql*>(&c)) {
            UpdateSql* u = *up;
            if (excluded(u->name())) continue;
            auto it = module.keptUpdateTexts.find(u);
            if (firstPass && it == module.keptUpdateTexts.end())
                it = module.keptUpdateTexts.emplace(u, DataModule::KeptUpdateTexts{u->modifySql, u->insertSql, u->deleteSql})
                         .first;
            if (it != module.keptUpdateTexts.end()) {
                u->deleteSql = BindText(it->second.remove, values);
                u->modifySql = BindText(it->second.modify, values);
                u->insertSql = BindText(it->second.insert, values);
            }
            pump();
        }
    }
}

} // namespace rr::data
