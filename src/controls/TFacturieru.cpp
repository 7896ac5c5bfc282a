#include "controls/TFacturieru.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "shell/Dialogs.h"

#include <QFont>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace rr::controls {

namespace {

// Stops the walk of the layout; what was drawn so far is printed.
struct WalkStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool isTrue(const pugi::xml_attribute& a)
{
    if (!a) return false;
    const std::string v = lower(trimmed(a.value()));
    if (v == "true") return true;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    return !v.empty() && *end == '\0' && n != 0;
}

// A whole number of millimetres; a missing attribute counts as 0, a value that is not a whole
// number stops the walk.
int millimetres(const pugi::xml_node& item, const char* name)
{
    const pugi::xml_attribute a = item.attribute(name);
    if (!a) return 0;
    const std::string v = trimmed(a.value());
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || n < -100000 || n > 100000)
        throw WalkStopped(std::string("pozitie gresita: ") + name + "=" + a.value());
    return int(n);
}

// A present attribute whose value is not blank.
bool given(const pugi::xml_node& item, const char* name) { return !trimmed(item.attribute(name).value()).empty(); }

TCalcItem valueOf(rr::data::Field f)
{
    if (f.isNull()) return {};
    switch (f.type()) {
    case rr::data::FieldType::SmallInt:
    case rr::data::FieldType::Integer:
    case rr::data::FieldType::LargeInt:
    case rr::data::FieldType::Numeric:
    case rr::data::FieldType::Float: return TCalcItem::number(f.asDecimal());
    default: return TCalcItem::text(f.asString());
    }
}

// One page in progress.
class Page {
public:
    Page(QPainter& p, const std::vector<rr::data::Dataset*>& datasets, double dpi)
        : p_(p), datasets_(datasets), dpi_(dpi)
    {
        font_ = QFont("Arial");
        setHeight(TFacturieru::fontHeight(10));
        formula_.resolver = [this](const FieldReference& r) { return resolve(r); };
    }

    void item(const pugi::xml_node& it)
    {
        const std::string tip = lower(it.attribute("tip").value());
        if (tip != "static" && tip != "repetitiv") return;
        const int x = millimetres(it, "pozx"), y = millimetres(it, "pozy");
        const int w = millimetres(it, "lungime"), h = millimetres(it, "latime");
        // tenths of a millimetre, downwards from the top of the printable area
        QRectF r(x * 10, y * 10, w * 10, h * 10);
        if (given(it, "font")) font_.setFamily(QString::fromStdString(trimmed(it.attribute("font").value())));
        if (given(it, "marimefont")) {
            std::string v = trimmed(it.attribute("marimefont").value());
            for (char& c : v)
                if (c == ',') c = '.';
            char* end = nullptr;
            const double points = std::strtod(v.c_str(), &end);
            if (*end != '\0' || points <= 0 || points > 500) throw WalkStopped("marimefont gresit: " + v);
            setHeight(TFacturieru::fontHeight(points));
        }
        Qt::Alignment align = Qt::AlignRight;
        const std::string ah = lower(it.attribute("aliniereorizontala").value());
        if (ah == "stanga") align = Qt::AlignLeft;
        else if (ah == "centru") align = Qt::AlignHCenter;
        align |= lower(it.attribute("aliniereverticala").value()) == "sus" ? Qt::AlignTop : Qt::AlignBottom;

        if (given(it, "db") && given(it, "campdb")) {
            rr::data::Dataset* ds = find(it.attribute("db").value());
            if (!ds) return;
            const std::string field = it.attribute("campdb").value();
            if (tip == "static") {
                if (!ds->hasField(field)) dialogs().error("Campul " + field + " nu exista.");
                else draw(r, align, ds->field(field).asString());
            } else {
                if (!given(it, "latime")) return;
                for (ds->first(); !ds->eof(); ds->next()) {
                    if (!ds->hasField(field)) throw WalkStopped("Campul " + field + " nu exista.");
                    draw(r, align, ds->field(field).asString());
                    r.translate(0, h * 10);
                }
            }
        }
        if (given(it, "text")) draw(r, align, it.attribute("text").value());
        if (given(it, "formula")) draw(r, align, compute(it.attribute("formula").value()));
    }

private:
    rr::data::Dataset* find(const std::string& name) const
    {
        for (auto* ds : datasets_)
            if (ds->name() == name) return ds;
        return nullptr;
    }

