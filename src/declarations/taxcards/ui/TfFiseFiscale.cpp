#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/DeclarationChecks.h"
#include "declarations/taxcards/TaxCards.h"
#include "declarations/taxcards/TqrListareFisaFiscala.h"
#include "declarations/taxcards/ui/TfActualizareFisaFiscala.h"
#include "declarations/taxcards/ui/TfPersoanaContact.h"
#include "personnel/TfSelPersoane.h"

#include "controls/TVeskoButton.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/Dialogs.h"
#include "ground/ui/BaseDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

namespace rr::declarations::taxcards {

namespace {

constexpr int kDesignWidth = 838, kDesignHeight = 586;

enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

struct Design {
    const char* name;
    const char* caption;
    const char* hotKey;
    int left, top, width, height;
    int anchors;
    int captionPixels;
    bool bold;
};

// In the order of the hot keys.
const Design kButtons[] = {
    {"VeskoButton8", "Listare fisa fiscala", "1", 33, 55, 206, 50, Left | Top, 16, true},
    {"VeskoButton1", "Date fiscale", "2", 316, 55, 220, 50, Top, 16, true},
    {"VeskoButton2", "Borderou fise fiscale", "3", 597, 55, 200, 50, Top | Right, 16, true},
    {"VeskoButton3", "Salvare fise fiscale", "4", 33, 325, 209, 50, Left, 16, true},
    {"VeskoButton4", "Verificare fise", "5", 316, 325, 220, 50, 0, 16, true},
    {"VeskoButton5", "Verificare impozit", "6", 594, 325, 203, 50, Right, 16, true},
    {"VeskoButton6", "Completare venit brut!", "7", 316, 193, 220, 50, 0, 13, true},
    {"VeskoButton7", "Eliminare sume in afara intervalului de activitate", "8", 317, 470, 220, 49, Bottom, 9, false},
    {"VeskoButton9", "Generare declaratia 205", "9", 33, 470, 209, 50, Left | Bottom, 16, true},
    {"VeskoButton10", "Listare formular 205", "A", 597, 470, 209, 50, Right | Bottom, 16, true},
};

// A position on one axis: kept from the near edge, from the far edge, or relative.
int along(int start, int size, int designed, int actual, bool nearEdge, bool farEdge)
{
    if (nearEdge) return start;
    if (farEdge) return actual - (designed - start - size) - size;
    const double centre = (start + size / 2.0) * actual / designed;
    return int(centre - size / 2.0);
}

// Puts the employees' dataset back unfiltered on every way out.
struct PersonalFilter {
    explicit PersonalFilter(rr::data::Tdm& dm) : dm(dm) {}
    ~PersonalFilter()
    {
        dm.tPersonal.setFiltered(false);
        dm.tPersonal.setFilter("");
    }
    void set(long long section)
    {
        dm.tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        dm.tPersonal.setFiltered(true);
    }
    std::vector<long long> ids()
    {
        std::vector<long long> out;
        auto& t = dm.tPersonal;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.field("id").asLargeInt());
        return out;
    }
    rr::data::Tdm& dm;
};

} // namespace

