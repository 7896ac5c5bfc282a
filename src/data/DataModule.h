#pragma once
// A data module: the datasets, update statements, data sources and sequences of one module,
// kept in their design order, which is the order the schema binding walks and opens them.
// The modules declare their components as members initialised through the registration
// calls below, so declaration order is design order:
//
//     Table& tPersonal = table("tPersonal", ":schema.personal", "nume");
//     DataSource& sPersonal = dataSource("sPersonal", tPersonal);

#include "data/Dataset.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rr::data {

class DataModule {
public:
    using Component = std::variant<Dataset*, UpdateSql*, DataSource*, Sequence*>;

    DataModule(std::string name, Connection* db);
    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    const std::string& name() const { return name_; }
    Connection* connection() const { return db_; }
    const std::vector<Component>& components() const { return order_; }

    Dataset* findDataset(std::string_view name) const;
    UpdateSql* findUpdateSql(std::string_view name) const;
    DataSource* findDataSource(std::string_view name) const;
    std::vector<Dataset*> datasets() const;

    // The designed texts (table name or SQL; the three texts of an update component), kept when
    // a component is registered, so every binding starts again from them even when start-up
    // code used a dataset as a scratch query before the first company was opened. A component
    // added to a module later is kept by the first pass that meets it.
    struct KeptUpdateTexts {
        std::string modify, insert, remove;
    };
    std::map<const Dataset*, std::string> keptTexts;
    std::map<const UpdateSql*, KeptUpdateTexts> keptUpdateTexts;

protected:
    Table& table(std::string name, std::string tableName, std::string sortOrder = {}, int tag = 0);
    Query& query(std::string name, std::string sql = {}, int tag = 0);
    ReadOnlyQuery& readOnlyQuery(std::string name, std::string sql = {}, int tag = 0, bool paramCheck = true);
    MemoryDataset& memory(std::string name, std::vector<FieldDef> defs);
    UpdateSql& updateSql(std::string name, std::string modify, std::string insert = {}, std::string remove = {},
                         Dataset* owner = nullptr);
    DataSource& dataSource(std::string name, Dataset& ds);
    Sequence& sequence(std::string name, std::string sequenceName);

private:
    std::string name_;
    Connection* db_;
    std::vector<Component> order_;
    std::vector<std::unique_ptr<Dataset>> datasets_;
    std::vector<std::unique_ptr<UpdateSql>> updates_;
    std::vector<std::unique_ptr<DataSource>> sources_;
    std::vector<std::unique_ptr<Sequence>> sequences_;
};

// What the binding replaces in the designed texts.
struct BindingValues {
    std::string prefixSchema;   // "salarii0001."
    int luna = 1;
    int anul = 2009;
};

struct BindOptions {
    // Processes pending window messages between components (the busy overlay repaints).
    std::function<void()> processEvents;
    // Component names left alone entirely (the company list over the shared table).
    std::vector<std::string> excluded = {"tMonitor", "uMonitor"};
};

// Binds every component of the module to the company, month and year: keeps the designed
// texts on the first pass (a repeated first pass keeps the first one), restores them on later
// passes, replaces ":schema.", ":anul_curent" and ":luna_curenta", and opens by kind and Tag:
// a table unless its Tag is 2, a query when its Tag is 0, a read-only query when its Tag is
// not 0 (each only with a text). A query that fails to open is reported as "Eroare la query: "
// and its name, and the binding goes on; a table that fails to open stays closed quietly.
// Throws DbError when the prefix is not that of a company schema ("salarii" and four or more
// digits, then "."), and when a later pass finds a dataset with no kept text.
void BindSchema(DataModule& module, bool firstPass, const BindingValues& values, const BindOptions& options = {});

// Replaces the three placeholders in one text, as the binding does.
std::string BindText(const std::string& text, const BindingValues& values);

} // namespace rr::data
