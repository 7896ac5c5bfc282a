#pragma once
// Datasets over the one connection: a current row, navigation, search, filter and sort in
// memory, and insert/edit/post/delete with the events that the record rules hang on.
//
// Event order (the same as the forms of the program expect):
//   open:    BeforeOpen, (rows read), AfterOpen, AfterScroll (when there is a row)
//   scroll:  BeforeScroll, (move), AfterScroll (only when the cursor moved)
//   insert/append: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   edit:    BeforeEdit, AfterEdit
//   post:    BeforePost, (written), AfterPost; PostError instead of AfterPost when refused
//   cancel:  BeforeCancel, (undone), AfterCancel, AfterScroll when an inserted row went away
//   delete:  BeforeDelete, BeforeScroll, (deleted), AfterDelete, AfterScroll
//   refresh: BeforeRefresh, (rows read again, the same row kept current), AfterRefresh
//   close:   BeforeClose, (closed), AfterClose
// Moving while a row is in edit or insert posts it first when a field changed, else cancels it.
// A Before* event may throw rr::data::Abort to stop the operation quietly.
// A failed post leaves the row in edit (or insert) with the values typed and throws DbError;
// a post refused because its row changed meanwhile is the one exception (below).
//
// Another workstation's change is never overwritten. A generated write (a table, or a query
// over one table) sets only the columns that were changed, so changes of other columns made
// meanwhile are kept; it is refused when a column it sets was changed on the server since the
// row was read, or the row is gone. A write through update statements (UpdateSql) is refused
// when a column behind any field its statements name (":x" or ":OLD_x") was changed on the
// server, or a row they work on is gone. Either way the rows are locked and compared in the
// transaction of the write. A refused post runs PostError, shows kRowChangedMessage, reads the row
// again (it leaves the dataset when it is gone), returns to browse and throws RowChangedError.
// After a post the row holds what the server stored (read back once more after AfterPost,
// whose rules may write to it), so the next edit starts from there.

#include "data/Connection.h"
#include "data/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {

// What a refused write shows.
inline constexpr const char* kRowChangedMessage =
    "Inregistrarea a fost modificata sau stearsa pe alt calculator; datele au fost recitite.";

// A post refused because its row was changed or deleted on the server since it was read.
// When it reaches the caller the message has been shown and the row read again.
class RowChangedError : public DbError {
public:
    RowChangedError() : DbError(kRowChangedMessage) {}
};

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class DatasetKind { Table, Query, ReadOnlyQuery, Memory };

enum class FieldType { Unknown, Boolean, SmallInt, Integer, LargeInt, Float, Numeric, Text, Date, Time, DateTime, Bytes };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    Oid typeOid = 0;
    Oid table = 0;         // the table the column comes from (0 for computed columns)
    int tableColumn = 0;   // its attribute number there
};

FieldType fieldTypeOfOid(Oid oid);

class Dataset;
class UpdateSql;
struct FilterNode;

// One column of the dataset's current row. Cheap to copy; reads whatever row is current.
class Field {
public:
    Field(Dataset* ds, int index) : ds_(ds), index_(index) {}

    const std::string& name() const;
    FieldType type() const;
    int index() const { return index_; }

    bool isNull() const;
    // The server's text of the value (booleans "t"/"f", numbers with "."), nullopt for null.
    std::optional<std::string> text() const;
    std::string asString() const;        // "" for null
    int asInteger() const;               // 0 for null; booleans 1/0; throws on non-numbers
    long long asLargeInt() const;
    double asFloat() const;              // 0 for null
    rr::Decimal asDecimal() const;       // exact; 0 for null
    bool asBoolean() const;              // "t", "true", "1" are true; false for null
    Date asDate() const;                 // 0-0-0 for null
    DateTime asDateTime() const;
    Value value() const;                 // typed by the column's type
    std::optional<std::string> oldText() const;  // the value before the edit began

    void setValue(const Value& v);
    void setNull() { setValue(Value()); }
    Field& operator=(const Value& v)
    {
        setValue(v);
        return *this;
    }

private:
    Dataset* ds_;
    int index_;
};

// Told of changes, for the window layer (grids, data-aware edits).
class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetChanged(Dataset&) {}     // opened, closed, refreshed, filtered, sorted, rows added/removed
    virtual void rowChanged(Dataset&) {}         // a value of the current row changed
    virtual void scrolled(Dataset&) {}           // another row is current
    virtual void stateChanged(Dataset&) {}       // browse/edit/insert/inactive
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;   // text values match at the beginning
};

