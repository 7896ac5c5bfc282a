#pragma once
// FieldDataLink ties a data-aware edit to one field of a data source's dataset: it tells
// the edit when the dataset's data change (another row, a value, refreshed) and when it
// opens or closes, and finds the field.
//
// The link follows the dataset the data source points to at the time of each use. A
// dataset destroyed before the link leaves it without a dataset. The data source itself must
// outlive the link or be taken off it (setDataSource(nullptr)) first.

#include "data/Dataset.h"

#include <functional>
#include <optional>
#include <string>

namespace rr::controls {

class FieldDataLink {
public:
    FieldDataLink();
    ~FieldDataLink();
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    std::function<void()> onDataChange;     // another row, a value changed, rows read again
    std::function<void()> onActiveChange;   // the dataset opened or closed
    std::function<void()> onEditingChange;  // the dataset went into or out of edit/insert

    void setDataSource(rr::data::DataSource* source);
    rr::data::DataSource* dataSource() const { return source_; }
    void setFieldName(std::string name) { fieldName_ = std::move(name); }
    const std::string& fieldName() const { return fieldName_; }

    rr::data::Dataset* dataset();
    // The dataset is there and open.
    bool active();
    // The dataset is in edit or insert.
    bool editing();
    // The field named fieldName (nullopt when the dataset is closed or has no such field).
    std::optional<rr::data::Field> field();

private:
    class Observer;
    friend class Observer;
    void follow();
    void changed();
    void stateChanged();

    rr::data::DataSource* source_ = nullptr;
    std::string fieldName_;
    std::unique_ptr<Observer> observer_;
    bool wasActive_ = false;
    bool wasEditing_ = false;
};

} // namespace rr::controls
