#pragma once
// The banded report engine's model: a report is bands over one dataset.
//
//   page header        top of every page
//   title              once, on the first page, below the page header
//   column header      every page, below the title and the page header
//   group headers      when a group's key changes (outermost group first)
//   detail             once per row of the dataset (once in all when there is no dataset)
//   group footers      after the last row of a group (innermost first)
//   summary            once, after the last row
//   page footer        bottom of every page
//   child bands        right after their parent band, whenever the parent prints
//
// Bands hold elements placed in millimetres from the band's top left corner: labels (named
// static texts that callers fill before a preview), data fields, computed fields, totals,
// the page number, the print date, lines, boxes and images. A band or an element can be
// hidden by a condition. Totals (sums of exact decimals, counts) accumulate over the rows and
// start again at each group, at each page, or never; a total printed in the detail band is a
// running total. Report::prepare() lays the pages out (ReportLayout.h); the renderer draws
// them on the preview, a printer or a PDF file (ReportRenderer.h).
//
// A report is declared in C++ by a class derived from Report whose constructor builds its
// bands (see the README section on reports and src/preview/reports/ for two real ones).

#include "data/Dataset.h"
#include "preview/ValueFormat.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace rr::preview {

class Report;
class Band;
class PreparedReport;
class Layout;

// Millimetres, from the top left corner of the band (of the page in a prepared page).
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

enum class Align : unsigned char { Left, Center, Right };

struct FontSpec {
    std::string family = "Arial";
    double size = 9;    // points
    bool bold = false, italic = false, underline = false;
    bool operator==(const FontSpec&) const = default;
};
// A font with fixed-width letters, for texts laid out in columns of characters.
FontSpec fixedPitchFont(double size = 9);

// Lines drawn along the sides of an element or of a band.
struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2;   // mm
    static Frame all(double width = 0.2) { return {true, true, true, true, width}; }
    static Frame none() { return {}; }
    static Frame topBottom(double width = 0.2) { return {false, true, false, true, width}; }
    static Frame under(double width = 0.2) { return {false, false, false, true, width}; }
    bool any() const { return left || top || right || bottom; }
};

// What computed fields, conditions and band handlers see while a report is laid out: the
// dataset's current row, the totals, the page being filled.
class Context {
public:
    explicit Context(Report& report);

    Report& report() const { return *report_; }
    rr::data::Dataset* dataset() const;
    bool hasRow() const;

    // Fields of the current row (by name, case-insensitive; an unknown field throws).
    rr::data::Field field(std::string_view name);
    rr::data::Value value(std::string_view name) { return field(name).value(); }
    std::string text(std::string_view name) { return field(name).asString(); }
    rr::Decimal decimal(std::string_view name) { return field(name).asDecimal(); }
    long long integer(std::string_view name) { return field(name).asLargeInt(); }
    bool isNull(std::string_view name) { return field(name).isNull(); }

    // Totals by name, as far as the layout has come (throws for an unknown name).
    rr::Decimal sum(std::string_view aggregate) const;
    long long count(std::string_view aggregate) const;

    int page() const { return page_; }         // the page being filled, from 1
    int row() const { return row_; }           // the dataset row being printed, from 1 (0 outside)

private:
    friend class Layout;
    int fieldIndex(std::string_view name);

    Report* report_;
    std::unordered_map<std::string, int> fieldIndex_;
    int page_ = 0;
    int row_ = 0;
};

using Condition = std::function<bool(Context&)>;

class Element {
public:
    enum class Kind { Label, Field, Expression, Aggregate, PageNumber, PrintDate, Line, Box, Image, RichText };

    Element(Kind kind, std::string name, Rect rect) : kind(kind), name(std::move(name)), rect(rect) {}

    Kind kind;
    std::string name;
    Rect rect;
    FontSpec font;
    Align align = Align::Left;
    Frame frame;
    bool visible = true;            // callers enable and disable elements before a preview
    Condition visibleWhen;          // evaluated for each print of the band
    bool wordWrap = false;          // breaks the text into lines at the element's width
    bool stretch = false;           // grows (and the band with it) with the lines of the text

    std::string text;               // Label: the caption; PageNumber: the format (%1 page, %2 pages)
    std::string field;              // Field: the dataset column
    std::function<rr::data::Value(Context&)> expression;  // Expression
    std::string aggregate;          // Aggregate: the total's name
    Format format;                  // Field, Expression, Aggregate
    double penWidth = 0.2;          // Line, Box (mm)
    QImage image;                   // Image: drawn into the rectangle keeping its proportions
    // RichText: a document as wide as the element; the band stretches with it and goes on to
    // the next page between two lines of it.
    std::shared_ptr<QTextDocument> richText;

    bool isText() const { return kind != Kind::Line && kind != Kind::Box && kind != Kind::Image && kind != Kind::RichText; }

