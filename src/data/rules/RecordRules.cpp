// The record rules of the central data module: which dataset event runs which rule, the
// transaction that a post shares with the rows its rule writes, and the helpers the rules share.

#include "data/Tdm.h"
#include "data/rules/RuleSupport.h"

#include <libpq-fe.h>

#include <algorithm>

namespace rr::data {

namespace rules {

bool nameContainsId(std::string_view name) { return lowerAscii(name).find("id") != std::string::npos; }

Value currentValue(Dataset& ds, std::string_view column)
{
    if (!ds.active() || ds.isEmpty() || !ds.hasField(column)) return Value();
    return ds.field(column).value();
}

std::optional<long long> currentId(Dataset& ds, std::string_view column)
{
    if (!ds.active() || ds.isEmpty() || !ds.hasField(column)) return std::nullopt;
    Field f = ds.field(column);
    if (f.isNull()) return std::nullopt;
    return f.asLargeInt();
}

void setAll(Dataset& ds, std::initializer_list<const char*> columns, const Value& v)
{
    for (const char* c : columns) ds.field(c) = v;
}

void reopen(Query& q, std::initializer_list<std::pair<const char*, Value>> params)
{
    q.close();
    for (const auto& [name, value] : params) q.paramByName(name) = value;
    q.open();
}

void deleteWhere(Connection& db, const std::string& prefix, const char* table, const char* column, const Value& key)
{
    db.execParams("delete from " + prefix + table + " where " + column + " = $1", {key});
}

} // namespace rules

void Tdm::hookRecordRules()
{
    using Rule = void (Tdm::*)(Dataset&);
    auto on = [this](Dataset::Event& event, Rule rule) { event = [this, rule](Dataset& ds) { (this->*rule)(ds); }; };
    // A row transaction left by a post that failed ends with the row's cancel or close.
    auto releasing = [this](Dataset::Event& event) {
        event = [this](Dataset& ds) {
            if (holdsRowTransaction(ds)) abandonRowTransaction(ds, false);
        };
    };

    on(tPersonal.beforePost, &Tdm::tPersonalBeforePost);
    on(tPersonal.afterInsert, &Tdm::tPersonalAfterInsert);
    on(tPersonal.afterPost, &Tdm::tPersonalAfterPost);
    on(tPersonal.beforeCancel, &Tdm::tPersonalBeforeCancel);
    on(tPersonal.beforeDelete, &Tdm::tPersonalBeforeDelete);
    on(tPersonal.afterScroll, &Tdm::tPersonalAfterScroll);
    releasing(tPersonal.beforeClose);
    on(tPersonalRecrutat.afterInsert, &Tdm::tPersonalRecrutatAfterInsert);

    on(qSalarizare.afterScroll, &Tdm::qSalarizareAfterScroll);
    on(qSalarizare.afterPost, &Tdm::qSalarizareAfterPost);
    on(tSalarizare.beforeDelete, &Tdm::big_tSalarizareBeforeDelete);
    on(big_tSalarizare.beforeDelete, &Tdm::big_tSalarizareBeforeDelete);
    on(qTichete.afterInsert, &Tdm::qTicheteAfterInsert);

    on(tSporuri.afterInsert, &Tdm::tSporuriAfterInsert);
    on(tSporuri.afterScroll, &Tdm::tSporuriAfterScroll);
    on(tSporuri.beforeDelete, &Tdm::tSporuriBeforeDelete);
    on(tRetineri.afterInsert, &Tdm::tRetineriAfterInsert);
    on(tRetineri.beforePost, &Tdm::tRetineriBeforePost);
    on(tRetineri.afterPost, &Tdm::tRetineriAfterPost);
    on(tRetineri.beforeCancel, &Tdm::tRetineriBeforeCancel);
    on(tRetineri.beforeDelete, &Tdm::tRetineriBeforeDelete);
    releasing(tRetineri.beforeClose);
    on(tBazeSporuri.afterScroll, &Tdm::tBazeSporuriAfterScroll);
    on(tBazeSporuri.beforeDelete, &Tdm::tBazeSporuriBeforeDelete);

    for (Dataset* sections : {static_cast<Dataset*>(&tSectii), static_cast<Dataset*>(&big_tSectii)}) {
        on(sections->afterScroll, &Tdm::big_tSectiiAfterScroll);
        on(sections->afterInsert, &Tdm::big_tSectiiAfterInsert);
        on(sections->beforePost, &Tdm::big_tSectiiBeforePost);
        on(sections->afterPost, &Tdm::big_tSectiiAfterPost);
        on(sections->beforeCancel, &Tdm::big_tSectiiBeforeCancel);
        releasing(sections->beforeClose);
    }
    on(tAjutor.afterScroll, &Tdm::tAjutorAfterScroll);
    on(tCoasigurati_sociali.afterScroll, &Tdm::tAjutorAfterScroll);
    on(tAjutor.afterInsert, &Tdm::tAjutorAfterInsert);
    on(tAjutor.beforePost, &Tdm::tAjutorBeforePost);
    on(tAjutor.afterPost, &Tdm::tAjutorAfterPost);
    on(tAjutor.beforeCancel, &Tdm::tAjutorBeforeCancel);
    on(tAjutor.beforeDelete, &Tdm::tAjutorBeforeDelete);
    releasing(tAjutor.beforeClose);
    on(tConcediiMedicale.afterInsert, &Tdm::tConcediiMedicaleAfterInsert);
    on(tCaseAsigurari.afterInsert, &Tdm::tCaseAsigurariAfterInsert);
    on(tCoasigurati.afterInsert, &Tdm::tCoasiguratiAfterInsert);
    on(tFunctii.afterInsert, &Tdm::tFunctiiAfterInsert);
    on(tRec.afterInsert, &Tdm::tRecAfterInsert);
    on(tNote.afterPost, &Tdm::tNoteAfterPost);
    on(tProiecteIntervale.afterPost, &Tdm::tNoteAfterPost);
    on(tNote.afterDelete, &Tdm::tNoteAfterDelete);
    on(qNote.afterScroll, &Tdm::qNoteAfterScroll);
    on(qPersoaneConturi.afterScroll, &Tdm::qPersoaneConturiAfterScroll);
    on(tdda.afterScroll, &Tdm::tddaAfterScroll);
    on(qPersonal.afterScroll, &Tdm::qPersonalAfterScroll);
    on(qAlteSume.afterScroll, &Tdm::qAlteSumeAfterScroll);
    on(qdetasat.afterScroll, &Tdm::qdetasatAfterScroll);

    // A post the server refused ends its row transaction at once, so the connection is usable
    // again before the user corrects the row.
    for (Dataset* d : datasets())
        d->postError = [this](Dataset& ds) {
            if (holdsRowTransaction(ds)) abandonRowTransaction(ds, false);
        };
}

// ---------------------------------------------------------------- row transactions

bool Tdm::holdsRowTransaction(const Dataset& ds) const
{
    for (const auto& t : rowTransactions_)
        if (t.ds == &ds) return true;
    return false;
}

void Tdm::settleRowTransactions()
{
    // A post that failed while writing its row left its transaction aborted: nothing more can
    // run in it, so it is rolled back before anything else is begun.
    if (!rowTransactions_.empty() && db.raw() && PQtransactionStatus(db.raw()) == PQTRANS_INERROR)
        abandonRowTransaction(*rowTransactions_.front().ds, false);
}

void Tdm::beginRowTransaction(Dataset& ds)
{
    settleRowTransactions();
    // Still held: the last post of this row failed before its rule ran.
    if (holdsRowTransaction(ds)) abandonRowTransaction(ds, false);
    db.begin();
    rowTransactions_.push_back({&ds, db.transactionDepth()});
}

void Tdm::commitRowTransaction(Dataset& ds)
{
    for (size_t i = 0; i < rowTransactions_.size(); ++i) {
        if (rowTransactions_[i].ds != &ds) continue;
        const int depth = rowTransactions_[i].depth;
        rowTransactions_.resize(i);
        while (db.transactionDepth() >= depth) db.commit();
        return;
    }
}

void Tdm::abandonRowTransaction(Dataset& ds, bool reread)
{
    for (size_t i = 0; i < rowTransactions_.size(); ++i) {
        if (rowTransactions_[i].ds != &ds) continue;
        const int depth = rowTransactions_[i].depth;
        rowTransactions_.resize(i);
        try {
            while (db.transactionDepth() >= depth) db.rollback();
        } catch (const std::exception&) {
            // The connection is gone; the server has dropped the transaction with it.
        }
        // The dataset shows the row as posted; it is read again so that it shows what the
        // server holds.
        if (reread && ds.active() && !ds.isEditing()) {
            try {
                ds.refresh();
            } catch (const std::exception&) {
            }
        }
        return;
    }
}

// ---------------------------------------------------------------- empty columns after a post

void Tdm::zeroEmptyColumns(const std::string& table, const Dataset& columnsOf, long long id, bool booleans,
                           Dataset* storedInto)
{
    const auto& defs = columnsOf.fieldDefs();
    // The table's oid from the dataset's own columns (their catalogue entries are read once a
    // connection); asked of the server only when no column comes from it by that plain name.
    Oid oid = 0;
    const std::string schema = prefixSchema.empty() ? std::string() : prefixSchema.substr(0, prefixSchema.size() - 1);
    const auto plainLower = [](const std::string& n) { return isPlainSqlName(n) && lowerAscii(n) == n; };
    if (!schema.empty() && plainLower(schema) && plainLower(table))
        for (size_t i = 1; i < defs.size() && !oid; ++i) {
            if (!defs[i].table) continue;
            try {
                const TableInfo& info = db.tableInfo(defs[i].table);
                if (info.schema == schema && info.name == table) oid = defs[i].table;
            } catch (const DbError&) {
                break;   // a table gone since the dataset was opened: the server is asked
            }
        }
    if (!oid) oid = db.tableOid(prefixSchema + table);
    std::string sets, nulls;
    for (size_t i = 1; i < defs.size(); ++i) {
        const FieldDef& f = defs[i];
        if ((oid && f.table != oid) || rules::nameContainsId(f.name) || !isPlainSqlName(f.name)) continue;
        const char* empty = nullptr;
        switch (f.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Numeric: empty = "0"; break;
        case FieldType::Boolean: empty = booleans ? "false" : nullptr; break;
        default: break;
        }
        if (!empty) continue;
        const std::string col = db.quoteIdentifier(f.name);
        sets += (sets.empty() ? "" : ", ") + col + " = coalesce(" + col + ", " + empty + ")";
        nulls += (nulls.empty() ? "" : " or ") + col + " is null";
    }
    if (sets.empty()) return;
    // The row changed is handed to the dataset that posted it, which then need not read it again:
    // its columns of the table are returned, named (a column added to the table later changes
    // nothing of the statement's result).
    std::string returning;
    if (storedInto && oid) {
        const TableInfo& info = db.tableInfo(oid);
        std::vector<std::string> names;
        for (const FieldDef& f : storedInto->fieldDefs()) {
            if (f.table != oid) continue;
            std::string name = info.columnName(f.tableColumn);
            if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
            returning += (returning.empty() ? " returning " : ", ") + db.quoteIdentifier(name);
            names.push_back(std::move(name));
        }
    }
    const std::string sql =
        "update " + prefixSchema + table + " set " + sets + " where id = $1 and (" + nulls + ")" + returning;
    // Its failure leaves the row as it is: inside a transaction it is undone to a savepoint,
    // so the transaction goes on.
    try {
        if (db.transactionDepth() > 0) {
            Transaction savepoint(db);
            Result r = db.execPrepared(sql, {id});
            savepoint.commit();
            if (storedInto) storedInto->takeStoredRow(r, oid);
        } else {
            Result r = db.execPrepared(sql, {id});
            if (storedInto) storedInto->takeStoredRow(r, oid);
        }
    } catch (const DbError&) {
    }
}

} // namespace rr::data
