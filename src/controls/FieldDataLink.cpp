#include "controls/FieldDataLink.h"

namespace rr::controls {

using rr::data::Dataset;

// A data source of the link's own on the same dataset, so the dataset clears it when it
// goes away.
class FieldDataLink::Observer : public rr::data::DataSource {
public:
    explicit Observer(FieldDataLink& l) : DataSource("FieldDataLink"), l_(l) {}
    void datasetChanged(Dataset&) override { l_.changed(); }
    void rowChanged(Dataset&) override { l_.changed(); }
    void scrolled(Dataset&) override { l_.changed(); }
    void stateChanged(Dataset&) override { l_.stateChanged(); }

private:
    FieldDataLink& l_;
};

FieldDataLink::FieldDataLink() : observer_(std::make_unique<Observer>(*this)) {}
FieldDataLink::~FieldDataLink() = default;

void FieldDataLink::setDataSource(rr::data::DataSource* source)
{
    source_ = source;
    follow();
    wasActive_ = active();
    wasEditing_ = editing();
}

void FieldDataLink::follow()
{
    Dataset* want = source_ ? source_->dataset() : nullptr;
    if (observer_->dataset() != want) observer_->setDataset(want);
}

Dataset* FieldDataLink::dataset()
{
    follow();
    return observer_->dataset();
}

bool FieldDataLink::active()
{
    Dataset* ds = dataset();
    return ds && ds->active();
}

bool FieldDataLink::editing()
{
    Dataset* ds = dataset();
    return ds && ds->isEditing();
}

std::optional<rr::data::Field> FieldDataLink::field()
{
    Dataset* ds = dataset();
    if (!ds || !ds->active() || fieldName_.empty()) return std::nullopt;
    const int i = ds->fieldIndex(fieldName_);
    if (i < 0) return std::nullopt;
    return ds->field(i);
}

void FieldDataLink::changed()
{
    const bool nowActive = active();
    if (nowActive != wasActive_) {
        wasActive_ = nowActive;
        wasEditing_ = editing();
        if (onActiveChange) onActiveChange();
        return;
    }
    if (onDataChange) onDataChange();
}

void FieldDataLink::stateChanged()
{
    const bool nowActive = active();
    if (nowActive != wasActive_) {
        // Opening and closing are told once, through the dataset's notice of its rows.
        return;
    }
    const bool nowEditing = editing();
    if (nowEditing != wasEditing_) {
        wasEditing_ = nowEditing;
        if (onEditingChange) onEditingChange();
    }
}

} // namespace rr::controls