class Dataset {
public:
    using Event = std::function<void(Dataset&)>;

    Dataset(Connection* db, std::string name, DatasetKind kind);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const std::string& name() const { return name_; }
    DatasetKind kind() const { return kind_; }
    Connection* connection() const { return db_; }
    void setConnection(Connection* db) { db_ = db; }
    // Set at design: what the schema binding does with the dataset at company open.
    int tag = 0;

    // Events (see the order above).
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll, beforeRefresh, afterRefresh;
    // The server refused the row of a post (after BeforePost): the row stays in edit and the
    // error goes on to the caller once this has run.
    Event postError;

    // Opening and closing.
    void open();
    void close();
    bool active() const { return state_ != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    void refresh();
    // Reads the current row again from its tables (what the server holds now), the other rows
    // and the cursor left as they are; nothing while a row is being edited.
    void refreshCurrentRow() { rereadPostedRow(currentRow()); }
    // The current row as the server holds it now, from the one row of a statement returning
    // (by name) the dataset's columns of its only table `table` (a rule that wrote the row after its
    // post hands it over, so the row is not read again). Nothing when the dataset's columns come
    // from other tables too, while a row is being edited, or when the result is not one row.
    void takeStoredRow(const Result& r, Oid table);
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }

    // Rows and the cursor (over the rows the filter lets through, in the sort order).
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    int recNo() const { return cursor_ + 1; }   // 1-based, 0 when empty
    void setRecNo(int n);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);

    // Fields of the current row.
    int fieldCount() const { return int(fields_.size()); }
    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    int fieldIndex(std::string_view name) const;    // -1 when absent (case-insensitive)
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    Field field(std::string_view name);              // throws DbError when absent
    Field field(int index);
    Field operator[](std::string_view name) { return field(name); }
    // The text of a visible row's column (1st row = 0) without moving the cursor; "" for null.
    std::string rowText(int visibleRow, int col) const;

    // Searches ("id" or "luna;anul;idpers" with one value each) among the visible rows.
    bool locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options = {});
    std::optional<std::string> lookup(std::string_view fields, const std::vector<Value>& values,
                                      std::string_view resultField, LocateOptions options = {});

    // Filter: an expression such as "idsectie = '5' and luna = 3", or a predicate; it takes
    // effect while filtered() is true. A "*" inside a quoted text matches any run of characters.
    void setFilter(std::string expression);
    const std::string& filter() const { return filterText_; }
    void setFilterFunction(std::function<bool(Dataset&)> predicate);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    bool filterCaseInsensitive = false;

    // Sort in memory: "nume;prenume" or "anul desc,luna desc" (separators ";" or ",").
    void setSortFields(std::string fields);
    const std::string& sortFields() const { return sortText_; }

    // Changing rows.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();     // deletes the current row
    bool modified() const { return modified_; }
    // Posts or cancels a pending edit (before a move or a close).
    void checkBrowseMode();

    // Update statements used instead of the generated ones (queries over several tables).
    void setUpdateSql(UpdateSql* u) { updateSql_ = u; }
    UpdateSql* updateSql() const { return updateSql_; }
    // Leaves changes in memory only (in-memory datasets, read-only queries).
    bool cachedOnly() const { return kind_ == DatasetKind::Memory || kind_ == DatasetKind::ReadOnlyQuery; }

    void addObserver(DatasetObserver* o);
    void removeObserver(DatasetObserver* o);

    // Gives a Memory dataset its columns (it is then opened empty); rows are appended as usual.
    void defineFields(std::vector<FieldDef> defs);

protected:
    // Reads the rows; filled by Table and Query.
    virtual Result fetch() = 0;
    // Raw cell access for the Field class.
    friend class Field;
    const char* cell(int row, int col, bool& isNull, int& len) const;