    std::vector<TCalcItem> resolve(const FieldReference& r)
    {
        rr::data::Dataset* ds = find(r.dataset);
        if (!ds) return {TCalcItem::text(r.dataset + " nu exista")};
        if (!ds->hasField(r.field)) throw std::runtime_error("Campul " + r.field + " nu exista.");
        if (!r.allRecords) return {valueOf(ds->field(r.field))};
        std::vector<TCalcItem> all;
        for (ds->first(); !ds->eof(); ds->next()) all.push_back(valueOf(ds->field(r.field)));
        return all;
    }

    std::string compute(const std::string& f)
    {
        // The variables the formula names join the page's list, starting as nothing.
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i] != '$') continue;
            std::size_t j = i + 1;
            while (j < f.size() && (std::isalpha(static_cast<unsigned char>(f[j])) || f[j] == '_')) ++j;
            const std::string name = f.substr(i + 1, j - i - 1);
            if (!name.empty() && std::find(names_.begin(), names_.end(), name) == names_.end()) {
                names_.push_back(name);
                values_.emplace_back();
            }
            i = j - 1;
        }
        if (!formula_.Test(f, 0, nullptr)) return " Formula << " + f + " >> este grestita !!";
        try {
            std::string result = formula_.ComputeStr(f, int(names_.size()), names_, values_);
            for (std::size_t i = 0; i < names_.size(); ++i) values_[i] = formula_.GetVar(names_[i]);
            return result;
        } catch (const FormulaError& e) {
            // Only this field is lost.
            dialogs().error(e.what());
            return {};
        }
    }

    void setHeight(int tenths) { font_.setPixelSize(std::max(1, int(std::lround(tenths * dpi_ / 254.0)))); }

    void draw(const QRectF& tenths, Qt::Alignment align, const std::string& text)
    {
        const double k = dpi_ / 254.0;
        const QRectF r(tenths.left() * k, tenths.top() * k, tenths.width() * k, tenths.height() * k);
        p_.save();
        p_.setFont(font_);
        p_.setClipRect(r);
        p_.drawText(r, int(align) | Qt::TextWordWrap, QString::fromStdString(text));
        p_.restore();
    }

    QPainter& p_;
    const std::vector<rr::data::Dataset*>& datasets_;
    double dpi_;
    QFont font_;
    TFormula formula_;
    std::vector<std::string> names_;
    std::vector<TCalcItem> values_;
};

} // namespace

TFacturieru::TFacturieru() = default;
TFacturieru::~TFacturieru() = default;

QPrinter& TFacturieru::printer()
{
    if (printer_) return *printer_;
    if (!own_) own_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *own_;
}

int TFacturieru::fontHeight(double points) { return int(points * 3.75); }

bool TFacturieru::Print()
{
    pugi::xml_document doc;
    if (XMLDataFile.empty() || !doc.load_file(XMLDataFile.c_str())) {
        dialogs().error("Nu exista fisierul " + XMLDataFile);
        return false;
    }
    QPrinter& pr = printer();
    if (ShowPrinterDialog) {
        const bool chosen = printDialog ? printDialog(pr) : QPrintDialog(&pr).exec() == QDialog::Accepted;
        if (!chosen) return false;
    }

    std::vector<rr::data::Dataset*> datasets;
    if (DataModule)
        for (const auto& c : DataModule->components())
            if (auto* const* ds = std::get_if<rr::data::Dataset*>(&c))
                if ((*ds)->kind() == rr::data::DatasetKind::ReadOnlyQuery) datasets.push_back(*ds);

    pugi::xml_node layout;
    for (pugi::xml_node l = doc.document_element().first_child(); l; l = l.next_sibling())
        if (l.type() == pugi::node_element && isTrue(l.attribute("implicit"))) {
            layout = l;
            break;
        }

    pr.setDocName("Dodirevivov");
    QPainter painter;
    if (!painter.begin(&pr)) {
        dialogs().error("Imprimanta nu poate fi folosita");
        return false;
    }
    painter.setBackgroundMode(Qt::TransparentMode);
    try {
        Page page(painter, datasets, pr.resolution());
        for (pugi::xml_node group = layout.first_child(); group; group = group.next_sibling())
            for (pugi::xml_node item = group.first_child(); item; item = item.next_sibling())
                if (item.type() == pugi::node_element) page.item(item);
    } catch (const std::exception&) {
        dialogs().error("Documentul nu este tiparit in intregime");
    }
    painter.end();
    return true;
}

} // namespace rr::controls