    // Builder helpers (each returns the element).
    Element& setText(std::string caption)
    {
        text = std::move(caption);
        return *this;
    }
    Element& bold(bool on = true)
    {
        font.bold = on;
        return *this;
    }
    Element& italic(bool on = true)
    {
        font.italic = on;
        return *this;
    }
    Element& underline(bool on = true)
    {
        font.underline = on;
        return *this;
    }
    Element& size(double points)
    {
        font.size = points;
        return *this;
    }
    Element& family(std::string name)
    {
        font.family = std::move(name);
        return *this;
    }
    Element& withFont(FontSpec f)
    {
        font = std::move(f);
        return *this;
    }
    Element& left()
    {
        align = Align::Left;
        return *this;
    }
    Element& center()
    {
        align = Align::Center;
        return *this;
    }
    Element& right()
    {
        align = Align::Right;
        return *this;
    }
    Element& framed(Frame f = Frame::all())
    {
        frame = f;
        return *this;
    }
    Element& withFormat(Format f)
    {
        format = std::move(f);
        return *this;
    }
    Element& hidden(bool on = true)
    {
        visible = !on;
        return *this;
    }
    Element& showIf(Condition c)
    {
        visibleWhen = std::move(c);
        return *this;
    }
    Element& wrapped()
    {
        wordWrap = true;
        stretch = true;
        return *this;
    }
    Element& stretched()
    {
        stretch = true;
        return *this;
    }
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter, Child };

class Band {
public:
    Band(BandKind kind, double height, std::string name = {});
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind;
    std::string name;
    double height;                  // mm; the band grows when a stretching element needs more
    bool visible = true;
    Condition visibleWhen;
    // Runs before each print of the band, after its conditions; may change the band's elements
    // (captions from the row's fields) or set print to false to skip this print.
    std::function<void(Band&, Context&, bool& print)> beforePrint;
    bool forceNewPage = false;      // starts a new page before it prints (unless the page is still empty)
    Frame frame;                    // lines around the whole band

    // Elements (their rectangles in mm from the band's top left corner).
    Element& label(std::string name, Rect r, std::string caption);
    Element& field(std::string fieldName, Rect r, Format f = {});
    Element& expression(std::string name, Rect r, std::function<rr::data::Value(Context&)> fn, Format f = {});
    Element& aggregate(std::string aggregateName, Rect r, Format f = Format::number(2));
    Element& pageNumber(Rect r, std::string format = "pagina %1 din %2");
    Element& printDate(std::string name, Rect r);
    Element& hline(double x, double y, double width, double pen = 0.2);
    Element& vline(double x, double y, double height, double pen = 0.2);
    Element& box(Rect r, double pen = 0.2);
    Element& image(std::string name, Rect r, QImage picture = {});
    Element& richText(std::string name, Rect r, std::shared_ptr<QTextDocument> document);

    // The band printed right after this one whenever this one prints (created on first call).
    Band& child(double height, std::string name = {});
    Band* childBand() const { return child_.get(); }

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* find(std::string_view elementName) const;
    bool hasStretch() const;

private:
    Element& add(std::unique_ptr<Element> e);

    std::vector<std::unique_ptr<Element>> elements_;
    std::unique_ptr<Band> child_;
};

// Rows with the same key belong to one group; groups nest in the order they are declared.
class Group {
public:
    Group(std::string name, std::string keyField, std::function<std::string(Context&)> key);

    std::string name;
    std::string keyField;                           // the key column, or
    std::function<std::string(Context&)> key;       // a key computed from the row
    bool keepTogether = false;   // a group that does not fit on the rest of the page starts a new page
    bool newPage = false;        // every group starts on a new page
    bool repeatHeader = false;   // the header prints again at the top of a page the group runs on to

    Band& header(double height, std::string bandName = {});
    Band& footer(double height, std::string bandName = {});
    Band* headerBand() const { return header_.get(); }
    Band* footerBand() const { return footer_.get(); }

private:
    std::unique_ptr<Band> header_, footer_;
};

// A total over the rows: a sum of exact decimals or a count of rows.
class Aggregate {
public:
    enum class Kind { Sum, Count };
    enum class Reset { Never, Group, Page };

    Aggregate(std::string name, Kind kind) : name(std::move(name)), kind(kind) {}

    std::string name;
    Kind kind;
    std::string field;                                  // Sum: the column summed, or
    std::function<rr::Decimal(Context&)> valueOf;       // the amount computed from the row
    Condition when;                                     // only rows where it holds count
    Reset reset = Reset::Never;
    std::string group;                                  // Reset::Group: the group's name

    // Starts again at each group of that name, or at each page.
    Aggregate& perGroup(std::string groupName)
    {
        reset = Reset::Group;
        group = std::move(groupName);
        return *this;
    }
    Aggregate& perPage()
    {
        reset = Reset::Page;
        return *this;
    }
    Aggregate& onlyWhen(Condition c)
    {
        when = std::move(c);
        return *this;
    }

    // The running state during a layout.
    rr::Decimal total;
    long long rows = 0;
};