TfFiseFiscale::TfFiseFiscale(rr::data::Tdm& dm, rr::data::Textra_dm& extra, Choosers choosers, QWidget* parent)
    : MenuForm("fFiseFiscale", 3, parent), dm_(dm), extra_(extra), choosers_(choosers)
{
    setObjectName("fFiseFiscale");
    for (const Design& d : kButtons) {
        std::function<void()> action;
        if (std::string_view(d.hotKey) == "1") action = [this] { running([this] { VeskoButton8Click(); }); };
        if (std::string_view(d.hotKey) == "4") action = [this] { running([this] { VeskoButton3Click(); }); };
        if (std::string_view(d.hotKey) == "2") action = [this] { running([this] { VeskoButton1Click(); }); };
        if (std::string_view(d.hotKey) == "3") action = [this] { running([this] { VeskoButton2Click(); }); };
        if (std::string_view(d.hotKey) == "5") action = [this] { running([this] { VeskoButton4Click(); }); };
        if (std::string_view(d.hotKey) == "6") action = [this] { running([this] { VeskoButton5Click(); }); };
        if (std::string_view(d.hotKey) == "7") action = [this] { running([this] { VeskoButton6Click(); }); };
        if (std::string_view(d.hotKey) == "8") action = [this] { running([this] { VeskoButton7Click(); }); };
        if (std::string_view(d.hotKey) == "9") action = [this] { running([this] { VeskoButton9Click(); }); };
        if (std::string_view(d.hotKey) == "A") action = [this] { running([this] { VeskoButton10Click(); }); };
        rr::TVeskoButton* b = addButton(d.hotKey, d.caption, std::move(action));
        b->setObjectName(d.name);
        b->resize(d.width, d.height);
        QFont f("Arial");
        f.setPixelSize(d.captionPixels);
        f.setBold(d.bold);
        b->CaptionFont = f;
        b->FromColor = QColor(54, 54, 54);
        b->ToColor = QColor(192, 192, 192);
        b->BorderSize = 2;
        b->XShadowDepth = 5;
        b->YShadowDepth = 5;
    }
    pb = new QProgressBar(this);
    pb->setObjectName("pb");
    pb->setTextVisible(false);
    pb->setFixedHeight(4);
    pb->hide();
    fPersoanaContact = new TfPersoanaContact(dm.installationFolder + "/app.ini", this);
    fActualizareFisaFiscala = new TfActualizareFisaFiscala(dm, this);
    fActualizareFisaFiscala2 = new TfActualizareFisaFiscala2(dm, this);
    place();
}

void TfFiseFiscale::showEvent(QShowEvent* event)
{
    if (choosers_.section) {
        choosers_.section->KeepPosition = false;
        choosers_.section->ActiveOnly = false;   // the pickers opened from here list every section
    }
    MenuForm::showEvent(event);
    place();
}

void TfFiseFiscale::resizeEvent(QResizeEvent* event)
{
    MenuForm::resizeEvent(event);
    place();
}

void TfFiseFiscale::keyPressEvent(QKeyEvent* event)
{
    if (busy_) {
        event->accept();
        return;
    }
    MenuForm::keyPressEvent(event);
}

void TfFiseFiscale::place()
{
    const auto& list = buttons();
    for (std::size_t i = 0; i < list.size() && i < std::size(kButtons); ++i) {
        const Design& d = kButtons[i];
        list[i]->setGeometry(along(d.left, d.width, kDesignWidth, width(), d.anchors & Left, d.anchors & Right),
                             along(d.top, d.height, kDesignHeight, height(), d.anchors & Top, d.anchors & Bottom), d.width,
                             d.height);
    }
    if (pb) pb->setGeometry(0, height() - 4, width(), 4);
}

void TfFiseFiscale::running(const std::function<void()>& command)
{
    if (busy_) return;
    busy_ = true;
    std::vector<std::pair<rr::TVeskoButton*, bool>> was;
    for (rr::TVeskoButton* b : buttons()) {
        was.emplace_back(b, b->isEnabled());
        b->setEnabled(false);
    }
    struct Restore {
        ~Restore()
        {
            for (auto& [b, on] : was) b->setEnabled(on);
            form->pb->hide();
            *busy = false;
        }
        std::vector<std::pair<rr::TVeskoButton*, bool>>& was;
        TfFiseFiscale* form;
        bool* busy;
    } restore{was, this, &busy_};
    command();
}

void TfFiseFiscale::VeskoButton8Click()
{
    if (!choosers_.sections || !choosers_.people) return;
    rr::reference::TfCereSectii& sections = *choosers_.sections;
    struct AllSectionsReset {
        ~AllSectionsReset() { s.AllSections = false; }
        rr::reference::TfCereSectii& s;
    } reset{sections};
    sections.AllSections = true;
    if (sections.exec() != QDialog::Accepted) return;
    const std::vector<long long> chosen = sections.chosenIds();
    if (chosen.empty()) return;
    std::vector<long long> people;
    {
        PersonalFilter filter(dm_);
        if (chosen.size() == 1) {
            filter.set(chosen[0]);
            rr::reference::TfCereSalariat& who = *choosers_.people;
            who.DeclarationMode = false;
            if (who.exec() != QDialog::Accepted) return;
            people = who.chosenIds();
        } else {
            for (long long section : chosen) {
                filter.set(section);
                for (long long id : filter.ids()) people.push_back(id);
            }
        }
    }
    for (long long id : people) PrintTaxCard(id);
}