private:
    friend class UpdateSql;
    using Values = std::vector<std::optional<std::string>>;
    struct Row {
        int source = -1;  // row of result_, or -1 when the values are held in own
        std::shared_ptr<Values> own;
    };
    // A table that columns of the rows come from, and the fields that show them.
    struct SourceTable {
        Oid table = 0;
        const TableInfo* info = nullptr;
        std::vector<int> fields;     // each column once: the first field that shows it
        std::vector<int> keyFields;  // its primary key; empty when the dataset lacks a column of it
    };
    enum class RowState { Read, Gone, Unknown };

    void readRows(Result r);
    void rebuildView(int keepRow = -1);
    bool rowVisible(int row);
    void compareSort();
    std::optional<std::string> rowValue(int row, int col) const;
    std::optional<std::string> currentValue(int col) const;
    // The current row's cell without copying it ("" and isNull for a null).
    const char* currentCell(int col, bool& isNull, int& len) const;
    int currentRow() const { return cursor_ >= 0 && cursor_ < int(view_.size()) ? view_[cursor_] : -1; }
    void setCurrentValue(int col, std::optional<std::string> v);
    void doScroll(int newCursor, bool events);
    void startInsert(bool atEnd);
    void writeRow();
    void deleteRowOnServer();
    // The source tables of the fields (of one table only when `only` is set).
    std::vector<SourceTable> sourceTables(Oid only = 0) const;
    // The first field that shows the same column of the same table as `f` (f itself, or -1
    // for a computed field), and whether `f` shows that column of the same row in `values`.
    int columnField(int f) const;
    bool sameSourceRow(int f, const Values& values) const;
    // "key = $n and ..." finding a table's row from `values`; false when it cannot (no key, a
    // null key). byAllColumns: a table without a key is found by all its columns instead.
    bool rowCondition(const SourceTable& s, const Values& values, bool byAllColumns, std::string& where,
                      std::vector<Value>& params) const;
    // Locks the rows that hold `fields` and compares their columns with `old`: false when
    // one was changed or is gone.
    bool serverRowsMatch(const std::vector<int>& fields, const Values& old);
    // Reads the row's columns from their tables, found by the keys in `values`, into `values`.
    RowState readStoredRow(Values& values);
    // After a refused write: `row` is read again from its old values, or leaves the dataset.
    void rereadRefusedRow(int row, Values old);
    void dropRow(int row);
    // The row as stored after AfterPost.
    void rereadPostedRow(int row);
    void notify(void (DatasetObserver::*fn)(Dataset&));
    void setState(DatasetState s);
    Oid targetTable() const;
    std::vector<int> parseFieldList(std::string_view fields) const;

    Connection* db_;
    std::string name_;
    DatasetKind kind_;
    DatasetState state_ = DatasetState::Inactive;
    std::vector<FieldDef> fields_;
    Result result_;
    std::vector<Row> rows_;
    std::vector<int> view_;       // visible rows, in order
    int cursor_ = -1;
    bool eof_ = true, bof_ = true;
    std::vector<std::optional<std::string>> editBuf_, oldBuf_;
    bool modified_ = false;
    int insertedRow_ = -1;        // row being inserted (index in rows_)
    int rowBeforeInsert_ = -1;    // the row that was current when the insert began
    std::string filterText_;
    std::function<bool(Dataset&)> filterFn_;
    std::shared_ptr<FilterNode> filterTree_;
    bool filtered_ = false;
    std::string sortText_;
    std::vector<std::pair<int, bool>> sortKeys_;  // field, descending
    UpdateSql* updateSql_ = nullptr;
    std::vector<DatasetObserver*> observers_;
    int evaluatingRow_ = -1;      // row that the filter is looking at
    unsigned reads_ = 0;          // counts the times the rows were read or dropped
};

// A table of the company schema (":schema.personal" before binding) or a shared table.
class Table : public Dataset {
public:
    Table(Connection* db, std::string name, std::string tableName = {}, std::string sortOrder = {});
    std::string tableName;   // "schema.table" or "table"
    std::string sortOrder;   // ORDER BY of the designed table ("nume", "anul desc,luna desc")
    // An ORDER BY list the program sets (never a user's text), used instead of sortOrder: the
    // Romanian alphabet's order of a name (data/RomanianOrder.h).
    std::string sortExpression;

protected:
    Result fetch() override;
};

// A named parameter of a query (":name" in its text).
class Param {
public:
    explicit Param(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }
    void setValue(Value v) { value_ = std::move(v); }
    Param& operator=(Value v)
    {
        value_ = std::move(v);
        return *this;
    }
    bool isNull() const { return value_.isNull(); }
    void clear() { value_ = Value(); }

private:
    std::string name_;
    Value value_;
};

