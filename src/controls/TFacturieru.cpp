#include "controls/TFacturieru.h"

#include "controls/TemplateSupport.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace rr::controls {

namespace {

using namespace rr::controls::templates;

// Stops the walk of the layout; what was drawn so far is printed.
struct WalkStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

// A font size in points: digits with at most one decimal separator ("." or ","), more than 0
// and at most 500; anything else stops the walk.
double points(const std::string& text)
{
    std::string v = trimmed(text);
    std::replace(v.begin(), v.end(), ',', '.');
    const bool plain = v.size() <= 16 && v.find_first_not_of("0123456789.") == std::string::npos &&
                       std::count(v.begin(), v.end(), '.') <= 1;
    const auto d = plain ? rr::Decimal::parse(v) : std::nullopt;
    if (!d || *d <= rr::Decimal() || *d > rr::Decimal::fromInt(500)) throw WalkStopped("marimefont gresit: " + text);
    return d->toDouble();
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
        if (given(it, "marimefont")) setHeight(TFacturieru::fontHeight(points(it.attribute("marimefont").value())));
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
    rr::data::Dataset* find(const std::string& name) const { return findDataset(datasets_, name); }

    std::vector<TCalcItem> resolve(const FieldReference& r) { return referenceValues(datasets_, r); }

    std::string compute(const std::string& f)
    {
        // The variables the formula names join the page's list, starting as nothing.
        vars_.collect(f);
        if (!formula_.Test(f, 0, nullptr)) return " Formula << " + shownFormula(f) + " >> este grestita !!";
        try {
            std::string result = formula_.ComputeStr(f, int(vars_.names.size()), vars_.names, vars_.values);
            vars_.readBack(formula_);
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
    FormulaVariables vars_;
};

} // namespace


int TFacturieru::fontHeight(double points)
{
    // a size beyond any page is held at 100000 points, so the result always fits
    if (std::isnan(points)) return 0;
    return int(std::clamp(points, -100000.0, 100000.0) * 3.75);
}

bool TFacturieru::Print()
{
    pugi::xml_document doc;
    if (!startPage(doc)) return false;
    QPrinter& pr = printer();

    const std::vector<rr::data::Dataset*> datasets = readOnlyQueries(DataModule);
    const pugi::xml_node layout = implicitLayout(doc);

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