enum class PaperSize { A4, A3, A5, Letter, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double customWidth = 210, customHeight = 297;   // mm, portrait, for PaperSize::Custom
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    double width() const;    // mm, as oriented
    double height() const;
    double usableWidth() const { return width() - marginLeft - marginRight; }
    PageSetup& setPaper(PaperSize p, Orientation o = Orientation::Portrait)
    {
        paper = p;
        orientation = o;
        return *this;
    }
    PageSetup& setMargins(double l, double t, double r, double b)
    {
        marginLeft = l;
        marginTop = t;
        marginRight = r;
        marginBottom = b;
        return *this;
    }
};

// The choices of the print dialog, kept with the report for its next print.
struct PrintSettings {
    std::string printerName;    // empty: the system's default printer
    std::string outputFile;     // a PDF file instead of a printer
    int copies = 1;
    bool collate = true;
    int fromPage = 0, toPage = 0;   // 0: every page
    // The sheets: paper (mm, portrait) and orientation; 0 and unset: as the report's page.
    double paperWidth = 0, paperHeight = 0;
    std::optional<Orientation> orientation;
};

// A column of a list: its title in the column header, its field in the detail band.
struct Column {
    std::string title;
    std::string field;            // the column printed, or the name of the computed value
    double width;
    Align align = Align::Left;
    Format format = {};
    std::function<rr::data::Value(Context&)> value = {};   // a computed column (row numbers...)
};

// Lays a row of columns out side by side from x, for lists: titles, cells and the rectangle
// of a column (for the totals under it).
class Columns {
public:
    explicit Columns(std::vector<Column> columns, double x = 0);

    // Titles into the band, each framed, bold, centred; height < 0 takes the band's height.
    void titles(Band& band, double y = 0, double height = -1, FontSpec font = {}) const;
    // Data fields of the columns, each framed.
    void cells(Band& band, double y = 0, double height = -1, FontSpec font = {}) const;
    Rect rectOf(std::string_view field, double y, double height) const;
    double width() const;
    const std::vector<Column>& columns() const { return columns_; }

private:
    std::vector<Column> columns_;
    double x_;
};

class Report {
public:
    explicit Report(std::string name, rr::data::Dataset* dataset = nullptr);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The component name (written to the usage log by the preview).
    const std::string& name() const { return name_; }
    rr::data::Dataset* dataset() const { return dataset_; }
    void setDataset(rr::data::Dataset* ds) { dataset_ = ds; }
    // The pages stand without the dataset's rows (a page of totals whose detail lines may be
    // none): the preview shows them even when the dataset is empty.
    bool showsWithoutRows = false;

    PageSetup& page() { return page_; }
    const PageSetup& page() const { return page_; }
    PrintSettings& printSettings() { return print_; }

    // Bands (each created on its first call; a second call returns the same band).
    Band& title(double height);
    Band& pageHeader(double height);
    Band& columnHeader(double height);
    Band& detail(double height);
    Band& summary(double height);
    Band& pageFooter(double height);
    Band* titleBand() const { return title_.get(); }
    Band* pageHeaderBand() const { return pageHeader_.get(); }
    Band* columnHeaderBand() const { return columnHeader_.get(); }
    Band* detailBand() const { return detail_.get(); }
    Band* summaryBand() const { return summary_.get(); }
    Band* pageFooterBand() const { return pageFooter_.get(); }
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;

    Group& group(std::string name, std::string keyField);
    Group& group(std::string name, std::function<std::string(Context&)> key);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    Aggregate& sum(std::string name, std::string field);
    Aggregate& sum(std::string name, std::function<rr::Decimal(Context&)> valueOf);
    Aggregate& count(std::string name);
    const std::vector<std::unique_ptr<Aggregate>>& aggregates() const { return aggregates_; }
    Aggregate* findAggregate(std::string_view name) const;

    // Elements and bands by name, in every band; label() throws std::out_of_range when absent.
    Element& label(std::string_view name);
    Element* findElement(std::string_view name) const;
    Band* findBand(std::string_view name) const;
    // The static labels (captions a translation may replace).
    std::vector<Element*> labels() const;
    // Every band, in printing order (children after their parents).
    std::vector<Band*> bands() const;

    // Runs at the start of every prepare (report forms fill their labels here).
    std::function<void(Report&)> beforePrint;

    // Lays the pages out again from the dataset's rows; keeps them until the next prepare.
    const PreparedReport& prepare();
    const PreparedReport* prepared() const { return prepared_.get(); }
    int pageCount() const;
    // Prepares when not yet prepared, then writes the pages as a PDF file (throws on failure).
    void writePdf(const std::string& path);

private:
    std::string name_;
    rr::data::Dataset* dataset_;
    PageSetup page_;
    PrintSettings print_;
    std::unique_ptr<Band> title_, pageHeader_, columnHeader_, detail_, summary_, pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<Aggregate>> aggregates_;
    std::unique_ptr<PreparedReport> prepared_;
};

} // namespace rr::preview