// One statement of a text with its ":name" parameters turned into $1, $2...
struct ParsedStatement {
    std::string text;
    std::vector<std::string> params;   // parameter name of $1, $2, ... (as written)
};
// Splits a text into statements at ";" and finds the parameters, skipping quoted texts,
// quoted names, comments, dollar-quoted bodies, "::" casts and ":=".
std::vector<ParsedStatement> parseSqlWithParams(const std::string& sql);
// Splits a script into statements without looking for parameters.
std::vector<std::string> splitSqlStatements(const std::string& sql);

// A query with ":name" parameters that are always sent as bound values.
class Query : public Dataset {
public:
    Query(Connection* db, std::string name, std::string sql = {});

    const std::string& sql() const { return sql_; }
    // Sets the text; the values of parameters that keep their names are kept.
    void setSql(std::string sql);
    void clearSql() { setSql({}); }
    void addSql(const std::string& line);     // appends a line, as the forms build texts
    std::vector<Param>& params() { return params_; }
    Param& paramByName(std::string_view name);    // throws DbError when absent
    Param* findParam(std::string_view name);
    // Runs the text (every statement) and returns the rows changed by the last one.
    long long execSql();

protected:
    Query(Connection* db, std::string name, std::string sql, DatasetKind kind, bool paramCheck);
    Result fetch() override;

    bool paramCheck_ = true;

private:
    std::vector<Value> bind(const ParsedStatement& st) const;
    std::string sql_;
    std::vector<ParsedStatement> parsed_;
    std::vector<Param> params_;
};

// A query whose rows are only read. With parameter checking off (the general statement
// runner `qry`) its text runs as one script through the simple protocol: no parameters are
// looked for, so installation scripts reach the server exactly as written. With it on, it
// takes ":name" parameters like a query.
class ReadOnlyQuery : public Query {
public:
    ReadOnlyQuery(Connection* db, std::string name, std::string sql = {}, bool paramCheck = false);
    bool paramCheck() const { return paramCheck_; }
};

// Rows kept in memory only (the annex pages' work lists).
class MemoryDataset : public Dataset {
public:
    MemoryDataset(std::string name, std::vector<FieldDef> defs);

protected:
    Result fetch() override;
};

// Modify, insert and delete statements for a dataset whose rows the generated statements
// cannot write. ":name" is the field's new value, ":OLD_name" its value before the edit.
// Each INSERT, UPDATE or DELETE of a modify or insert text is meant for one row: one that
// changes another number of rows undoes them all (a modify that finds no row found it
// changed or deleted meanwhile). A delete text may remove any number of rows (dependent rows
// with the row), and a row already gone is no failure, as with the generated delete.
class UpdateSql {
public:
    enum class Change { Modify, Insert, Delete };

    explicit UpdateSql(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::string modifySql, insertSql, deleteSql;

    // Runs the text of a change for the current row of the dataset: all its statements in
    // one transaction; a modify first locks and compares the rows its fields come from, and
    // a modify or insert reads the row back as stored. Throws RowChangedError for a row
    // changed or deleted meanwhile (before the dataset has shown or read anything).
    void apply(Dataset& ds, Change change);

private:
    std::string name_;
};

// A server sequence ("scheme_salarii_id_seq").
class Sequence {
public:
    Sequence(Connection* db, std::string name, std::string sequenceName = {});
    const std::string& name() const { return name_; }
    std::string sequenceName;
    long long nextValue();
    long long currentValue();

private:
    Connection* db_;
    std::string name_;
};

// The link between a dataset and the controls of a form.
class DataSource : public DatasetObserver {
public:
    DataSource(std::string name, Dataset* ds = nullptr);
    ~DataSource() override;
    const std::string& name() const { return name_; }
    Dataset* dataset() const { return ds_; }
    void setDataset(Dataset* ds);

    std::function<void(Dataset&)> onDataChange;    // opened, refreshed, rows or values changed, scrolled
    std::function<void(Dataset&)> onStateChange;

    void datasetChanged(Dataset& d) override { if (onDataChange) onDataChange(d); }
    void rowChanged(Dataset& d) override { if (onDataChange) onDataChange(d); }
    void scrolled(Dataset& d) override { if (onDataChange) onDataChange(d); }
    void stateChanged(Dataset& d) override { if (onStateChange) onStateChange(d); }

private:
    std::string name_;
    Dataset* ds_ = nullptr;
};

// A table or column name checked before it is joined into a statement: letters, digits and
// "_", optionally "schema." in front.
bool isPlainSqlName(std::string_view name);

} // namespace rr::data
