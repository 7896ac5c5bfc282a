#include "preview/Report.h"

#include "preview/ReportLayout.h"
#include "preview/ReportRenderer.h"

#include <stdexcept>

namespace rr::preview {

FontSpec fixedPitchFont(double size)
{
    FontSpec f;
    f.family = "Courier New";
    f.size = size;
    return f;
}

// ---- Context -------------------------------------------------------------------------------

Context::Context(Report& report) : report_(&report) {}

rr::data::Dataset* Context::dataset() const { return report_->dataset(); }

bool Context::hasRow() const
{
    auto* ds = dataset();
    return ds && ds->active() && !ds->isEmpty() && row_ > 0;
}

int Context::fieldIndex(std::string_view name)
{
    auto* ds = dataset();
    if (!ds) throw std::logic_error("report " + report_->name() + " has no dataset for field " + std::string(name));
    auto it = fieldIndex_.find(std::string(name));
    if (it != fieldIndex_.end()) return it->second;
    const int index = ds->fieldIndex(name);
    if (index < 0) throw rr::data::DbError(report_->name() + ": field '" + std::string(name) + "' not found");
    fieldIndex_.emplace(std::string(name), index);
    return index;
}

rr::data::Field Context::field(std::string_view name) { return dataset()->field(fieldIndex(name)); }

rr::Decimal Context::sum(std::string_view aggregate) const
{
    const Aggregate* a = report_->findAggregate(aggregate);
    if (!a) throw std::out_of_range("report " + report_->name() + ": no total " + std::string(aggregate));
    return a->total;
}

long long Context::count(std::string_view aggregate) const
{
    const Aggregate* a = report_->findAggregate(aggregate);
    if (!a) throw std::out_of_range("report " + report_->name() + ": no total " + std::string(aggregate));
    return a->rows;
}

// ---- Band ----------------------------------------------------------------------------------

Band::Band(BandKind kind, double height, std::string name) : kind(kind), name(std::move(name)), height(height) {}

Element& Band::add(std::unique_ptr<Element> e)
{
    elements_.push_back(std::move(e));
    return *elements_.back();
}

Element& Band::label(std::string name, Rect r, std::string caption)
{
    auto e = std::make_unique<Element>(Element::Kind::Label, std::move(name), r);
    e->text = std::move(caption);
    return add(std::move(e));
}

Element& Band::field(std::string fieldName, Rect r, Format f)
{
    auto e = std::make_unique<Element>(Element::Kind::Field, fieldName, r);
    e->field = std::move(fieldName);
    e->format = std::move(f);
    return add(std::move(e));
}

Element& Band::expression(std::string name, Rect r, std::function<rr::data::Value(Context&)> fn, Format f)
{
    auto e = std::make_unique<Element>(Element::Kind::Expression, std::move(name), r);
    e->expression = std::move(fn);
    e->format = std::move(f);
    return add(std::move(e));
}

Element& Band::aggregate(std::string aggregateName, Rect r, Format f)
{
    auto e = std::make_unique<Element>(Element::Kind::Aggregate, aggregateName, r);
    e->aggregate = std::move(aggregateName);
    e->format = std::move(f);
    return add(std::move(e));
}

Element& Band::pageNumber(Rect r, std::string format)
{
    auto e = std::make_unique<Element>(Element::Kind::PageNumber, "pagina", r);
    e->text = std::move(format);
    return add(std::move(e));
}

Element& Band::printDate(std::string name, Rect r)
{
    return add(std::make_unique<Element>(Element::Kind::PrintDate, std::move(name), r));
}

Element& Band::hline(double x, double y, double width, double pen)
{
    auto e = std::make_unique<Element>(Element::Kind::Line, std::string(), Rect{x, y, width, 0});
    e->penWidth = pen;
    return add(std::move(e));
}

Element& Band::vline(double x, double y, double height, double pen)
{
    auto e = std::make_unique<Element>(Element::Kind::Line, std::string(), Rect{x, y, 0, height});
    e->penWidth = pen;
    return add(std::move(e));
}

Element& Band::box(Rect r, double pen)
{
    auto e = std::make_unique<Element>(Element::Kind::Box, std::string(), r);
    e->penWidth = pen;
    return add(std::move(e));
}

Element& Band::image(std::string name, Rect r, QImage picture)
{
    auto e = std::make_unique<Element>(Element::Kind::Image, std::move(name), r);
    e->image = std::move(picture);
    return add(std::move(e));
}

Element& Band::richText(std::string name, Rect r, std::shared_ptr<QTextDocument> document)
{
    auto e = std::make_unique<Element>(Element::Kind::RichText, std::move(name), r);
    e->richText = std::move(document);
    return add(std::move(e));
}

Band& Band::child(double height, std::string name)
{
    if (!child_) child_ = std::make_unique<Band>(BandKind::Child, height, std::move(name));
    return *child_;
}

Element* Band::find(std::string_view elementName) const
{
    for (const auto& e : elements_)
        if (e->name == elementName) return e.get();
    return nullptr;
}

bool Band::hasStretch() const
{
    for (const auto& e : elements_)
        if (e->stretch) return true;
    return false;
}

// ---- Group ---------------------------------------------------------------------------------

Group::Group(std::string name, std::string keyField, std::function<std::string(Context&)> key)
    : name(std::move(name)), keyField(std::move(keyField)), key(std::move(key))
{
}

Band& Group::header(double height, std::string bandName)
{
    if (!header_) header_ = std::make_unique<Band>(BandKind::GroupHeader, height, std::move(bandName));
    return *header_;
}

Band& Group::footer(double height, std::string bandName)
{
    if (!footer_) footer_ = std::make_unique<Band>(BandKind::GroupFooter, height, std::move(bandName));
    return *footer_;
}

// ---- PageSetup -----------------------------------------------------------------------------

namespace {
void paperSize(const PageSetup& p, double& w, double& h)
{
    switch (p.paper) {
    case PaperSize::A4: w = 210, h = 297; break;
    case PaperSize::A3: w = 297, h = 420; break;
    case PaperSize::A5: w = 148, h = 210; break;
    case PaperSize::Letter: w = 215.9, h = 279.4; break;
    case PaperSize::Custom: w = p.customWidth, h = p.customHeight; break;
    }
}
} // namespace

double PageSetup::width() const
{
    double w = 0, h = 0;
    paperSize(*this, w, h);
    return orientation == Orientation::Portrait ? w : h;
}

double PageSetup::height() const
{
    double w = 0, h = 0;
    paperSize(*this, w, h);
    return orientation == Orientation::Portrait ? h : w;
}

// ---- Columns -------------------------------------------------------------------------------

Columns::Columns(std::vector<Column> columns, double x) : columns_(std::move(columns)), x_(x) {}

void Columns::titles(Band& band, double y, double height, FontSpec font) const
{
    double x = x_;
    const double h = height < 0 ? band.height - y : height;
    font.bold = true;
    for (const auto& c : columns_) {
        band.label("titlu_" + c.field, {x, y, c.width, h}, c.title).withFont(font).center().framed();
        x += c.width;
    }
}

void Columns::cells(Band& band, double y, double height, FontSpec font) const
{
    double x = x_;
    const double h = height < 0 ? band.height - y : height;
    for (const auto& c : columns_) {
        Element& e = c.value ? band.expression(c.field, {x, y, c.width, h}, c.value, c.format)
                             : band.field(c.field, {x, y, c.width, h}, c.format);
        e.withFont(font).framed();
        e.align = c.align;
        x += c.width;
    }
}

Rect Columns::rectOf(std::string_view field, double y, double height) const
{
    double x = x_;
    for (const auto& c : columns_) {
        if (c.field == field) return {x, y, c.width, height};
        x += c.width;
    }
    throw std::out_of_range("no column " + std::string(field));
}

double Columns::width() const
{
    double w = 0;
    for (const auto& c : columns_) w += c.width;
    return w;
}

// ---- Report --------------------------------------------------------------------------------

Report::Report(std::string name, rr::data::Dataset* dataset) : name_(std::move(name)), dataset_(dataset) {}

Report::~Report() = default;

namespace {
Band& makeBand(std::unique_ptr<Band>& slot, BandKind kind, double height, const char* name)
{
    if (!slot) slot = std::make_unique<Band>(kind, height, name);
    return *slot;
}
} // namespace

Band& Report::title(double height) { return makeBand(title_, BandKind::Title, height, "title"); }
Band& Report::pageHeader(double height) { return makeBand(pageHeader_, BandKind::PageHeader, height, "pageHeader"); }
Band& Report::columnHeader(double height)
{
    return makeBand(columnHeader_, BandKind::ColumnHeader, height, "columnHeader");
}
Band& Report::detail(double height) { return makeBand(detail_, BandKind::Detail, height, "detail"); }
Band& Report::summary(double height) { return makeBand(summary_, BandKind::Summary, height, "summary"); }
Band& Report::pageFooter(double height) { return makeBand(pageFooter_, BandKind::PageFooter, height, "pageFooter"); }

Group& Report::group(std::string name, std::string keyField)
{
    groups_.push_back(std::make_unique<Group>(std::move(name), std::move(keyField), nullptr));
    return *groups_.back();
}

Group& Report::group(std::string name, std::function<std::string(Context&)> key)
{
    groups_.push_back(std::make_unique<Group>(std::move(name), std::string(), std::move(key)));
    return *groups_.back();
}

Aggregate& Report::sum(std::string name, std::string field)
{
    auto a = std::make_unique<Aggregate>(std::move(name), Aggregate::Kind::Sum);
    a->field = std::move(field);
    aggregates_.push_back(std::move(a));
    return *aggregates_.back();
}

Aggregate& Report::sum(std::string name, std::function<rr::Decimal(Context&)> valueOf)
{
    auto a = std::make_unique<Aggregate>(std::move(name), Aggregate::Kind::Sum);
    a->valueOf = std::move(valueOf);
    aggregates_.push_back(std::move(a));
    return *aggregates_.back();
}

Aggregate& Report::count(std::string name)
{
    aggregates_.push_back(std::make_unique<Aggregate>(std::move(name), Aggregate::Kind::Count));
    return *aggregates_.back();
}

Aggregate* Report::findAggregate(std::string_view name) const
{
    for (const auto& a : aggregates_)
        if (a->name == name) return a.get();
    return nullptr;
}

std::vector<Band*> Report::bands() const
{
    std::vector<Band*> out;
    auto add = [&](Band* b) {
        for (; b; b = b->childBand()) out.push_back(b);
    };
    add(pageHeader_.get());
    add(title_.get());
    add(columnHeader_.get());
    for (const auto& g : groups_) add(g->headerBand());
    add(detail_.get());
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) add((*it)->footerBand());
    add(summary_.get());
    add(pageFooter_.get());
    return out;
}

Element* Report::findElement(std::string_view name) const
{
    for (Band* b : bands())
        if (Element* e = b->find(name)) return e;
    return nullptr;
}

Element& Report::label(std::string_view name)
{
    Element* e = findElement(name);
    if (!e) throw std::out_of_range("report " + name_ + " has no element " + std::string(name));
    return *e;
}

Band* Report::findBand(std::string_view name) const
{
    for (Band* b : bands())
        if (b->name == name) return b;
    return nullptr;
}

std::vector<Element*> Report::labels() const
{
    std::vector<Element*> out;
    for (Band* b : bands())
        for (const auto& e : b->elements())
            if (e->kind == Element::Kind::Label) out.push_back(e.get());
    return out;
}

const PreparedReport& Report::prepare()
{
    if (beforePrint) beforePrint(*this);
    prepared_ = layoutReport(*this);
    return *prepared_;
}

int Report::pageCount() const { return prepared_ ? prepared_->pageCount() : 0; }

void Report::writePdf(const std::string& path)
{
    if (!prepared_) prepare();
    writePdfFile(*prepared_, QString::fromStdString(path), QString::fromStdString(name_));
}

} // namespace rr::preview
