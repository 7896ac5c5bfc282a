#include "controls/TTiparitoru.h"

#include "controls/TfCulegereRanduri.h"

#include "data/Dataset.h"
#include "ground/Dialogs.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace rr::controls {

namespace {

constexpr const char* kIncomplete = "Documentul nu este tiparit in intregime";

// Stops the page; what was drawn so far is printed.
struct PageStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A whole number, blanks around it allowed; nothing for any other text.
std::optional<int> wholeNumber(const char* text, long limit)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || errno != 0 || n < -limit || n > limit) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return std::nullopt;
    return int(n);
}

pugi::xml_attribute required(const pugi::xml_node& item, const char* name)
{
    const pugi::xml_attribute a = item.attribute(name);
    if (!a) throw PageStopped(std::string("lipseste ") + name);
    return a;
}

int millimetres(const pugi::xml_node& item, const char* name)
{
    const auto n = wholeNumber(required(item, name).value(), 100000);
    if (!n) throw PageStopped(std::string("pozitie gresita: ") + name);
    return *n;
}

// The text of an item: the field of the current record when a data source is given, else its
// own name.
std::string itemText(const pugi::xml_node& item, rr::data::DataSource* source)
{
    if (!source) return required(item, "nume").value();
    const std::string field = required(item, "campdb").value();
    rr::data::Dataset* ds = source->dataset();
    if (!ds || !ds->active() || !ds->hasField(field)) throw PageStopped("camp necunoscut: " + field);
    return ds->field(field).asString();
}

} // namespace


void TTiparitoru::Configure()
{
    if (XMLDataFile.empty()) {
        dialogs().information("Nu s-a selectat fisierul de configurare");
        return;
    }
    auto form = std::make_unique<TfCulegereRanduri>();
    form->setLayoutFile(XMLDataFile);
    form->exec();
}

bool TTiparitoru::Print()
{
    pugi::xml_document doc;
    if (!startPage(doc)) return false;
    QPrinter& pr = printer();

    const pugi::xml_node root = doc.document_element();
    pr.setDocName(QString::fromUtf8(root.attribute("numeDocument").value()));
    QPainter painter;
    if (!painter.begin(&pr)) {
        dialogs().error("Imprimanta nu poate fi folosita");
        return false;
    }
    painter.setBackgroundMode(Qt::TransparentMode);
    // The painter's origin is the top left of the printable area; positions are tenths of a
    // millimetre from there, downwards.
    const double dotsPerTenth = pr.resolution() / 254.0;
    try {
        QFont font = painter.font();
        if (const pugi::xml_attribute family = root.attribute("numeFont"))
            font.setFamily(QString::fromUtf8(family.value()));
        int points = 10;
        if (const pugi::xml_attribute size = root.attribute("marimeFont")) {
            const auto n = wholeNumber(size.value(), 1000);
            if (!n || *n <= 0) throw PageStopped("marimeFont gresit");
            points = *n;
        }
        font.setPixelSize(std::max(1, int(std::lround(points * pr.resolution() / 72.0))));
        painter.setFont(font);

        for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            const QString text = QString::fromStdString(itemText(item, DataSource));
            const int x = millimetres(item, "pozitiex") * 10;
            const int y = millimetres(item, "pozitiey") * 10;
            // A box as large as the page: the text keeps its top-left corner and is not clipped.
            const QRectF box(x * dotsPerTenth, y * dotsPerTenth, pr.width() + pr.height(), pr.width() + pr.height());
            painter.drawText(box, int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextDontClip, text);
        }
    } catch (const std::exception&) {
        dialogs().information(kIncomplete);
    }
    painter.end();
    return true;
}

} // namespace rr::controls