void TfFiseFiscale::VeskoButton1Click()
{
    if (!choosers_.section || !choosers_.persons) return;
    PersonalFilter filter(dm_);
    if (choosers_.section->exec() != QDialog::Accepted) return;
    filter.set(choosers_.section->chosenId());
    rr::personnel::TfSelPersoane& picker = *choosers_.persons;
    const int mode = picker.PickMode;
    auto before1 = picker.openFisaFiscala, before2 = picker.openFisaFiscala2;
    struct Restore {
        ~Restore()
        {
            p.PickMode = mode;
            p.openFisaFiscala = std::move(one);
            p.openFisaFiscala2 = std::move(two);
        }
        rr::personnel::TfSelPersoane& p;
        int mode;
        std::function<void()> one, two;
    } restore{picker, mode, std::move(before1), std::move(before2)};
    auto current = [this] { return dm_.tPersonal.eof() ? 0LL : dm_.tPersonal.field("id").asLargeInt(); };
    picker.openFisaFiscala = [this, current] {
        if (const long long id = current()) rr::BaseDialog::Guard([&] { fActualizareFisaFiscala->ShowFor(id); });
    };
    picker.openFisaFiscala2 = [this, current] {
        if (const long long id = current()) rr::BaseDialog::Guard([&] { fActualizareFisaFiscala2->ShowFor(id); });
    };
    picker.PickMode = 0;
    picker.exec();
}

void TfFiseFiscale::PrintTaxCard(long long idpers)
{
    rr::data::Connection& db = dm_.db;
    const std::string& p = dm_.prefixSchema;
    const int year = dm_.anulCurent;
    const std::optional<TaxCardPerson> person = LoadTaxCardPerson(db, p, idpers);
    if (!person || !person->sedepuneff) {
        rr::dialogs().information("Pentru acest salariat nu se depune fisa fiscala!");
        return;
    }
    const std::vector<TaxCardInputs> inputs = LoadTaxCardInputs(db, p, year, idpers);
    if (inputs.empty()) return;
    const TaxCard card = BuildTaxCard(year, inputs.front());
    const TaxCardEmployer employer = LoadTaxCardEmployer(db, dm_.idFirma);
    const std::optional<TaxCardSignatory> signatory = LoadTaxCardSignatory(db, p);
    const bool rectifying = RectifyingTaxCard(db, p, idpers);

    rr::data::Table& t = extra_.tDec210;
    struct Drop {
        ~Drop()
        {
            t.close();
            try {
                DropDec210(db);
            } catch (const std::exception&) {
            }
        }
        rr::data::Table& t;
        rr::data::Connection& db;
    } drop{t, db};
    t.close();
    CreateDec210(db);
    AddToDec210(db, {card});
    t.tableName = "dec210";
    t.open();

    TqrListareFisaFiscala report(&t);
    report.label("an").text = std::to_string(year);
    report.label("are").text = card.baseFunction ? "X" : "";
    report.label("nuare").text = card.baseFunction ? "" : "X";
    report.label("rec").text = rectifying ? "X" : "";
    report.label("cod_a").text = employer.cui;
    report.label("nume").text = employer.numefirma;
    report.label("adresa").text = employer.adresa;
    if (signatory) {
        report.label("numer").text = signatory->nume;
        report.label("functie").text = signatory->functia;
    }
    if (preview) preview(report);
}

void TfFiseFiscale::VeskoButton3Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    pb->setRange(0, 1);
    pb->setValue(0);
    pb->show();
    const TaxCardSave save = SaveTaxCards(dm_, [this](int done, int total) {
        if (pb->maximum() != std::max(total, 1)) pb->setRange(0, std::max(total, 1));
        pb->setValue(done);
        if (done % 200 == 0 || done == total) QApplication::processEvents();
    }, [this](rr::declarations::CheckList& list) {
        pb->hide();
        return rr::declarations::ReviewChecks(list);
    });
    pb->hide();
    if (save.cancelled || !askFolder) return;
    const std::optional<std::string> folder = askFolder();
    if (!folder || folder->empty()) return;
    WriteTaxCardFile(save, *folder);
    rr::dialogs().information("Salvare incheiata cu succes!");
    if (!save.notes.empty()) {
        std::string list = "Fisele urmatorilor salariati nu au incaput intocmai pe formular:";
        for (const std::string& n : save.notes) list += "\n" + n;
        rr::dialogs().warning(list);
    }
}

} // namespace rr::declarations::taxcards
